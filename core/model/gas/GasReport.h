#pragma once

#include "core/model/gas/GasCalculation.h"
#include "core/records/FileError.h"
#include "core/records/Value.h"

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moltrax {

// The fixed texts of the gas report file, by field number.
inline constexpr std::string_view gasReportTitle = "                        Average Miles Per Gallon Report"; // 1
inline constexpr std::string_view gasReportSpacer = "              ";                                         // 3
inline constexpr std::string_view gasReportLead = "The calculated average miles per gallon of gas for ";      // 4
inline constexpr std::string_view gasReportMilesIs = " miles is";                                             // 6
inline constexpr std::string_view gasReportUnit = "mpg";                                                      // 8

// What Save Report writes.
struct GasReport {
    std::string date; // today's date in the user's short date form ("8/11/2012"); written after one space
    // The last Calculate since the program started, not the boxes as they are now; nullopt writes fields 5 and 7
    // with no value.
    std::optional<GasCalculation> calculation;
    // The three boxes' texts, as typed.
    std::string firstOdometer;
    std::string secondOdometer;
    std::string gallons;
};

// The seven record lines of eleven fields: title and date; spacer; lead, distance, " miles is"; mileage, "mpg";
// then one box a line.
std::vector<std::vector<Value>> gasReportLines(const GasReport &report);
// Replaces the file under exactly that name (no extension is added), or leaves it as it was and says why.
std::expected<void, FileError> writeGasReport(const std::filesystem::path &name, const GasReport &report);

// The eleven fields as Open File reads them, each as its displayed text. A fresh value holds the fixed texts of
// fields 1, 3, 4 and 8, as the window sets them at load, and empty texts elsewhere.
struct GasReportFields {
    std::string title{gasReportTitle};   // 1
    std::string date;                    // 2, with its leading space
    std::string spacer{gasReportSpacer}; // 3
    std::string lead{gasReportLead};     // 4
    std::string distance;                // 5
    std::string milesIs;                 // 6
    std::string mileage;                 // 7
    std::string unit{gasReportUnit};     // 8
    std::string firstOdometer;           // 9
    std::string secondOdometer;          // 10
    std::string gallons;                 // 11

    bool operator==(const GasReportFields &) const = default;
};

// Reads groups of eleven fields, across line ends, to the end of the file and gives the last group read. A group
// cut short keeps, from where it stops, the fields of the group before it, or the fresh values when it was the
// first. A missing or unreadable file is an error; the window then draws the fresh values.
std::expected<GasReportFields, FileError> readGasReport(const std::filesystem::path &name);

} // namespace moltrax
