/*
 * Reads a file whole into memory and replaces it whole, holding both directions to the same
 * refusals, so that what is saved can be read back. Each direction resolves the name and turns
 * away a link that leads nowhere before it touches any data. Reading tells a missing file (an
 * empty optional) from a failure (an error).
 */
#include "core/records/OwnFile.h"

#include "core/records/PrintableText.h"
#include "core/records/RecordReader.h"
#include "core/records/RecordWriter.h"
#include "core/records/TextEncoding.h"
#include "core/records/WorkingFolder.h"

#include <system_error>

namespace moltrax {

namespace {

// The shift turns bytes into whole MiB, rounding down: 256 << 20 gives "256", and a limit under 1
// MiB would show as 0.
std::string tooLargeReason(std::size_t limit)
{
    return "File too large (over " + std::to_string(limit >> 20) + " MiB, the most Moltrax keeps in one file)";
}

// Why a link in the file's place cannot be used, or nullopt when there is no such link.
std::optional<FileError> danglingLink(const std::filesystem::path &path)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)))
        return std::nullopt;
    // Only a definite "not found" counts. A target that cannot be examined, for lack of permission
    // say, passes here and is left for the open to report.
    if (std::filesystem::status(path, error).type() != std::filesystem::file_type::not_found)
        return std::nullopt;
    const auto target = std::filesystem::read_symlink(path, error);
    // A relative target counts from the link's own folder; an absolute one replaces that folder in
    // the join.
    const auto folder = (path.parent_path() / target).parent_path();
    const bool folderThere = std::filesystem::is_directory(folder, error);
    return FileError{path, "Is a link to " + printableName(target.native()) + ", which does not exist" +
                               (folderThere ? "" : " (is the folder it leads to mounted?)")};
}

} // namespace

std::expected<std::optional<std::string>, FileError> readOwnFileIfAny(const std::filesystem::path &name,
                                                                      std::size_t limit)
{
    const auto path = resolveName(name);
    if (auto refused = danglingLink(path))
        return std::unexpected(*refused);
    std::error_code ignored;
    // Other lookup failures fall through to the read, which reports them, so an unreadable file is
    // never taken for a missing one.
    if (std::filesystem::symlink_status(path, ignored).type() == std::filesystem::file_type::not_found)
        return std::nullopt;
    try {
        auto bytes = readFileBytes(path, limit, tooLargeReason(limit));
        if (!bytes)
            return std::unexpected(bytes.error());
        dropByteOrderMark(*bytes);
        // Older DOS and Windows programs, and spreadsheets that copy them, end text files with a Ctrl-Z.
        while (bytes->ends_with('\x1A'))
            bytes->pop_back();
        return std::move(*bytes);
    } catch (const std::bad_alloc &) {
        return std::unexpected(outOfMemoryError(path));
    } catch (const std::length_error &) {
        return std::unexpected(outOfMemoryError(path));
    }
}

std::expected<void, FileError> replaceOwnFile(const std::filesystem::path &name, std::string_view bytes,
                                              std::size_t limit)
{
    const auto path = resolveName(name);
    if (bytes.size() > limit)
        return std::unexpected(FileError{path, tooLargeReason(limit) + ", not written"});
    // The writer sees such a link as a missing file, and its rename would put a new file in place
    // of the link.
    if (auto refused = danglingLink(path))
        return std::unexpected(*refused);
    return replaceFileBytes(name, bytes);
}

} // namespace moltrax
