#pragma once

#include "core/records/FileError.h"
#include "core/records/RecordReader.h"

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace moltrax {

// The one stored service alert. Both texts are kept exactly as typed; the message may hold line breaks (CR LF).
struct ServiceAlert {
    std::string dateText; // month, day and year boxes joined by "/", as they stood
    std::string message;

    // What the alert window shows at load: an alert when both are filled, "no alerts" when both are empty, and
    // nothing new when only one is.
    bool isSet() const { return !dateText.empty() && !message.empty(); }
    bool isBlank() const { return dateText.empty() && message.empty(); }

    bool operator==(const ServiceAlert &) const = default;
};

// Both files live in the Moltrax folder, which the caller passes in.
inline constexpr std::string_view alertFileName = "nextservice.pjm";
inline constexpr std::string_view alertMarkerFileName = "nextservice.pjt";

std::filesystem::path alertFilePath(const std::filesystem::path &moltraxFolder);
std::filesystem::path alertMarkerPath(const std::filesystem::path &moltraxFolder);

// "Service Alert ! : 03/15/2013 Change oil", the text every alert box shows.
std::string serviceAlertText(const ServiceAlert &alert);

// Stores an alert: replaces the alert file with one record line (date text, message), then the marker file with
// one record line (date text). When the alert file cannot be written, the marker is left as it was, so it never
// claims an alert that was not stored; each file that fails keeps its old content whole.
std::expected<void, FileError> writeServiceAlert(const std::filesystem::path &moltraxFolder, const ServiceAlert &alert);

// Goes through every record line, two fields each, and gives the fields of the last one; no record line gives
// two empty texts. A last line cut short after its date keeps the message of the line before it.
ServiceAlert readServiceAlert(RecordReader &reader);
// The same from the alert file; a missing or unreadable file is an error.
std::expected<ServiceAlert, FileError> readServiceAlert(const std::filesystem::path &moltraxFolder);

enum class AlertDeletion {
    MarkerDeleted, // an alert set through the alert window was deleted: the window confirms it
    NoMarker,      // the alert file was only emptied: the window says nothing
};

// The alert window's Delete: empties the alert file (creating it empty when missing), then deletes the marker
// file when it exists. When the alert file cannot be emptied, the marker is left in place, since the alert is
// still set; the error names whichever file failed.
std::expected<AlertDeletion, FileError> deleteServiceAlert(const std::filesystem::path &moltraxFolder);

} // namespace moltrax
