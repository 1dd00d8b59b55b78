#include "core/records/RecordWriter.h"

#include "core/records/FileDescriptor.h"
#include "core/records/RecordReader.h"
#include "core/records/TextEncoding.h"
#include "core/records/WorkingFolder.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string_view>
#include <sys/file.h>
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

constexpr std::string_view randomLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t randomLength = 8;
constexpr std::string_view temporarySuffix = ".tmp";
constexpr std::size_t maxFileNameBytes = 255;

std::uint64_t fnv1a(std::string_view bytes)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

// The start of every temporary name of one file, up to its random part: ".bike.mtx.". A name too long to fit
// the rest into a file name is cut at a character boundary and told apart from its look-alikes by a hash.
std::string temporaryPrefix(const std::filesystem::path &finalPath)
{
    const std::string name = finalPath.filename().string();
    constexpr std::size_t room = maxFileNameBytes - 2 - randomLength - temporarySuffix.size();
    constexpr std::size_t hashDigits = 16;
    // Built by appending: GCC 12 at -O3 warns, wrongly, of overlapping copies in "." + name + ".".
    std::string prefix;
    prefix.reserve(name.size() + 2);
    prefix.push_back('.');
    if (name.size() <= room) {
        prefix.append(name);
    } else {
        std::size_t cut = room - 1 - hashDigits;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        char hash[hashDigits + 1];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(fnv1a(name)));
        prefix.append(name, 0, cut).append("~").append(hash);
    }
    prefix.push_back('.');
    return prefix;
}

bool isTemporaryName(std::string_view name, std::string_view prefix)
{
    if (name.size() != prefix.size() + randomLength + temporarySuffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(temporarySuffix))
        return false;
    for (const char c : name.substr(prefix.size(), randomLength))
        if (randomLetters.find(c) == std::string_view::npos)
            return false;
    return true;
}

// Removes what saves of this file left behind when they were cut short (a crash, a kill). A save in progress
// holds a lock on its temporary file, and the lock dies with its process, so only abandoned files go. Tidying is
// no part of the save: whatever fails here is left as it is.
void removeLeftovers(const std::filesystem::path &folder, std::string_view prefix)
{
    DIR *dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        if (!isTemporaryName(entry->d_name, prefix))
            continue;
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// Why a target of this kind is never written, or nullopt for a regular file, a character device or a pipe.
std::optional<FileError> refusedKind(const std::filesystem::path &target, mode_t mode)
{
    if (S_ISREG(mode) || S_ISCHR(mode) || S_ISFIFO(mode))
        return std::nullopt;
    if (S_ISDIR(mode))
        return fileErrorFromErrno(target, EISDIR);
    // A disk or a partition: writing a record over it would destroy far more than a file.
    if (S_ISBLK(mode))
        return FileError{target, "Is a block device, not a file"};
    if (S_ISSOCK(mode))
        return FileError{target, "Is a socket, not a file"};
    return FileError{target, "Not a file, a device or a pipe"};
}

// Opens a device or a pipe to be written in place, or a file to append to. O_NONBLOCK keeps a pipe that nobody
// reads from from hanging the program; the writes after it may wait for the reader. A file the append creates
// gets the usual permissions through the umask.
std::expected<int, FileError> openInPlace(const std::filesystem::path &target, int flags)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | flags, 0666);
    if (fd < 0) {
        if (errno == ENXIO)
            return std::unexpected(FileError{target, "Is a pipe that nothing reads from"});
        return std::unexpected(fileErrorFromErrno(target, errno));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// A hidden name beside the target, made with O_EXCL so it is ours alone, and locked for as long as we write it.
int createTemporary(const std::filesystem::path &finalPath, mode_t mode, std::filesystem::path &temp, int &errorNumber)
{
    static thread_local std::mt19937_64 random{std::random_device{}() ^ static_cast<unsigned>(::getpid())};
    const std::string prefix = temporaryPrefix(finalPath);
    const auto folder = finalPath.has_parent_path() ? finalPath.parent_path() : std::filesystem::path(".");
    removeLeftovers(folder, prefix);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        for (std::size_t i = 0; i < randomLength; ++i)
            name.push_back(randomLetters[random() % randomLetters.size()]);
        temp = folder / (name + std::string(temporarySuffix));
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno != EEXIST) {
                errorNumber = errno;
                return -1;
            }
            continue;
        }
        // Another save's tidying may take the file in the moment before it is locked; then take another name.
        // A file system without locks saves all the same.
        struct stat info {};
        const bool taken = (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) ||
                           (::fstat(fd, &info) == 0 && info.st_nlink == 0);
        if (!taken)
            return fd;
        ::close(fd);
    }
    errorNumber = EEXIST;
    return -1;
}

// Gives the new file the old file's owner, group and mode. Bits that cannot be kept are never widened: mode bits
// meant for a group the file no longer has are dropped, and when the mode cannot be set at all (a file system
// without permissions) the copy keeps the owner-only mode it was created with.
void keepAccess(int fd, const struct stat &old)
{
    mode_t mode = old.st_mode & 07777;
    struct stat now {};
    const bool known = ::fstat(fd, &now) == 0;
    bool ownerKept = known && now.st_uid == old.st_uid;
    bool groupKept = known && now.st_gid == old.st_gid;
    // Owner first: changing it clears set-id bits that the mode then puts back.
    if (!ownerKept || !groupKept) {
        if (::fchown(fd, old.st_uid, old.st_gid) == 0)
            ownerKept = groupKept = true;
        else if (!groupKept && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0)
            groupKept = true;
        // Only root may give a file away; anyone else saves a file that is then theirs, as editors do.
    }
    if (!ownerKept)
        mode &= ~S_ISUID;
    if (!groupKept)
        mode &= ~(S_IRWXG | S_ISGID);
    (void)::fchmod(fd, mode);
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
    if (exists)
        if (auto refused = refusedKind(target, info.st_mode))
            return std::unexpected(*refused);

    // Nothing may be renamed over a device or a pipe: they are written in place.
    if (exists && !S_ISREG(info.st_mode)) {
        const auto fd = openInPlace(target, 0);
        if (!fd)
            return std::unexpected(fd.error());
        return RecordWriter(Mode::Direct, *fd, target, target, {});
    }

    // A link keeps pointing at the file it names: the replacement goes where the link leads.
    std::filesystem::path finalPath = target;
    std::error_code linkError;
    if (exists && std::filesystem::is_symlink(target, linkError))
        if (auto resolved = std::filesystem::canonical(target, linkError); !linkError)
            finalPath = resolved;

    std::filesystem::path temp;
    int errorNumber = 0;
    // A new file gets the usual permissions through the umask; a copy of an old file starts owner-only.
    const int fd = createTemporary(finalPath, exists ? 0600 : 0666, temp, errorNumber);
    if (fd < 0)
        return std::unexpected(fileErrorFromErrno(target, errorNumber));
    if (exists)
        keepAccess(fd, info);
    return RecordWriter(Mode::Replace, fd, target, finalPath, temp);
}

std::expected<RecordWriter, FileError> RecordWriter::openAppend(const std::filesystem::path &name)
{
    const auto target = resolveName(name);
    if (target.empty())
        return std::unexpected(fileErrorFromErrno(target, ENOENT));
    // What cannot be told before the open (a name that cannot be looked up) the open itself reports.
    if (struct stat info{}; ::stat(target.c_str(), &info) == 0)
        if (auto refused = refusedKind(target, info.st_mode))
            return std::unexpected(*refused);
    const auto fd = openInPlace(target, O_APPEND | O_CREAT);
    if (!fd)
        return std::unexpected(fd.error());
    struct stat info {};
    if (::fstat(*fd, &info) == 0)
        if (auto refused = refusedKind(target, info.st_mode)) {
            ::close(*fd);
            return std::unexpected(*refused);
        }
    return RecordWriter(Mode::Append, *fd, target, target, {});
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
        release(); // what was written here is never committed by being replaced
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
    release();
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
    return write(formatLine(values));
}

std::expected<void, FileError> RecordWriter::write(std::string_view bytes)
{
    if (failure)
        return std::unexpected(*failure);
    if (fd < 0)
        return std::unexpected(fileErrorFromErrno(target, EBADF));
    int errorNumber = 0;
    if (!writeAll(fd, bytes, errorNumber))
        return fail(errorNumber);
    return {};
}

std::expected<void, FileError> RecordWriter::writeLine(std::initializer_list<Value> values)
{
    return writeLine(std::span<const Value>(values.begin(), values.size()));
}

std::expected<void, FileError> RecordWriter::commit()
{
    if (failure)
        return std::unexpected(*failure);
    if (fd < 0)
        return {};
    if (mode != Mode::Replace) {
        const int closeResult = ::close(std::exchange(fd, -1));
        if (closeResult != 0 && errno != EINTR)
            return fail(errno);
        return {};
    }
    if (::fsync(fd) != 0)
        return fail(errno);
    // The temporary file's lock keeps other saves' tidying off it until it has its final name: a second
    // descriptor holds it past the rename, while the close of the first still reports what it finds.
    const FileDescriptor locked(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (locked.get() < 0)
        return fail(errno);
    const int closeResult = ::close(std::exchange(fd, -1));
    if (closeResult != 0 && errno != EINTR)
        return fail(errno);
    if (::rename(temp.c_str(), finalPath.c_str()) != 0)
        return fail(errno);
    temp.clear();
    syncFolder(finalPath.parent_path());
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
    // What is saved must open again: a file larger than the reader takes is refused before anything is written.
    std::vector<std::string> formatted;
    formatted.reserve(lines.size());
    std::size_t size = 0;
    for (const auto &line : lines)
        size += formatted.emplace_back(RecordWriter::formatLine(line)).size();
    if (size > maxRecordFileBytes)
        return std::unexpected(FileError{resolveName(name), "File too large for a record file (over " +
                                                                std::to_string(maxRecordFileBytes >> 20) +
                                                                " MiB), not written"});
    auto writer = RecordWriter::openOutput(name);
    if (!writer)
        return std::unexpected(writer.error());
    for (const auto &line : formatted)
        if (auto written = writer->write(line); !written)
            return written;
    return writer->commit();
}

std::expected<void, FileError> replaceFileBytes(const std::filesystem::path &name, std::string_view bytes)
{
    auto writer = RecordWriter::openOutput(name);
    if (!writer)
        return std::unexpected(writer.error());
    if (auto written = writer->write(bytes); !written)
        return written;
    return writer->commit();
}

std::expected<void, FileError> appendLine(const std::filesystem::path &name, std::span<const Value> values)
{
    auto writer = RecordWriter::openAppend(name);
    if (!writer)
        return std::unexpected(writer.error());
    if (auto written = writer->writeLine(values); !written)
        return written;
    return writer->commit();
}

} // namespace moltrax
