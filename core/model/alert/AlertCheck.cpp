#include "core/model/alert/AlertCheck.h"

#include "core/model/alert/AlertDate.h"
#include "core/records/FileDescriptor.h"
#include "core/records/RecordReader.h"
#include "core/records/WorkingFolder.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace moltrax {

namespace {

constexpr std::size_t smallFile = 1024;

// "<folder>/<name>" in `out`, NUL-terminated; false when it does not fit.
bool joinInto(std::string_view folder, std::string_view name, std::array<char, PATH_MAX> &out)
{
    const bool slash = !folder.empty() && !name.empty() && folder.back() != '/';
    const std::size_t length = folder.size() + (slash ? 1 : 0) + name.size();
    if (length + 1 > out.size())
        return false;
    char *end = std::copy(folder.begin(), folder.end(), out.data());
    if (slash)
        *end++ = '/';
    end = std::copy(name.begin(), name.end(), end);
    *end = '\0';
    return true;
}

std::optional<ServiceAlert> dueIn(std::string bytes, std::chrono::year_month_day today)
{
    auto reader = RecordReader::fromBytes(std::move(bytes));
    ServiceAlert alert = readServiceAlert(reader);
    if (!isAlertDue(alert.dateText, today))
        return std::nullopt;
    return alert;
}

} // namespace

std::optional<ServiceAlert> dueServiceAlert(const std::filesystem::path &moltraxFolder,
                                            std::chrono::year_month_day today) noexcept
{
    try {
        std::array<char, PATH_MAX> path;
        // Only a folder given relative to the working folder costs an allocation.
        const bool joined = moltraxFolder.is_absolute()
                                ? joinInto(moltraxFolder.native(), alertFileName, path)
                                : joinInto(resolveName(alertFilePath(moltraxFolder)).native(), {}, path);
        if (!joined)
            return std::nullopt;

        // The existence test comes before any opening: on most days there is no alert file at all.
        struct stat info {};
        if (::stat(path.data(), &info) != 0 || !S_ISREG(info.st_mode))
            return std::nullopt;
        // O_NONBLOCK: a pipe put there between the test and the open must not stall the timer.
        FileDescriptor file(::open(path.data(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        if (file.get() < 0)
            return std::nullopt;

        std::array<char, smallFile> buffer;
        const ssize_t count = file.readUpTo(buffer.data(), buffer.size());
        if (count < 0)
            return std::nullopt;
        std::string bytes(buffer.data(), static_cast<std::size_t>(count));
        if (bytes.size() == buffer.size()) {
            // A long message: read on, but never without bound.
            for (;;) {
                const ssize_t more = file.readUpTo(buffer.data(), buffer.size());
                if (more < 0 || bytes.size() + static_cast<std::size_t>(more) > largestAlertFileBytes)
                    return std::nullopt;
                bytes.append(buffer.data(), static_cast<std::size_t>(more));
                if (static_cast<std::size_t>(more) < buffer.size())
                    break;
            }
        }
        return dueIn(std::move(bytes), today);
    } catch (...) {
        // Out of memory, or a working folder that cannot be found: not due, and the next tick tries again.
        return std::nullopt;
    }
}

} // namespace moltrax
