#pragma once

#include "core/model/alert/ServiceAlert.h"
#include "core/model/history/ServiceHistoryGrouping.h"
#include "core/model/service/ServiceFile.h"
#include "core/records/Value.h"

#include <concepts>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Records that more than one test file writes, reads or compares, each in one place.
namespace moltrax {

// A text as a record file holds it in a quoted field (a text with no quote in it). Built by appending: GCC 12 at
// -O3 warns, wrongly, of overlapping copies in "\"" + text + "\"".
inline std::string quotedField(std::string_view text)
{
    std::string field;
    field.reserve(text.size() + 2);
    field += '"';
    field += text;
    field += '"';
    return field;
}

// A path, as the picture lists and project files hold one.
template <class Path>
requires std::same_as<Path, std::filesystem::path> std::string quotedField(const Path &path)
{
    return quotedField(std::string_view(path.native()));
}

// A project file's record line in its short form: five texts, a field with no value and a moment of writing.
inline const std::string sampleProjectLine = "\"2012\",\"Make\",\"Model\",\"N/A\",\"N/A\",,#2012-08-11 14:03:27#\r\n";
// The values that line reads as.
inline std::vector<Value> sampleProjectValues()
{
    return {Value::text("2012"),
            Value::text("Make"),
            Value::text("Model"),
            Value::text("N/A"),
            Value::text("N/A"),
            Value(),
            Value::dateTime({2012, 8, 11, 14, 3, 27})};
}

// The stored alert that most alert tests set, and its record line in the alert file.
inline const ServiceAlert changeOil{"03/15/2013", "Change oil"};
inline const std::string changeOilLine = "\"03/15/2013\",\"Change oil\"\r\n";

// The gas report of the boxes 65000, 65100 and 10.38 saved on 11 August 2012, before and after Calculate.
inline const std::string gasReportHeadLines =
    "\"                        Average Miles Per Gallon Report\",\" 8/11/2012\"\r\n"
    "\"              \"\r\n";
inline const std::string gasReportBoxLines = "\"65000\"\r\n\"65100\"\r\n\"10.38\"\r\n";
inline const std::string calculatedGasReport =
    gasReportHeadLines +
    "\"The calculated average miles per gallon of gas for \",\"100\",\" miles is\"\r\n\"9\",\"mpg\"\r\n" +
    gasReportBoxLines;
inline const std::string uncalculatedGasReport =
    gasReportHeadLines + "\"The calculated average miles per gallon of gas for \",,\" miles is\"\r\n,\"mpg\"\r\n" +
    gasReportBoxLines;

// A service whose motorcycle is named by these boxes, everything else left empty.
inline ServiceRecord serviceFor(const char *vin, const char *year, const char *make, const char *model)
{
    ServiceRecord r;
    r.vin = vin;
    r.year = year;
    r.make = make;
    r.model = model;
    return r;
}

// A visit of one and the same motorcycle, on the date and at the odometer reading typed.
inline ServiceRecord roadKingVisit(const char *date, const char *odometer)
{
    ServiceRecord r = serviceFor("1HD1", "2004", "Harley-Davidson", "Road King");
    r.date = date;
    r.odometer = odometer;
    return r;
}

// The Road King the windows' tests keep, by its whole VIN, serviced on the date and at the odometer reading typed.
inline ServiceRecord roadKingService(const char *date = "", const char *odometer = "")
{
    ServiceRecord r = serviceFor("1HD1FRW", "2004", "Harley-Davidson", "Road King");
    r.date = date;
    r.odometer = odometer;
    return r;
}

// The file names of a motorcycle's services, in the history's order.
inline std::vector<std::string> serviceFileNames(const MotorcycleHistory &history)
{
    std::vector<std::string> names;
    for (const HistoryService &s : history.services)
        names.push_back(s.fileName);
    return names;
}

} // namespace moltrax
