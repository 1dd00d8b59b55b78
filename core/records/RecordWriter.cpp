#include "core/records/RecordWriter.h"

#include "core/records/TextEncoding.h"
#include "core/records/WorkingFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace moltrax {

namespace {

void appendField(std::string &line, const Value &value)
{
    switch (value.kind()) {
    case Value::Kind::None:
        break;
    case Value::Kind::Text:
        // A typed double quote is written doubled, so the fields after it keep their places.
        line.push_back('"');
        for (const char c : toValidUtf8(value.asText())) {
            if (c == '"')
                line.push_back('"');
            line.push_back(c);
        }
        line.push_back('"');
        break;
    case Value::Kind::Number:
        line += displayText(value);
        break;
    case Value::Kind::DateTime:
        line.push_back('#');
        line += formatDateTime(value.asDateTime());
        line.push_back('#');
        break;
    }
}

bool writeAll(int fd, std::string_view bytes, int &errorNumber)
{
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR)
                continue;
            errorNumber = errno;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

// A hidden name beside the target, made with O_EXCL so it is ours alone; created with 0666 so the umask gives
// a new file its usual permissions.
int createTemporary(const std::filesystem::path &finalPath, std::filesystem::path &temp, int &errorNumber)
{
    static thread_local std::mt19937_64 random{std::random_device{}() ^ static_cast<unsigned>(::getpid())};
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Long enough names still fit the 255-byte limit with the suffix.
    const std::string base = finalPath.filename().string().substr(0, 200);
    const auto folder = finalPath.has_parent_path() ? finalPath.parent_path() : std::filesystem::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = "." + base + ".";
        for (int i = 0; i < 8; ++i)
            name.push_back(letters[random() % (sizeof letters - 1)]);
        temp = folder / (name + ".tmp");
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST) {
            errorNumber = errno;
            return -1;
        }
    }
    errorNumber = EEXIST;
    return -1;
}

void syncFolder(const std::filesystem::path &folder)
{
    // Makes the rename itself durable; a folder that cannot be synced still holds the new file.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

RecordWriter::RecordWriter(Mode mode, int fd, std::filesystem::path target, std::filesystem::path finalPath,
                           std::filesystem::path temp)
    : mode(mode), fd(fd), target(std::move(target)), finalPath(std::move(finalPath)), temp(std::move(temp))
{
}

std::expected<RecordWriter, FileError> RecordWriter::openOutput(const std::filesystem::path &name)
{
    const auto target = resolveName(name);
    if (target.empty())
        return std::unexpected(fileErrorFromErrno(target, ENOENT));

    struct stat info {};
    const bool exists = ::stat(target.c_str(), &info) == 0;
    if (!exists && errno != ENOENT)
        return std::unexpected(fileErrorFromErrno(target, errno));
    if (exists && S_ISDIR(info.st_mode))
        return std::unexpected(fileErrorFromErrno(target, EISDIR));

    if (exists && !S_ISREG(info.st_mode)) {
        // Devices and pipes are written in place. O_NONBLOCK keeps a pipe nobody reads from hanging the program.
        const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return std::unexpected(fileErrorFromErrno(target, errno));
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return RecordWriter(Mode::Direct, fd, target, target, {});
    }

    // A link keeps pointing at the file it names: the replacement goes where the link leads.
    std::filesystem::path finalPath = target;
    std::error_code linkError;
    if (exists && std::filesystem::is_symlink(target, linkError))
        if (auto resolved = std::filesystem::canonical(target, linkError); !linkError)
            finalPath = resolved;

    std::filesystem::path temp;
    int errorNumber = 0;
    const int fd = createTemporary(finalPath, temp, errorNumber);
    if (fd < 0)
        return std::unexpected(fileErrorFromErrno(target, errorNumber));
    if (exists) {
        // Owner first: changing it clears set-id bits that the mode then puts back.
        const bool sameOwner = info.st_uid == ::geteuid() && info.st_gid == ::getegid();
        if (!sameOwner && ::fchown(fd, info.st_uid, info.st_gid) != 0) {
            // Only root may give a file away; anyone else saves a file that is then theirs, as editors do.
        }
        (void)::fchmod(fd, info.st_mode & 07777);
    }
    return RecordWriter(Mode::Replace, fd, target, finalPath, temp);
}

std::expected<RecordWriter, FileError> RecordWriter::openAppend(const std::filesystem::path &name)
{
    const auto target = resolveName(name);
    if (target.empty())
        return std::unexpected(fileErrorFromErrno(target, ENOENT));
    const int fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return std::unexpected(fileErrorFromErrno(target, errno));
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return std::unexpected(fileErrorFromErrno(target, EISDIR));
    }
    return RecordWriter(Mode::Append, fd, target, target, {});
}

RecordWriter::RecordWriter(RecordWriter &&other) noexcept
    : mode(other.mode), fd(std::exchange(other.fd, -1)), target(std::move(other.target)),
      finalPath(std::move(other.finalPath)), temp(std::exchange(other.temp, {})),
      failure(std::exchange(other.failure, std::nullopt))
{
}

RecordWriter &RecordWriter::operator=(RecordWriter &&other) noexcept
{
    if (this != &other) {
        (void)close();
        mode = other.mode;
        fd = std::exchange(other.fd, -1);
        target = std::move(other.target);
        finalPath = std::move(other.finalPath);
        temp = std::exchange(other.temp, {});
        failure = std::exchange(other.failure, std::nullopt);
    }
    return *this;
}

RecordWriter::~RecordWriter()
{
    (void)close();
}

std::string RecordWriter::formatLine(std::span<const Value> values)
{
    std::string line;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            line.push_back(',');
        appendField(line, values[i]);
    }
    line += "\r\n";
    return line;
}

std::expected<void, FileError> RecordWriter::writeLine(std::span<const Value> values)
{
    if (failure)
        return std::unexpected(*failure);
    if (fd < 0)
        return std::unexpected(fileErrorFromErrno(target, EBADF));
    int errorNumber = 0;
    if (!writeAll(fd, formatLine(values), errorNumber))
        return fail(errorNumber);
    return {};
}

std::expected<void, FileError> RecordWriter::writeLine(std::initializer_list<Value> values)
{
    return writeLine(std::span<const Value>(values.begin(), values.size()));
}

std::expected<void, FileError> RecordWriter::close()
{
    if (failure)
        return std::unexpected(*failure);
    if (fd < 0)
        return {};
    if (mode == Mode::Replace && ::fsync(fd) != 0)
        return fail(errno);
    const int closeResult = ::close(std::exchange(fd, -1));
    if (closeResult != 0 && errno != EINTR)
        return fail(errno);
    if (mode == Mode::Replace) {
        if (::rename(temp.c_str(), finalPath.c_str()) != 0)
            return fail(errno);
        temp.clear();
        syncFolder(finalPath.parent_path());
    }
    return {};
}

std::expected<void, FileError> RecordWriter::fail(int errorNumber)
{
    failure = fileErrorFromErrno(target, errorNumber);
    release();
    return std::unexpected(*failure);
}

void RecordWriter::release() noexcept
{
    if (fd >= 0)
        ::close(std::exchange(fd, -1));
    if (!temp.empty()) {
        ::unlink(temp.c_str());
        temp.clear();
    }
}

std::expected<void, FileError> replaceFile(const std::filesystem::path &name, std::span<const std::vector<Value>> lines)
{
    auto writer = RecordWriter::openOutput(name);
    if (!writer)
        return std::unexpected(writer.error());
    for (const auto &line : lines)
        if (auto written = writer->writeLine(line); !written)
            return written;
    return writer->close();
}

std::expected<void, FileError> appendLine(const std::filesystem::path &name, std::span<const Value> values)
{
    auto writer = RecordWriter::openAppend(name);
    if (!writer)
        return std::unexpected(writer.error());
    if (auto written = writer->writeLine(values); !written)
        return written;
    return writer->close();
}

} // namespace moltrax
