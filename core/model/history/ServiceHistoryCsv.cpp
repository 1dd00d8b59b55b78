/*
 * Turns a grouped service history into one CSV text: a header row, then a row for each service,
 * taken motorcycle by motorcycle in the order the history already has. The header names and the
 * row values are two separate lists matched by position alone, so a column added, moved or dropped
 * in one must change in the other too. The unread files of the history leave no trace in the text.
 */
#include "core/model/history/ServiceHistoryCsv.h"

#include "core/model/service/ServiceDate.h"
#include "core/model/service/ServiceWork.h"
#include "core/records/Csv.h"
#include "core/records/PrintableText.h"

namespace moltrax {

std::string serviceHistoryCsv(const ServiceHistory &history)
{
    std::string out;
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
    // Both answers are string literals, so the returned view stays valid while the row is built.
    const auto yesNo = [](const ServiceRecord &r, ServiceWork work) -> std::string_view {
        return didWork(r, work) ? "yes" : "no";
    };
    for (const MotorcycleHistory &bike : history.motorcycles) {
        // Built once a motorcycle from its own agreed spellings, so its rows share the same first
        // cell even where the typed year, make or model beside it differs.
        const std::string name = bike.name();
        for (const HistoryService &s : bike.services) {
            const ServiceRecord &r = s.record;
            // A date that could not be read leaves this cell empty; the next column still shows
            // what was typed.
            const std::string date = s.date ? isoDate(*s.date) : std::string();
            // Every field but the date read and the ticks is typed text, which a spreadsheet might run.
            const auto text = [](std::string_view typed) { return spreadsheetText(typed); };
            appendCsvRow(out, {text(name),
                               text(r.year),
                               text(r.make),
                               text(r.model),
                               text(r.vin),
                               text(r.licencePlate),
                               date,
                               text(r.date),
                               text(r.odometer),
                               text(r.dealership),
                               text(r.dealerAddress),
                               text(r.phone),
                               text(r.fax),
                               yesNo(r, ServiceWork::OilChange),
                               yesNo(r, ServiceWork::AirFilter),
                               yesNo(r, ServiceWork::SparkPlugs),
                               yesNo(r, ServiceWork::Transmission),
                               yesNo(r, ServiceWork::RegularService),
                               text(r.notes),
                               text(printableName(s.fileName))});
        }
    }
    return out;
}

} // namespace moltrax
