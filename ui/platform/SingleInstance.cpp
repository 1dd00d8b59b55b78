#include "ui/platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace moltrax {

SingleInstance::SingleInstance(QString lockPath) : path(std::move(lockPath)) {}

SingleInstance::~SingleInstance()
{
    if (fd >= 0)
        ::close(fd);
}

bool SingleInstance::anotherIsRunning()
{
    if (!checked) {
        checked = true;
        fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            another = errno == EWOULDBLOCK;
            ::close(fd);
            fd = -1;
        }
    }
    return another;
}

QString defaultLockPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("moltrax-%1.lock").arg(qEnvironmentVariable("USER", "user")));
}

} // namespace moltrax
