#pragma once

#include <cerrno>
#include <cstddef>
#include <sys/types.h>
#include <unistd.h>

namespace moltrax {

// An open file descriptor, closed when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd(fd) {}
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return fd; }

    // Reads into `buffer` until it is full or the file ends; the count, or -1 on an error.
    ssize_t readUpTo(char *buffer, std::size_t size) const
    {
        std::size_t filled = 0;
        while (filled < size) {
            const ssize_t count = ::read(fd, buffer + filled, size - filled);
            if (count > 0)
                filled += static_cast<std::size_t>(count);
            else if (count == 0)
                break;
            else if (errno != EINTR)
                return -1;
        }
        return static_cast<ssize_t>(filled);
    }

private:
    int fd;
};

} // namespace moltrax
