#include "ui/platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace moltrax {

SingleInstance::SingleInstance(QString lockPath) : path(std::move(lockPath)) {}

namespace {

QString socketPath(const QString &lockPath)
{
    return lockPath + QStringLiteral(".socket");
}

// What a later start says: one of these lines; anything else on the socket is ignored. A window's name is a few
// lowercase letters.
const QByteArray startedAgain = QByteArrayLiteral("started again\n");
const QByteArray windowLine = QByteArrayLiteral("window ");

bool isWindowName(QByteArrayView name)
{
    return !name.isEmpty() && name.size() <= 16 &&
           std::ranges::all_of(name, [](char c) { return c >= 'a' && c <= 'z'; });
}

} // namespace

SingleInstance::~SingleInstance()
{
    // The server closes while the lock is still held. Were the lock released first, a new holder
    // could already be listening under the same socket name.
    server.reset();
    if (fd >= 0)
        ::close(fd);
}

bool SingleInstance::anotherIsRunning()
{
    // Tried once and remembered: flock belongs to the open file, so opening it again here would
    // collide with our own lock.
    if (!checked) {
        checked = true;
        fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Read before close, which may change errno. Other lock failures count as nobody
            // running.
            another = errno == EWOULDBLOCK;
            ::close(fd);
            fd = -1;
        }
    }
    return another;
}

void SingleInstance::whenStartedAgain(QObject *context, const std::function<void(const QString &window)> &started)
{
    if (anotherIsRunning() || fd < 0)
        return;
    const QString name = socketPath(path);
    // Whoever held the lock before us is gone; the socket it left is stale.
    QLocalServer::removeServer(name);
    server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        server.reset();
        return;
    }
    QObject::connect(server.get(), &QLocalServer::newConnection, context, [this, context, started] {
        while (QLocalSocket *caller = server->nextPendingConnection()) {
            QObject::connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
            QObject::connect(caller, &QLocalSocket::readyRead, context, [caller, started] {
                if (!caller->canReadLine())
                    return;
                const QByteArray line = caller->readLine(64);
                if (line == startedAgain)
                    started({});
                else if (const QByteArrayView name =
                             QByteArrayView(line).sliced(0, std::max<qsizetype>(line.size() - 1, 0));
                         line.startsWith(windowLine) && line.endsWith('\n') &&
                         isWindowName(name.sliced(windowLine.size())))
                    started(QString::fromLatin1(name.sliced(windowLine.size())));
                caller->disconnectFromServer();
            });
        }
    });
}

bool SingleInstance::tellHolder(const QString &window)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath(path));
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(window.isEmpty() ? startedAgain : windowLine + window.toLatin1() + '\n');
    const bool sent = socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return sent;
}

QString defaultLockPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("moltrax-%1.lock").arg(qEnvironmentVariable("USER", "user")));
}

} // namespace moltrax
