#pragma once

#include "core/records/FileError.h"

#include <chrono>
#include <expected>
#include <filesystem>
#include <utility>

namespace moltrax {

// One writer at a time for a file of ours that is read, changed and replaced (the fuel log, the plan, the
// reminders): held from the read to the rename by the windows, the command line and the timer alike.
//
// The lock is an flock on a lock file named after the target's full path, in a folder private to the user:
// $XDG_RUNTIME_DIR/moltrax, or /tmp/moltrax-<uid> when that is unset or not ours to write. Never beside the
// file: riders keep the Moltrax folder in a sync tool's folder, which would carry a lock file to their other
// machines. The holder writes its pid and what it runs into the lock file, so that a writer that waited in vain
// can say who holds it, and removes it as it lets go. The lock ends with the object, or with its process however
// it ends.
class FileLock {
public:
    static constexpr std::chrono::milliseconds defaultPatience{5000};

    // Waits up to `patience` for the lock of `file` (a relative name resolves against the working folder). The
    // error names `file`: who holds it, or why no lock could be had.
    static std::expected<FileLock, FileError> acquire(const std::filesystem::path &file,
                                                      std::chrono::milliseconds patience = defaultPatience);

    FileLock(FileLock &&other) noexcept;
    FileLock &operator=(FileLock &&other) noexcept;
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;
    ~FileLock();

private:
    FileLock(int fd, std::filesystem::path name) : fd(fd), name(std::move(name)) {}
    void release() noexcept;

    int fd = -1;
    std::filesystem::path name; // of the lock file
};

// The lock file of `file`: the same for every name of one file (relative, through a link), another for every
// other file. Makes the private folder it lives in when it is missing.
std::expected<std::filesystem::path, FileError> fileLockPath(const std::filesystem::path &file);

} // namespace moltrax
