#include "core/records/RecordReader.h"

#include "core/records/TextEncoding.h"
#include "core/records/WorkingFolder.h"

#include <cerrno>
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

bool isSeparator(char c)
{
    return c == ',' || c == '\r' || c == '\n';
}

std::expected<std::string, FileError> readAll(const std::filesystem::path &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::unexpected(fileErrorFromErrno(path, errno));
    struct stat info {};
    int error = 0;
    if (::fstat(fd, &info) != 0)
        error = errno;
    else if (S_ISDIR(info.st_mode))
        error = EISDIR;
    std::string bytes;
    if (error == 0 && S_ISREG(info.st_mode))
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    while (error == 0) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count > 0)
            bytes.append(buffer, static_cast<std::size_t>(count));
        else if (count == 0)
            break;
        else if (errno != EINTR)
            error = errno;
    }
    ::close(fd);
    if (error != 0)
        return std::unexpected(fileErrorFromErrno(path, error));
    return bytes;
}

} // namespace

std::expected<RecordReader, FileError> RecordReader::open(const std::filesystem::path &name)
{
    auto bytes = readAll(resolveName(name));
    if (!bytes)
        return std::unexpected(bytes.error());
    return fromBytes(std::move(*bytes));
}

RecordReader RecordReader::fromBytes(std::string bytes)
{
    return RecordReader(decodeRecordBytes(std::move(bytes)));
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
    if (atEnd())
        return std::nullopt;
    switch (text[position]) {
    case ',':
    case '\r':
    case '\n':
        skipToNextField();
        return Value();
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
            return Value::text(std::move(value));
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
    return Value::text(std::move(value));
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
        return Value::text(std::string(content));
    }
    skipToNextField();
    if (auto dateTime = parseDateTime(content))
        return Value::dateTime(*dateTime);
    return Value::text(std::string(content));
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
    return Value::text(std::string(field));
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
    if (position >= text.size())
        return;
    if (text[position] == '\r' && position + 1 < text.size() && text[position + 1] == '\n')
        ++position;
    ++position;
}

} // namespace moltrax
