#include "core/records/RecordReader.h"

#include "core/records/FileDescriptor.h"
#include "core/records/TextEncoding.h"
#include "core/records/WorkingFolder.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace moltrax {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

bool isSeparator(char c)
{
    return c == ',' || isLineEnd(c);
}

void dropCtrlZ(std::string &text)
{
    // Older DOS and Windows programs ended their text files with a Ctrl-Z.
    while (text.ends_with('\x1A'))
        text.pop_back();
}

} // namespace

std::expected<std::string, FileError> readFileBytes(const std::filesystem::path &path, std::size_t limit,
                                                    std::string_view tooLarge)
{
    // O_NONBLOCK: opening a pipe that nobody writes to would otherwise wait for a writer forever.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        return std::unexpected(fileErrorFromErrno(path, errno));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return std::unexpected(fileErrorFromErrno(path, errno));
    if (S_ISDIR(info.st_mode))
        return std::unexpected(fileErrorFromErrno(path, EISDIR));
    // A pipe may never end and a device may never stop giving bytes (/dev/zero).
    if (!S_ISREG(info.st_mode))
        return std::unexpected(FileError{path, "Not a regular file"});
    if (static_cast<std::uintmax_t>(info.st_size) > limit)
        return std::unexpected(FileError{path, std::string(tooLarge)});

    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count > 0)
            bytes.append(buffer, static_cast<std::size_t>(count));
        else if (count == 0)
            break;
        else if (errno != EINTR)
            return std::unexpected(fileErrorFromErrno(path, errno));
        // The size was checked before reading, but a file can grow while it is read.
        if (bytes.size() > limit)
            return std::unexpected(FileError{path, std::string(tooLarge)});
    }
    return bytes;
}

namespace {

std::expected<std::string, FileError> readAll(const std::filesystem::path &path)
{
    return readFileBytes(path, maxRecordFileBytes,
                         "File too large for a record file (over " + std::to_string(maxRecordFileBytes >> 20) +
                             " MiB)");
}

// Where the data ends: after the last field and the line end that closes it. Blank lines and a Ctrl-Z after that
// are no data, and cutting them off here keeps end of file true once the last field is read.
std::size_t dataEnd(std::string_view text)
{
    const auto last = text.find_last_not_of(" \t\r\n\x1A");
    if (last == std::string_view::npos)
        return 0;
    std::size_t next = last + 1;
    while (next < text.size() && isBlank(text[next]))
        ++next;
    if (next < text.size() && isLineEnd(text[next]))
        return next + (text.substr(next).starts_with("\r\n") ? 2 : 1);
    return last + 1;
}

} // namespace

FileError outOfMemoryError(const std::filesystem::path &name)
{
    return fileErrorFromErrno(resolveName(name), ENOMEM);
}

RecordReader::RecordReader(std::string decodedText) : text(std::move(decodedText))
{
    text.resize(dataEnd(text));
}

std::expected<RecordReader, FileError> RecordReader::open(const std::filesystem::path &name)
{
    const auto path = resolveName(name);
    try {
        auto bytes = readAll(path);
        if (!bytes)
            return std::unexpected(bytes.error());
        return fromBytes(std::move(*bytes));
    } catch (const std::bad_alloc &) {
        return std::unexpected(outOfMemoryError(path));
    } catch (const std::length_error &) {
        return std::unexpected(outOfMemoryError(path));
    }
}

std::expected<std::string, FileError> readTextFile(const std::filesystem::path &name)
{
    const auto path = resolveName(name);
    try {
        auto bytes = readAll(path);
        if (!bytes)
            return std::unexpected(bytes.error());
        std::string text = decodeTextLines(std::move(*bytes));
        dropCtrlZ(text);
        return text;
    } catch (const std::bad_alloc &) {
        return std::unexpected(outOfMemoryError(path));
    } catch (const std::length_error &) {
        return std::unexpected(outOfMemoryError(path));
    }
}

RecordReader RecordReader::fromBytes(std::string bytes)
{
    dropByteOrderMark(bytes);
    return RecordReader(std::move(bytes));
}

std::size_t RecordReader::readFields(std::span<Value> targets)
{
    std::size_t count = 0;
    for (auto &target : targets) {
        auto field = readField();
        if (!field)
            break;
        target = std::move(*field);
        ++count;
    }
    return count;
}

std::optional<Value> RecordReader::readField()
{
    skipBlanks();
    // An empty line is no record line; only a line end right after a comma stands for a field with no value.
    while (atLineStart && position < text.size() && isLineEnd(text[position])) {
        consumeSeparator();
        skipBlanks();
    }
    if (atEnd())
        return std::nullopt;
    switch (text[position]) {
    case ',':
    case '\r':
    case '\n':
        skipToNextField();
        // Built in place: moving an empty Value into the optional made GCC 12 warn, wrongly, under the sanitizers.
        return std::optional<Value>(std::in_place);
    case '"':
        return readQuoted();
    case '#':
        return readDateTime();
    default:
        return readBare();
    }
}

Value RecordReader::readQuoted()
{
    std::string value;
    ++position; // opening quote
    for (;;) {
        const auto quote = text.find('"', position);
        if (quote == std::string::npos) {
            // Unterminated: the rest of the file is the text, as it stands.
            value.append(text, position);
            position = text.size();
            return Value::text(decodeText(value));
        }
        value.append(text, position, quote - position);
        position = quote + 1;
        // A doubled quote inside the quotes is one typed quote.
        if (position < text.size() && text[position] == '"') {
            value.push_back('"');
            ++position;
            continue;
        }
        break;
    }
    skipToNextField();
    // Most fields are valid UTF-8: kept without another copy.
    return Value::text(isValidUtf8(value) ? std::move(value) : decodeWindows1252(value));
}

Value RecordReader::readDateTime()
{
    const std::size_t start = position + 1;
    std::size_t end = start;
    while (end < text.size() && text[end] != '#' && !isSeparator(text[end]))
        ++end;
    std::string_view content = std::string_view(text).substr(start, end - start);
    const bool closed = end < text.size() && text[end] == '#';
    position = closed ? end + 1 : end;
    if (!closed) {
        // No closing '#' before the separator: the rest of the field is text, so the next field stays in place.
        while (!content.empty() && isBlank(content.back()))
            content.remove_suffix(1);
        skipToNextField();
        return Value::text(decodeText(content));
    }
    skipToNextField();
    if (auto dateTime = parseDateTime(content))
        return Value::dateTime(*dateTime);
    return Value::text(decodeText(content));
}

Value RecordReader::readBare()
{
    const std::size_t start = position;
    while (position < text.size() && !isSeparator(text[position]))
        ++position;
    std::string_view field = std::string_view(text).substr(start, position - start);
    while (!field.empty() && isBlank(field.back()))
        field.remove_suffix(1);
    skipToNextField();
    if (auto number = parseNumber(field))
        return Value::number(*number);
    return Value::text(decodeText(field));
}

void RecordReader::skipBlanks()
{
    while (position < text.size() && isBlank(text[position]))
        ++position;
}

void RecordReader::skipToNextField()
{
    while (position < text.size() && !isSeparator(text[position]))
        ++position;
    if (position < text.size())
        consumeSeparator();
}

void RecordReader::consumeSeparator()
{
    const char separator = text[position++];
    if (separator == '\r' && position < text.size() && text[position] == '\n')
        ++position;
    atLineStart = separator != ',';
}

} // namespace moltrax
