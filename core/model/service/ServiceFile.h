#pragma once

#include "core/records/FileError.h"
#include "core/records/RecordReader.h"
#include "core/records/Value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moltrax {

// One service visit as the service manager keeps it, one field a member, in the order of the record line.
struct ServiceRecord {
    std::string dealerAddress; // may hold line breaks (CR LF)
    std::string year;
    std::string make;
    std::string model;
    std::string vin;
    std::string licencePlate;
    // Check-box states: 0 unticked, 1 ticked. nullopt when the stored field does not convert to a 16-bit whole
    // number, so that the check box keeps what it showed.
    std::optional<std::int16_t> oilChange = 0;
    std::optional<std::int16_t> airFilter = 0;
    std::optional<std::int16_t> sparkPlugs = 0;
    std::optional<std::int16_t> transmission = 0;
    std::optional<std::int16_t> regularService = 0;
    std::string odometer;
    std::string date;
    std::string fax;
    std::string phone;
    std::string dealership;
    std::string notes; // may hold line breaks (CR LF)

    bool operator==(const ServiceRecord &) const = default;
};

// Service files carry this extension, appended to whatever name the user typed.
inline constexpr std::string_view serviceFileExtension = ".mrs";

// Every service file the program writes holds seventeen fields a record line; the five ticks start at index 6.
inline constexpr std::size_t serviceFieldCount = 17;
inline constexpr std::size_t serviceFirstTickField = 6;

// Creates the file empty, or empties it: a new service file holds no record line until it is saved.
std::expected<void, FileError> createServiceFile(const std::filesystem::path &path);

// The seventeen fields of the record line, in file order.
std::vector<Value> serviceRecordValues(const ServiceRecord &record);

// Replaces the file with one record line of the seventeen fields; on failure the old file stays as it was.
std::expected<void, FileError> writeServiceFile(const std::filesystem::path &path, const ServiceRecord &record);

// Reads the file to its end, record line by record line, and gives the fields of the last line. A file without
// a record line gives empty texts and unticked boxes; a line cut short keeps the fields of the line before it
// from where it stops.
std::expected<ServiceRecord, FileError> readServiceFile(const std::filesystem::path &path);

// What reading a service file found before its fields become a ServiceRecord, so that one read serves both a
// check of the record and the record itself.
struct ServiceFields {
    // The last record line, a line cut short keeping the fields of the line before it from where it stops.
    std::array<Value, serviceFieldCount> fields;
    std::size_t total = 0;    // fields in the whole file
    std::size_t lastLine = 0; // fields the last record line gave
};

// Reads to the end, record line by record line, as readServiceFile does.
ServiceFields readServiceFields(RecordReader &reader);
// The record those fields hold, as readServiceFile gives it.
ServiceRecord serviceRecordFrom(const ServiceFields &read);

} // namespace moltrax
