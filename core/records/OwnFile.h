#pragma once

#include "core/records/FileError.h"
#include "core/records/RecordReader.h"

#include <cstddef>
#include <expected>
#include <filesystem>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace moltrax {

// The most a file of our own (the fuel log, its units, the plan, the reminders) holds, read or written alike, so
// that what one command writes every other reads again: over three million fill-ups of 80 bytes, and little
// enough that reading it fits in memory.
inline constexpr std::size_t maxOwnFileBytes = std::size_t{256} << 20;

// The bytes of a file of our own, as they stand but for a leading byte order mark and a closing Ctrl-Z; nullopt
// while it does not exist. Refuses what RecordReader::open refuses, a file over `limit`, and a symbolic link that
// leads nowhere (a sync folder not mounted): read as no file, it would be replaced by the next save.
std::expected<std::optional<std::string>, FileError> readOwnFileIfAny(const std::filesystem::path &name,
                                                                      std::size_t limit = maxOwnFileBytes);

// Replaces a file of our own with `bytes` through the atomic record writer, refusing with nothing written what
// readOwnFileIfAny would refuse to read back: more than `limit` bytes, a link that leads nowhere.
std::expected<void, FileError> replaceOwnFile(const std::filesystem::path &name, std::string_view bytes,
                                              std::size_t limit = maxOwnFileBytes);

// Reads a file of our own and hands its bytes to `parse` (a missing file gives `T{}`). Running out of memory in the
// read or the parse is the ordinary error naming the file, never the end of the program.
template <class T, class Parse>
std::expected<T, FileError> readOwnFile(const std::filesystem::path &name, Parse &&parse)
{
    try {
        auto bytes = readOwnFileIfAny(name);
        if (!bytes)
            return std::unexpected(bytes.error());
        if (!*bytes)
            return T{};
        return parse(std::string_view(**bytes));
    } catch (const std::bad_alloc &) {
        return std::unexpected(outOfMemoryError(name));
    } catch (const std::length_error &) {
        return std::unexpected(outOfMemoryError(name));
    }
}

} // namespace moltrax
