#pragma once

#include <filesystem>
#include <string>

namespace moltrax {

// What went wrong with a file, in words a user understands; the window decides how to show it.
struct FileError {
    std::filesystem::path path;
    std::string reason;

    bool operator==(const FileError &) const = default;
};

// The error for `path` from an errno value, e.g. "No space left on device".
FileError fileErrorFromErrno(const std::filesystem::path &path, int errorNumber);

// "/home/joe/bike.mtx: Permission denied", the name as printableName shows it.
std::string describe(const FileError &error);

} // namespace moltrax
