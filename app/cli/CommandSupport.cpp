/*
 * Carries out the reading, writing and naming that the command line options share. Results go to
 * standard output or to a named file and complaints to standard error, so a pipe receives the data
 * alone. A helper either reports a failure itself or hands back a FileError, and its caller turns
 * that into an exit status.
 */
#include "app/cli/CommandSupport.h"

#include "core/model/history/ServiceHistoryFolder.h"
#include "core/records/PrintableText.h"
#include "core/records/RecordWriter.h"
#include "ui/platform/Text.h"

#include <cerrno>
#include <cstdio>
#include <poll.h>
#include <unistd.h>

namespace moltrax {

std::expected<void, FileError> writeStandardOutput(std::string_view bytes)
{
    // What stdio still holds goes out first; these bytes bypass its buffer and would otherwise
    // overtake text printed earlier.
    std::fflush(stdout);
    while (!bytes.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno == EAGAIN) {
            // A non-blocking pipe is full: sleep until it takes more, without a time limit, rather
            // than spin.
            pollfd ready{STDOUT_FILENO, POLLOUT, 0};
            ::poll(&ready, 1, -1);
            continue;
        }
        // A return of 0 sets no errno, so EIO stands in as the reason.
        if (written <= 0)
            return std::unexpected(fileErrorFromErrno("standard output", written < 0 ? errno : EIO));
        // A pipe may take a part: when 4 of 10 bytes are written, the loop goes on with the other
        // 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

bool writeNamed(const char *what, const QString &name, std::string_view bytes)
{
    const auto written = isStandardOutput(name) ? writeStandardOutput(bytes) : replaceFileBytes(toPath(name), bytes);
    if (!written)
        std::fprintf(stderr, "moltrax: the %s could not be written to %s: %s\n", what,
                     isStandardOutput(name) ? "standard output" : shown(name).c_str(), written.error().reason.c_str());
    return written.has_value();
}

std::optional<ServiceHistory> readHistoryFor(const std::filesystem::path &folder, const std::optional<QString> &vin)
{
    auto history = readServiceHistory(folder);
    if (!history) {
        std::fprintf(stderr, "moltrax: the service folder %s could not be read: %s\n",
                     shown(history.error().path).c_str(), history.error().reason.c_str());
        return std::nullopt;
    }
    if (!vin)
        return std::move(*history);
    auto one = historyForVin(*history, toStd(*vin));
    if (!one)
        std::fprintf(stderr, "moltrax: no service file in %s has the VIN '%s'\n", shown(folder).c_str(),
                     shown(*vin).c_str());
    return one;
}

std::string shown(const std::filesystem::path &name)
{
    return printableName(name.native());
}

std::string shown(const QString &text)
{
    return printableName(text.toStdString());
}

} // namespace moltrax
