/*
 * Keeps one service alert in two small files: the alert file holds the date text and the message,
 * the marker file the date text alone. Writing and deleting both begin with the alert file and
 * stop when it fails, so the marker changes only after the alert file has.
 */
#include "core/model/alert/ServiceAlert.h"

#include "core/records/FileOps.h"
#include "core/records/RecordWriter.h"
#include "core/records/Value.h"

#include <array>
#include <vector>

namespace moltrax {

std::filesystem::path alertFilePath(const std::filesystem::path &moltraxFolder)
{
    return moltraxFolder / alertFileName;
}

std::filesystem::path alertMarkerPath(const std::filesystem::path &moltraxFolder)
{
    return moltraxFolder / alertMarkerFileName;
}

std::string serviceAlertText(const ServiceAlert &alert)
{
    return "Service Alert ! : " + alert.dateText + " " + alert.message;
}

std::expected<void, FileError> writeServiceAlert(const std::filesystem::path &moltraxFolder, const ServiceAlert &alert)
{
    const std::vector<std::vector<Value>> alertLines = {{Value::text(alert.dateText), Value::text(alert.message)}};
    if (auto written = replaceFile(alertFilePath(moltraxFolder), alertLines); !written)
        return written;
    const std::vector<std::vector<Value>> markerLines = {{Value::text(alert.dateText)}};
    // A failure here is returned although the alert file already holds the new alert; nothing is
    // rolled back.
    return replaceFile(alertMarkerPath(moltraxFolder), markerLines);
}

ServiceAlert readServiceAlert(RecordReader &reader)
{
    // The same two targets serve every line, so a line cut short keeps the field of the line before it.
    std::array<Value, 2> fields;
    // A line that fills fewer than two targets ends the loop, even when more lines follow it.
    while (!reader.atEnd())
        if (reader.readFields(fields) < fields.size())
            break;
    return {displayText(fields[0]), displayText(fields[1])};
}

std::expected<ServiceAlert, FileError> readServiceAlert(const std::filesystem::path &moltraxFolder)
{
    auto reader = RecordReader::open(alertFilePath(moltraxFolder));
    if (!reader)
        return std::unexpected(reader.error());
    return readServiceAlert(*reader);
}

std::expected<AlertDeletion, FileError> deleteServiceAlert(const std::filesystem::path &moltraxFolder)
{
    // With no lines to write, the file holds no record and reads back as a blank alert.
    if (auto emptied = replaceFile(alertFilePath(moltraxFolder), {}); !emptied)
        return std::unexpected(emptied.error());
    const auto marker = alertMarkerPath(moltraxFolder);
    // A missing marker is an ordinary outcome with its own result, so it is told apart before
    // deleteFile could report an error.
    if (!fileExists(marker))
        return AlertDeletion::NoMarker;
    if (auto deleted = deleteFile(marker); !deleted)
        return std::unexpected(deleted.error());
    return AlertDeletion::MarkerDeleted;
}

} // namespace moltrax
