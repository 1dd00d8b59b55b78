/*
 * Builds a FileError from an errno value and turns one into a single line of text with its path
 * escaped.
 */
#include "core/records/FileError.h"

#include "core/records/PrintableText.h"

#include <system_error>

namespace moltrax {

FileError fileErrorFromErrno(const std::filesystem::path &path, int errorNumber)
{
    return {path, std::generic_category().message(errorNumber)};
}

std::string describe(const FileError &error)
{
    return printableName(error.path.native()) + ": " + error.reason;
}

} // namespace moltrax
