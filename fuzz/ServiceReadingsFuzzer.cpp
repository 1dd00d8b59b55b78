// Any bytes at all, read as what a user typed into the service manager's date and odometer boxes and into the
// alert's date, and as an alert file. Nothing may crash or hang; every date is a real one from the year 1 to 9999,
// every odometer reading a finite number below the limit; what the history's CSV writes for a service reads back
// as the same date and reading; and the alert check on a folder holding the bytes agrees with reading its date.
#include "FuzzCheck.h"
#include "PrivateFolder.h"

#include "core/model/alert/AlertCheck.h"
#include "core/model/alert/AlertDate.h"
#include "core/model/alert/ServiceAlert.h"
#include "core/model/history/ServiceHistory.h"
#include "core/records/Csv.h"
#include "core/records/PrintableText.h"
#include "core/records/RecordReader.h"
#include "core/records/TextEncoding.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace moltrax;
using std::chrono::year_month_day;

bool isRealDate(year_month_day date)
{
    const int year = static_cast<int>(date.year());
    return date.ok() && year >= 1 && year <= 9999;
}

year_month_day nextDay(year_month_day date)
{
    return std::chrono::sys_days(date) + std::chrono::days(1);
}

// The rows of a CSV file as RFC 4180 has them: a quote only around a whole field, every row ended by CR LF, and no
// quote, CR or LF in a field that is not quoted. nullopt for anything else.
std::optional<std::vector<std::vector<std::string>>> parseCsv(std::string_view csv)
{
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;    // inside a quoted field
    bool wasQuoted = false; // the field's closing quote was read
    for (std::size_t i = 0; i < csv.size(); ++i) {
        const char c = csv[i];
        if (quoted) {
            if (c != '"') {
                field.push_back(c);
            } else if (i + 1 < csv.size() && csv[i + 1] == '"') {
                field.push_back('"');
                ++i;
            } else {
                quoted = false;
                wasQuoted = true;
            }
        } else if (c == ',' || (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n')) {
            row.push_back(std::move(field));
            field.clear();
            wasQuoted = false;
            if (c == '\r') {
                rows.push_back(std::move(row));
                row.clear();
                ++i;
            }
        } else if (wasQuoted || c == '\r' || c == '\n' || (c == '"' && !field.empty())) {
            return std::nullopt;
        } else if (c == '"') {
            quoted = true;
        } else {
            field.push_back(c);
        }
    }
    if (quoted || !row.empty() || !field.empty() || wasQuoted)
        return std::nullopt;
    return rows;
}

// The column of the CSV's header row with that name.
std::size_t column(const std::vector<std::string> &header, std::string_view name)
{
    for (std::size_t i = 0; i < header.size(); ++i)
        if (header[i] == name)
            return i;
    wrong("the history CSV lacks a column");
}

// A service whose date and odometer boxes hold the text, in a file of the raw bytes' name.
void checkServiceReadings(const std::string &raw, const std::string &typed)
{
    const auto date = readServiceDate(typed);
    if (date && (!isRealDate(*date) || readServiceDate(isoDate(*date)) != date))
        wrong("a service date is no real date, or its ISO form reads as another");
    const auto odometer = readOdometer(typed);
    if (odometer && !(*odometer >= 0 && *odometer < odometerLimit))
        wrong("an odometer reading is out of range");

    ServiceRecord record;
    record.vin = "1HD1";
    record.date = typed;
    record.odometer = typed;
    ServiceRecord first = record;
    first.odometer = "0";
    const ServiceHistory history = buildServiceHistory({{raw, record}, {"first.mrs", first}});
    if (history.motorcycles.size() != 1 || history.motorcycles[0].services.size() != 2)
        wrong("two services of one VIN are not one motorcycle");
    const auto &summary = history.motorcycles[0].summary;
    if (summary.mileageCovered != odometer)
        wrong("the mileage covered from 0 is not the reading");

    const std::string csv = serviceHistoryCsv(history);
    if (!isValidUtf8(csv))
        wrong("the history CSV is not valid UTF-8");
    const auto rows = parseCsv(csv);
    if (!rows || rows->size() != 3)
        wrong("the history CSV does not read back as a header and two rows");
    const auto &header = rows->front();
    for (const auto &row : *rows)
        if (row.size() != header.size())
            wrong("a row of the history CSV has another number of fields than its header");
    const std::size_t dateColumn = column(header, "Date"), typedColumn = column(header, "Date as typed"),
                      odometerColumn = column(header, "Odometer"), fileColumn = column(header, "File");
    for (std::size_t i = 1; i < rows->size(); ++i) {
        const auto &row = (*rows)[i];
        if (row[fileColumn] == "first.mrs")
            continue;
        // Text that would start a spreadsheet formula is written with a leading quote, and nothing else changes.
        if (row[fileColumn] != spreadsheetText(printableName(raw)))
            wrong("the history CSV changed a file name");
        // The quote put before a formula's first character, taken off again: text typed with a quote of its own
        // keeps it.
        const auto asTyped = [&typed](const std::string &field) {
            const bool quoted =
                !typed.starts_with('\'') && field.starts_with('\'') && spreadsheetText(field.substr(1)) == field;
            return quoted ? field.substr(1) : field;
        };
        if (row[dateColumn] != (date ? isoDate(*date) : std::string()) || readServiceDate(row[dateColumn]) != date)
            wrong("the history CSV's date reads back as another date");
        if (readServiceDate(asTyped(row[typedColumn])) != date ||
            readOdometer(asTyped(row[odometerColumn])) != odometer)
            wrong("what the history CSV shows as typed reads back as another date or reading");
    }
}

void checkAlertDate(const std::string &typed)
{
    const auto date = readAlertDate(typed);
    if (!date)
        return;
    if (!isRealDate(*date))
        wrong("an alert date is no real date");
    char written[16];
    std::snprintf(written, sizeof written, "%02u/%02u/%04d", static_cast<unsigned>(date->month()),
                  static_cast<unsigned>(date->day()), static_cast<int>(date->year()));
    if (readAlertDate(written) != date)
        wrong("an alert date written as the alert window writes it reads as another");
    if (!isAlertDue(typed, *date) || isAlertDue(typed, nextDay(*date)))
        wrong("an alert is not due on its date alone");
}

// The alert check reads the file its own way, on a buffer of its own; it must see what the alert window reads.
void checkAlertFile(const std::string &bytes)
{
    static const PrivateFolder folder;
    std::ofstream(alertFilePath(folder.path), std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    auto reader = RecordReader::fromBytes(bytes);
    const ServiceAlert stored = readServiceAlert(reader);
    const auto date = readAlertDate(stored.dateText);
    const year_month_day day =
        date.value_or(year_month_day{std::chrono::year(2013), std::chrono::March, std::chrono::day(15)});
    const bool fits = bytes.size() <= largestAlertFileBytes;
    const std::optional<ServiceAlert> expected = date && fits ? std::optional(stored) : std::nullopt;
    if (dueServiceAlert(folder.path, day) != expected)
        wrong("the alert check and the alert's date disagree");
    if (dueServiceAlert(folder.path, nextDay(day)))
        wrong("the alert check finds an alert due on another day");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    // The boxes' texts as a file read gives them: always valid UTF-8.
    const std::string typed = decodeTextLines(bytes);
    checkServiceReadings(bytes, typed);
    checkAlertDate(typed);
    checkAlertFile(bytes);
    return 0;
}
