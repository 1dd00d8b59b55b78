#pragma once

#include "core/model/ServiceFile.h"
#include "core/records/FileError.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moltrax {

// The date box holds whatever the user typed, so it is read the ways people write dates: month/day/year with parts
// of 1 to 4 digits joined by "/", "-", "." or blanks ("3/7/2012", "03-07-12"); year first ("2012-03-07",
// "2012/3/7", with or without a time after it); or with an English month name ("March 7, 2012", "7 Mar 2012",
// "Tue, Mar 7th 2012", "07-Mar-2012"). A year of one or two digits is 2000 to 2029 or 1930 to 1999. Anything
// else, or a day the month does not have, is nullopt.
std::optional<std::chrono::year_month_day> readServiceDate(std::string_view typed);

// The odometer box as a number: digits with optional thousands commas and decimals, and optionally a unit after
// them ("12,345", "12345.6 mi", "8000 miles"). nullopt for anything else.
std::optional<double> readOdometer(std::string_view typed);

// The five jobs of the service manager, in the order of its window.
enum class ServiceWork { OilChange, AirFilter, SparkPlugs, Transmission, RegularService };
inline constexpr std::array<ServiceWork, 5> allServiceWork = {ServiceWork::OilChange, ServiceWork::AirFilter,
                                                              ServiceWork::SparkPlugs, ServiceWork::Transmission,
                                                              ServiceWork::RegularService};
std::string_view serviceWorkName(ServiceWork work); // "Oil change"
// Only a ticked box counts; a greyed or unreadable one does not.
bool didWork(const ServiceRecord &record, ServiceWork work);

// A service file by its name, as the folder gave it.
struct NamedService {
    std::string fileName;
    ServiceRecord record;
};

// One service in a history, with its date and odometer read from what was typed.
struct HistoryService {
    std::string fileName;
    ServiceRecord record;
    std::optional<std::chrono::year_month_day> date;
    std::optional<double> odometer;
};

struct HistorySummary {
    std::size_t services = 0;
    std::optional<std::chrono::year_month_day> firstDate;
    std::optional<std::chrono::year_month_day> lastDate;
    // Highest odometer reading less the lowest; nullopt with fewer than two readings.
    std::optional<double> mileageCovered;
    std::array<std::size_t, allServiceWork.size()> workCounts{}; // in the order of allServiceWork
};

struct MotorcycleHistory {
    // As most of its services spell them, blanks trimmed; between equals, as the latest dated one does.
    std::string year;
    std::string make;
    std::string model;
    std::string vin;
    std::string licencePlate;
    // Dated services by date, equal dates by odometer; then the services whose date cannot be read, by odometer.
    std::vector<HistoryService> services;
    HistorySummary summary;

    // "2004 Harley-Davidson Road King"; the VIN when those are empty.
    std::string name() const;
};

// A service file left out of the report, and why.
struct UnreadServiceFile {
    std::string fileName;
    std::string reason;

    bool operator==(const UnreadServiceFile &) const = default;
};

struct ServiceHistory {
    std::vector<MotorcycleHistory> motorcycles; // by name
    std::vector<UnreadServiceFile> unread;      // by file name
};

// What makes two services the same motorcycle: the VIN when there is one, else year, make and model together,
// compared without case and surrounding blanks.
std::string motorcycleKey(const ServiceRecord &record);

// Groups the services into motorcycles and orders each history.
ServiceHistory buildServiceHistory(std::vector<NamedService> services, std::vector<UnreadServiceFile> unread = {});

// Reads every service file (".mrs", in any case) of the folder. A file that cannot be read, holds a damaged
// record or no record at all goes into `unread` with its reason; it never stops the others. Only a folder that
// cannot be listed is an error.
std::expected<ServiceHistory, FileError> readServiceHistory(const std::filesystem::path &folder);

// The history of the motorcycle with that VIN (compared as motorcycleKey does), the unread files kept; nullopt
// when no motorcycle has it.
std::optional<ServiceHistory> historyForVin(const ServiceHistory &history, std::string_view vin);
// The history of one of its motorcycles, the unread files kept.
ServiceHistory historyOf(const ServiceHistory &history, std::size_t motorcycle);

// The services as CSV (RFC 4180) for spreadsheets: UTF-8, a header row, one row a service in report order,
// every row ended by CR LF.
std::string serviceHistoryCsv(const ServiceHistory &history);

// "2012-03-07"
std::string isoDate(std::chrono::year_month_day date);

} // namespace moltrax
