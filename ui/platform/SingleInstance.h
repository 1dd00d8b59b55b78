#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace moltrax {

// A lock file held while the program runs. A lock left by an instance that crashed names a process that is
// gone, and is taken over.
class SingleInstance {
public:
    explicit SingleInstance(const QString &lockPath);
    // True when another running process holds the lock.
    bool anotherIsRunning();

private:
    std::unique_ptr<QLockFile> lock;
    bool checked = false;
    bool held = false;
};

// Where the program keeps its lock: the user's runtime folder, else the temporary folder.
QString defaultLockPath();

} // namespace moltrax
