#pragma once

#include "core/records/FileError.h"
#include "core/records/Value.h"

#include <expected>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace moltrax {

// Writes record lines: fields separated by commas, each line ended by CR LF, text as UTF-8.
//
// A file opened for output is replaced atomically, and only when told: the lines go to a hidden temporary file
// beside it, which commit() flushes to disk and renames over the old file. A writer that ends without a
// successful commit() (an early return, an exception, another writer moved over it) and a write or commit that
// fails remove the temporary file and leave the old file whole; a crash or a full disk never leaves half a
// record, and a reader never sees a half-written file. The new file keeps the old one's owner, group and mode
// where it can, and is never left open to more people than the old one was. Opening for output also removes the
// temporary files that earlier saves of the same file left behind when they were killed. A target that exists
// but is not a regular file is never replaced: a character device (/dev/null, a terminal) or a pipe is written
// directly, and anything else (a folder, a block device, a socket) is refused. A link to a file replaces the file
// it leads to and stays a link.
//
// A pipe that nothing reads from is refused at once rather than waited on.
//
// A file opened for append gets each line at its end as it is written; commit() closes it and reports the close.
// It refuses the same targets as output does.
class RecordWriter {
public:
    // A relative name resolves against the working folder. Errors name the target file, never a temporary one.
    static std::expected<RecordWriter, FileError> openOutput(const std::filesystem::path &name);
    static std::expected<RecordWriter, FileError> openAppend(const std::filesystem::path &name);

    RecordWriter(RecordWriter &&other) noexcept;
    RecordWriter &operator=(RecordWriter &&other) noexcept;
    RecordWriter(const RecordWriter &) = delete;
    RecordWriter &operator=(const RecordWriter &) = delete;
    // Without a commit(), a replaced file stays as it was.
    ~RecordWriter();

    // After a failed write, the writer is closed and every later write and commit() returns that same error.
    std::expected<void, FileError> writeLine(std::span<const Value> values);
    std::expected<void, FileError> writeLine(std::initializer_list<Value> values);
    // Writes bytes as they stand (a PDF, a CSV), under the same rules as a line.
    std::expected<void, FileError> write(std::string_view bytes);
    // Puts the lines in place and closes the file; committing a writer that is already closed changes nothing.
    std::expected<void, FileError> commit();

    bool isOpen() const { return fd >= 0; }

    // The bytes of one record line, CR LF included.
    static std::string formatLine(std::span<const Value> values);

private:
    enum class Mode { Replace, Direct, Append };

    RecordWriter(Mode mode, int fd, std::filesystem::path target, std::filesystem::path finalPath,
                 std::filesystem::path temp);
    std::expected<void, FileError> fail(int errorNumber);
    void release() noexcept;

    Mode mode = Mode::Direct;
    int fd = -1;
    std::filesystem::path target;    // as the caller named it, for errors
    std::filesystem::path finalPath; // the file a replace renames onto (a link's destination)
    std::filesystem::path temp;
    std::optional<FileError> failure;
};

// The one way to write a whole file: replaces `name` with these record lines, or leaves it as it was and says
// why. No lines leave an empty file; lines that would make it larger than RecordReader reads are refused.
std::expected<void, FileError> replaceFile(const std::filesystem::path &name,
                                           std::span<const std::vector<Value>> lines);

// The same for a file of any bytes (a PDF, a CSV), written as they stand: the file holds all of them or stays as
// it was, and a device or a pipe gets them in place.
std::expected<void, FileError> replaceFileBytes(const std::filesystem::path &name, std::string_view bytes);

// Adds one record line at the end of `name`, creating the file when it is missing.
std::expected<void, FileError> appendLine(const std::filesystem::path &name, std::span<const Value> values);

} // namespace moltrax
