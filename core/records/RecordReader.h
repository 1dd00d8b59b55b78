#pragma once

#include "core/records/FileError.h"
#include "core/records/Value.h"

#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace moltrax {

// Reads the fields of a record file one at a time, across line ends. The whole file is read and decoded when it
// is opened, so the file itself is closed again at once and a damaged file can never stop the reader midway.
class RecordReader {
public:
    // A relative name resolves against the working folder. Missing, unreadable files and folders are errors.
    static std::expected<RecordReader, FileError> open(const std::filesystem::path &name);
    // Reads bytes already in memory, decoded the same way as a file.
    static RecordReader fromBytes(std::string bytes);

    // The next field, or nullopt when only spaces and tabs are left before the end of the file.
    std::optional<Value> readField();
    // Reads up to targets.size() fields, storing each into its target as it is read, and stops at the first
    // field it cannot read; the targets after it keep their values. Returns how many were read.
    std::size_t readFields(std::span<Value> targets);

    // True when nothing at all is left to read.
    bool atEnd() const { return position >= text.size(); }

private:
    explicit RecordReader(std::string decodedText) : text(std::move(decodedText)) {}

    Value readQuoted();
    Value readDateTime();
    Value readBare();
    void skipBlanks();
    // Discards whatever stands before the next separator, then consumes the separator itself.
    void skipToNextField();

    std::string text;
    std::size_t position = 0;
};

} // namespace moltrax
