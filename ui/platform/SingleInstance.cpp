#include "ui/platform/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace moltrax {

SingleInstance::SingleInstance(const QString &lockPath) : lock(std::make_unique<QLockFile>(lockPath))
{
    // A running instance may hold the lock for days; only a dead owner makes it stale.
    lock->setStaleLockTime(0);
}

bool SingleInstance::anotherIsRunning()
{
    if (!checked) {
        checked = true;
        held = lock->tryLock(0);
        if (!held && lock->error() == QLockFile::LockFailedError && lock->removeStaleLockFile())
            held = lock->tryLock(0);
    }
    return !held && lock->error() == QLockFile::LockFailedError;
}

QString defaultLockPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("moltrax-%1.lock").arg(qEnvironmentVariable("USER", "user")));
}

} // namespace moltrax
