/*
 * Builds the whole CSV text in one string that the helpers append to in place. serviceHistoryCsv
 * writes the header, then walks the motorcycles and their services in the order given, without
 * sorting; appendCsvRow places commas and line ends, and appendCsvField decides on quoting.
 */
#include "core/model/ServiceHistoryCsv.h"

#include "core/model/ServiceDate.h"
#include "core/model/ServiceWork.h"
#include "core/records/PrintableText.h"
#include "core/records/TextEncoding.h"

#include <initializer_list>

namespace moltrax {

namespace {

void appendCsvField(std::string &out, std::string_view typed)
{
    // Texts read from service files are UTF-8 already; one handed in from elsewhere must not spoil the file.
    const std::string valid = toValidUtf8(typed);
    const std::string_view field = valid;
    // Only a comma, quote, CR or LF calls for quoting; an empty field adds nothing, so its two
    // commas stand side by side.
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        // A quote inside the field is doubled: 5" pipe, new becomes "5"" pipe, new".
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void appendCsvRow(std::string &out, std::initializer_list<std::string_view> fields)
{
    // A flag rather than a look at `out`, which already holds the earlier rows.
    bool first = true;
    for (const std::string_view field : fields) {
        if (!first)
            out += ',';
        first = false;
        appendCsvField(out, field);
    }
    out += "\r\n";
}

} // namespace

std::string serviceHistoryCsv(const ServiceHistory &history)
{
    std::string out;
    // Columns are matched by position alone: these 20 titles must keep the order and number of the
    // values in the row below.
    appendCsvRow(out, {"Motorcycle",   "Year",
                       "Make",         "Model",
                       "VIN",          "Licence plate",
                       "Date",         "Date as typed",
                       "Odometer",     "Shop or dealership",
                       "Address",      "Phone",
                       "Fax",          "Oil change",
                       "Air filter",   "Spark plugs",
                       "Transmission", "Regular service",
                       "Notes",        "File"});
    const auto yesNo = [](const ServiceRecord &r, ServiceWork work) -> std::string_view {
        return didWork(r, work) ? "yes" : "no";
    };
    for (const MotorcycleHistory &bike : history.motorcycles) {
        const std::string name = bike.name();
        for (const HistoryService &s : bike.services) {
            const ServiceRecord &r = s.record;
            // Empty when the service has no date; the next column still carries the text as typed.
            // A named string, because the row takes only views and the characters must last
            // through the call.
            const std::string date = s.date ? isoDate(*s.date) : std::string();
            appendCsvRow(out, {name,
                               r.year,
                               r.make,
                               r.model,
                               r.vin,
                               r.licencePlate,
                               date,
                               r.date,
                               r.odometer,
                               r.dealership,
                               r.dealerAddress,
                               r.phone,
                               r.fax,
                               yesNo(r, ServiceWork::OilChange),
                               yesNo(r, ServiceWork::AirFilter),
                               yesNo(r, ServiceWork::SparkPlugs),
                               yesNo(r, ServiceWork::Transmission),
                               yesNo(r, ServiceWork::RegularService),
                               r.notes,
                               printableName(s.fileName)});
        }
    }
    return out;
}

} // namespace moltrax
