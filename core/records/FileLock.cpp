#include "core/records/FileLock.h"

#include "core/records/WorkingFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace moltrax {

namespace {

std::uint64_t fnv1a(std::string_view bytes)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

FileError lockError(const std::filesystem::path &target, const std::filesystem::path &where, int errorNumber)
{
    return {target, "Its lock cannot be taken: " + describe(fileErrorFromErrno(where, errorNumber))};
}

// A folder for this user alone: made owner-only when missing, and refused when it is a link, not a folder, or
// someone else's (anyone may make a name in /tmp before us).
std::expected<std::filesystem::path, FileError> privateFolder(const std::filesystem::path &folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::unexpected(fileErrorFromErrno(folder, errno));
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0)
        return std::unexpected(fileErrorFromErrno(folder, errno));
    if (!S_ISDIR(info.st_mode))
        return std::unexpected(fileErrorFromErrno(folder, ENOTDIR));
    if (info.st_uid != ::geteuid())
        return std::unexpected(FileError{folder, "Belongs to another user"});
    if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        return std::unexpected(fileErrorFromErrno(folder, errno));
    return folder;
}

// $XDG_RUNTIME_DIR when it is ours to write (a program run as another user may have inherited root's), else a
// folder of our own in /tmp, which every user can make.
std::expected<std::filesystem::path, FileError> lockFolder()
{
    if (const char *runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
        struct stat info {};
        if (::stat(runtime, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
            ::faccessat(AT_FDCWD, runtime, W_OK | X_OK, AT_EACCESS) == 0)
            if (auto folder = privateFolder(std::filesystem::path(runtime) / "moltrax"))
                return folder;
    }
    return privateFolder("/tmp/moltrax-" + std::to_string(::geteuid()));
}

// Only printable ASCII, and not much of it: the lock file is read back into a message.
std::string printablePart(std::string_view text, std::size_t most)
{
    std::string kept;
    for (const char c : text.substr(0, most))
        kept.push_back(c >= ' ' && c <= '~' ? c : '?');
    return kept;
}

// What this process tells a writer that waits for it: its pid, its program, and the option it runs ("moltrax",
// "--import-fuel"), never the file names it was given.
std::string holderText()
{
    // The pid is asked each time: a child forked after the first lock is another holder.
    static const std::string program = [] {
        std::string activity;
        std::ifstream in("/proc/self/cmdline", std::ios::binary);
        const std::string line{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (std::size_t start = line.find('\0'); start != std::string::npos && start + 1 < line.size();) {
            const std::size_t end = line.find('\0', start + 1);
            const std::string_view argument = std::string_view(line).substr(start + 1, end - start - 1);
            if (argument.starts_with("--") && argument.size() > 2) {
                activity = printablePart(argument.substr(0, argument.find('=')), 40);
                break;
            }
            start = end;
        }
        return printablePart(program_invocation_short_name, 40) + "\n" + activity + "\n";
    }();
    return std::to_string(::getpid()) + "\n" + program;
}

// Who holds the lock, from what the holder wrote into the lock file.
std::string heldBy(int fd)
{
    char buffer[256];
    const ssize_t count = ::pread(fd, buffer, sizeof buffer, 0);
    const std::string_view text(buffer, count > 0 ? static_cast<std::size_t>(count) : 0);
    std::string_view lines[3];
    std::size_t from = 0;
    for (auto &line : lines) {
        const std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos)
            break;
        line = text.substr(from, end - from);
        from = end + 1;
    }
    std::string holder = "another program";
    if (!lines[0].empty()) {
        holder = (lines[1].empty() ? std::string("a program") : printablePart(lines[1], 40)) + " (pid " +
                 printablePart(lines[0], 20);
        if (!lines[2].empty())
            holder += ", " + printablePart(lines[2], 40);
        holder += ")";
    }
    return "It is being changed by " + holder + "; try again when it has finished";
}

} // namespace

std::expected<std::filesystem::path, FileError> fileLockPath(const std::filesystem::path &file)
{
    const auto target = resolveName(file);
    if (target.empty())
        return std::unexpected(fileErrorFromErrno(target, ENOENT));
    const auto folder = lockFolder();
    if (!folder)
        return std::unexpected(FileError{target, "Its lock cannot be taken: " + describe(folder.error())});
    // Every name of the file comes to one full path: the lock file's name is a hash of it, with the file's own
    // name in front for whoever looks into the folder.
    std::error_code error;
    std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(target, error), error);
    if (error)
        full = target.lexically_normal();
    std::string name = full.filename().string();
    if (name.size() > 64) {
        std::size_t cut = 64;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(fnv1a(full.native())));
    return *folder / (name + "." + hash + ".lock");
}

std::expected<FileLock, FileError> FileLock::acquire(const std::filesystem::path &file,
                                                     std::chrono::milliseconds patience)
{
    const auto path = fileLockPath(file);
    if (!path)
        return std::unexpected(path.error());
    const auto target = resolveName(file);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::chrono::milliseconds pause{1};
    for (;;) {
        // Owner-only: nobody else may hold our lock.
        const int fd = ::open(path->c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
        if (fd < 0)
            return std::unexpected(lockError(target, *path, errno));
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int errorNumber = errno;
            if (errorNumber == EINTR)
                continue;
            const auto now = std::chrono::steady_clock::now();
            if (errorNumber != EWOULDBLOCK || now >= deadline) {
                const FileError refused =
                    errorNumber != EWOULDBLOCK ? lockError(target, *path, errorNumber) : FileError{target, heldBy(fd)};
                ::close(fd);
                return std::unexpected(refused);
            }
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
            pause = std::min(pause * 2, std::chrono::milliseconds{50});
        }
        // The holder before us removes the lock file as it lets go: a lock on a file that lost its name keeps
        // nobody out, so the lock is taken again on the file that has the name now.
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && ::lstat(path->c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            // Telling who holds it is a courtesy: a lock file that cannot take it still locks.
            const std::string holder = holderText();
            if (::ftruncate(fd, 0) == 0)
                (void)::pwrite(fd, holder.data(), holder.size(), 0);
            return FileLock(fd, *path);
        }
        ::close(fd);
        if (std::chrono::steady_clock::now() >= deadline)
            return std::unexpected(FileError{target, "It is being changed by another program; try again when it "
                                                     "has finished"});
    }
}

FileLock::FileLock(FileLock &&other) noexcept : fd(std::exchange(other.fd, -1)), name(std::move(other.name)) {}

FileLock &FileLock::operator=(FileLock &&other) noexcept
{
    if (this != &other) {
        release();
        fd = std::exchange(other.fd, -1);
        name = std::move(other.name);
    }
    return *this;
}

FileLock::~FileLock()
{
    release();
}

void FileLock::release() noexcept
{
    if (fd < 0)
        return;
    // Removed while still held, so that lock files never pile up; a writer waiting on this one then takes the
    // lock again by its name. One that cannot be removed is emptied: a name in a lock nobody holds would mislead.
    if (::unlink(name.c_str()) != 0)
        (void)::ftruncate(fd, 0);
    ::close(std::exchange(fd, -1));
}

} // namespace moltrax
