/*
 * Keeps one folder for the whole process behind a mutex; callers get a copy made under the lock,
 * so no reference outlives it.
 */
#include "core/records/WorkingFolder.h"

#include <mutex>
#include <optional>
#include <system_error>

namespace moltrax {

namespace {

struct FolderState {
    std::mutex mutex;
    std::optional<std::filesystem::path> folder;
};

FolderState &state()
{
    static FolderState instance;
    return instance;
}

// Taken on first use, so that a program that changes directory before it touches a file still starts there.
std::filesystem::path &currentLocked(FolderState &s)
{
    if (!s.folder) {
        std::error_code error;
        auto cwd = std::filesystem::current_path(error);
        // The root stands in when the current directory cannot be read, which keeps the stored
        // folder absolute.
        s.folder = error ? std::filesystem::path("/") : cwd;
    }
    return *s.folder;
}

} // namespace

std::filesystem::path workingFolder()
{
    auto &s = state();
    std::scoped_lock lock(s.mutex);
    return currentLocked(s);
}

void setWorkingFolder(const std::filesystem::path &folder)
{
    auto &s = state();
    std::scoped_lock lock(s.mutex);
    auto &current = currentLocked(s);
    // From /home/a, "../b" gives /home/b. The cleaning works on the text alone, so the folder need
    // not exist.
    current = (folder.is_absolute() ? folder : current / folder).lexically_normal();
}

std::filesystem::path resolveName(const std::filesystem::path &name)
{
    if (name.empty() || name.is_absolute())
        return name;
    return workingFolder() / name;
}

} // namespace moltrax
