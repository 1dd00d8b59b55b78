#pragma once

#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QObject;

namespace moltrax {

// A lock held while the program runs: an advisory lock on a file, which the system lets go of when the process
// ends in any way, so a crash never leaves a stale lock behind.
class SingleInstance {
public:
    explicit SingleInstance(QString lockPath);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;
    // True when another running process holds the lock. A lock file that cannot be opened at all stops nobody.
    bool anotherIsRunning();

    // The holder of the lock hears of every later start: `started` runs on the window thread for each, with the
    // window that start asked for (--window), or empty. Only the user's own programs can reach it, through a socket
    // beside the lock.
    void whenStartedAgain(QObject *context, const std::function<void(const QString &window)> &started);
    // Tells the holder that the program was started again, asking for `window` when it is not empty; false when it
    // could not be reached.
    bool tellHolder(const QString &window = {});

private:
    QString path;
    std::unique_ptr<QLocalServer> server;
    int fd = -1;
    bool checked = false;
    bool another = false;
};

// Where the program keeps its lock: the user's runtime folder, else the temporary folder.
QString defaultLockPath();

} // namespace moltrax
