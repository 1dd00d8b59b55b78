#pragma once

#include "core/model/ServiceAlert.h"
#include "core/model/ServiceFile.h"
#include "core/model/ServiceHistoryGrouping.h"
#include "core/records/Value.h"

#include <string>
#include <vector>

// Records that more than one test file writes, reads or compares, each in one place.
namespace moltrax {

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

// The file names of a motorcycle's services, in the history's order.
inline std::vector<std::string> serviceFileNames(const MotorcycleHistory &history)
{
    std::vector<std::string> names;
    for (const HistoryService &s : history.services)
        names.push_back(s.fileName);
    return names;
}

} // namespace moltrax
