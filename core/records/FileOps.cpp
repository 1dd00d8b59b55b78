/*
 * Tests for and removes single files, resolving the name first and asking the file system on each
 * call.
 */
#include "core/records/FileOps.h"

#include "core/records/WorkingFolder.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace moltrax {

bool fileExists(const std::filesystem::path &name)
{
    const auto path = resolveName(name);
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::expected<void, FileError> deleteFile(const std::filesystem::path &name)
{
    const auto path = resolveName(name);
    struct stat info {};
    // lstat looks at a link itself, as unlink does, so a dangling link can be deleted and a link
    // to a folder is not refused.
    if (::lstat(path.c_str(), &info) != 0)
        return std::unexpected(fileErrorFromErrno(path, errno));
    if (S_ISDIR(info.st_mode))
        return std::unexpected(fileErrorFromErrno(path, EISDIR));
    if (::unlink(path.c_str()) != 0)
        return std::unexpected(fileErrorFromErrno(path, errno));
    return {};
}

} // namespace moltrax
