#pragma once

#include <QString>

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

private:
    QString path;
    int fd = -1;
    bool checked = false;
    bool another = false;
};

// Where the program keeps its lock: the user's runtime folder, else the temporary folder.
QString defaultLockPath();

} // namespace moltrax
