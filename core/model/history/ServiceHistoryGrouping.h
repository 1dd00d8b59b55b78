#pragma once

#include "core/model/service/ServiceFile.h"
#include "core/model/service/ServiceWork.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moltrax {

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
std::string motorcycleKey(std::string_view vin, std::string_view year, std::string_view make, std::string_view model);

// Groups the services into motorcycles and orders each history.
ServiceHistory buildServiceHistory(std::vector<NamedService> services, std::vector<UnreadServiceFile> unread = {});

// The history of the motorcycle with that VIN (compared as motorcycleKey does), the unread files kept; nullopt
// when no motorcycle has it.
std::optional<ServiceHistory> historyForVin(const ServiceHistory &history, std::string_view vin);
// The history of one of its motorcycles, the unread files kept.
ServiceHistory historyOf(const ServiceHistory &history, std::size_t motorcycle);

} // namespace moltrax
