#pragma once

#include "core/records/FileError.h"
#include "core/records/Value.h"

#include <cstddef>
#include <expected>
#include <filesystem>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace moltrax {

// No record file comes near this size; anything larger is refused before it is read.
inline constexpr std::size_t maxRecordFileBytes = std::size_t{64} << 20;

// Reads the fields of a record file one at a time, across line ends. The whole file is read when it is opened, so
// the file itself is closed again at once and a damaged file can never stop the reader midway. Each text field is
// decoded on its own (decodeText): a file written by an older Windows program reads as Windows-1252 throughout,
// and one stray byte in a file of UTF-8 changes that field alone. A leading byte order mark is dropped.
//
// The data ends where the file's last field does: blank lines, and a Ctrl-Z (0x1A) as DOS and older Windows
// programs ended text files with, are no part of it. An empty line anywhere is no record line and gives no field.
class RecordReader {
public:
    // A relative name resolves against the working folder. Missing and unreadable files, folders, anything else
    // that is not a regular file (a pipe, a device; never waited on), a file over maxRecordFileBytes and running
    // out of memory are errors.
    static std::expected<RecordReader, FileError> open(const std::filesystem::path &name);
    // Reads bytes already in memory, decoded the same way as a file.
    static RecordReader fromBytes(std::string bytes);

    // The next field, or nullopt when nothing is left before the end of the data.
    std::optional<Value> readField();
    // Reads up to targets.size() fields, storing each into its target as it is read, and stops at the first
    // field it cannot read; the targets after it keep their values. Returns how many were read.
    std::size_t readFields(std::span<Value> targets);

    // True when nothing at all is left to read.
    bool atEnd() const { return position >= text.size(); }

private:
    explicit RecordReader(std::string decodedText);

    Value readQuoted();
    Value readDateTime();
    Value readBare();
    void skipBlanks();
    // Discards whatever stands before the next separator, then consumes the separator itself.
    void skipToNextField();
    void consumeSeparator();

    std::string text;
    std::size_t position = 0;
    bool atLineStart = true;
};

// The bytes of a file as they stand, refused as open() refuses a file, with `limit` in place of
// maxRecordFileBytes and `tooLarge` as the reason beyond it.
std::expected<std::string, FileError> readFileBytes(const std::filesystem::path &path, std::size_t limit,
                                                    std::string_view tooLarge);

// The whole of a text file, such as a CSV file another program wrote, decoded a line at a time (decodeTextLines)
// and ended at a Ctrl-Z. Refuses what open() refuses.
std::expected<std::string, FileError> readTextFile(const std::filesystem::path &name);

// The error a read gives when memory runs out: "Cannot allocate memory", naming the file.
FileError outOfMemoryError(const std::filesystem::path &name);

// Opens `name` and hands the reader to `parse`, whose result it returns. Running out of memory anywhere in the
// open or the parse (a huge field copied once more) comes back as an error instead of ending the program.
template <class Parse>
auto readRecordFile(const std::filesystem::path &name, Parse &&parse)
    -> std::expected<std::invoke_result_t<Parse &, RecordReader &>, FileError>
{
    try {
        auto reader = RecordReader::open(name);
        if (!reader)
            return std::unexpected(reader.error());
        return parse(*reader);
    } catch (const std::bad_alloc &) {
        return std::unexpected(outOfMemoryError(name));
    } catch (const std::length_error &) {
        return std::unexpected(outOfMemoryError(name));
    }
}

} // namespace moltrax
