#pragma once

#include "core/records/FileError.h"
#include "core/records/Value.h"

#include <expected>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace moltrax {

// Writes record lines: fields separated by commas, each line ended by CR LF, text as UTF-8.
//
// A file opened for output is replaced atomically: the lines go to a hidden temporary file beside it, which
// close() flushes to disk and renames over the old file, keeping its permission bits. Until then, and whenever
// a write or the close fails, the old file stays whole and the temporary file is removed; a crash or a full disk
// never leaves half a record, and a reader never sees a half-written file. A target that exists but is not a
// regular file (a device, a pipe) is written directly instead: nothing may be renamed over it.
//
// A file opened for append gets each line at its end as it is written.
class RecordWriter {
public:
    // A relative name resolves against the working folder. Errors name the target file, never a temporary one.
    static std::expected<RecordWriter, FileError> openOutput(const std::filesystem::path &name);
    static std::expected<RecordWriter, FileError> openAppend(const std::filesystem::path &name);

    RecordWriter(RecordWriter &&other) noexcept;
    RecordWriter &operator=(RecordWriter &&other) noexcept;
    RecordWriter(const RecordWriter &) = delete;
    RecordWriter &operator=(const RecordWriter &) = delete;
    // Closes as close() would and ignores the outcome: the end of a handler's scope is its "close all", and a
    // handler that wants to know whether its save worked calls close() itself.
    ~RecordWriter();

    // After a failed write, the writer is closed and every later write and close() returns that same error.
    std::expected<void, FileError> writeLine(std::span<const Value> values);
    std::expected<void, FileError> writeLine(std::initializer_list<Value> values);
    // Commits a replaced file; closing a writer that is already closed changes nothing.
    std::expected<void, FileError> close();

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
// why. No lines leave an empty file.
std::expected<void, FileError> replaceFile(const std::filesystem::path &name,
                                           std::span<const std::vector<Value>> lines);

// Adds one record line at the end of `name`, creating the file when it is missing.
std::expected<void, FileError> appendLine(const std::filesystem::path &name, std::span<const Value> values);

} // namespace moltrax
