#pragma once

#include "core/model/history/ServiceHistoryGrouping.h"
#include "core/records/FileError.h"

#include <QString>

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace moltrax {

// What every command ends with: done, failed after saying why on standard error, or refused its options.
constexpr int exitSuccess = 0;
constexpr int exitFailure = 1;
constexpr int exitUsage = 2;

// "-" as a file name: standard output, so that a script can pipe what is written on.
inline bool isStandardOutput(const QString &name)
{
    return name == QStringLiteral("-");
}

std::expected<void, FileError> writeStandardOutput(std::string_view bytes);

// Writes `bytes` to standard output for "-", else replaces the named file through the atomic record writer;
// a failure is said on standard error naming `what` and the file as the user typed it. Whether it was written.
bool writeNamed(const char *what, const QString &name, std::string_view bytes);

// A name or text as standard error may show it: nothing in it can break the line or reach the terminal as a
// command.
std::string shown(const std::filesystem::path &name);
std::string shown(const QString &text);

// The service history of the folder, of the one motorcycle with `vin` when given; nullopt after saying on
// standard error that the folder could not be read or no motorcycle has that VIN.
std::optional<ServiceHistory> readHistoryFor(const std::filesystem::path &folder, const std::optional<QString> &vin);

} // namespace moltrax
