#pragma once

#include "core/model/costs/ServiceCosts.h"
#include "core/model/invoice/InvoiceWords.h"
#include "core/model/service/ServiceWork.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moltrax {

// An exact decimal as the invoice wrote it: 12.50 is {1250, 2}, a quantity of 3 is {3, 0}. Amounts never pass
// through a double, so what is read is what is written back.
struct InvoiceDecimal {
    std::int64_t units = 0;
    int decimals = 0; // 0 to 6

    bool operator==(const InvoiceDecimal &) const = default;
};

// "12.50", "-3", "0.5": every decimal it has, "." as the mark.
std::string decimalText(const InvoiceDecimal &number);
// The same number in `digits` decimals (more or fewer, rounding half away from zero).
InvoiceDecimal withDecimals(const InvoiceDecimal &number, int digits);

// Below this a field is left for the rider, as a failed check is.
inline constexpr int doubtfulConfidence = 60;

// A field as read: its value, how sure the reading was, and where on which page its words stand.
template <typename Value> struct ReadField {
    Value value{};
    int confidence = 0; // 0 to 100: the least sure of its words, lowered by a check it only half passed
    WordBox box;        // the words it came from, in the pixels of `page`
    int page = 0;
    bool doubtful = false; // low confidence or a failed check: the rider decides
    std::string doubt;     // why, in a sentence the review shows: "The VIN's check digit does not match."

    bool operator==(const ReadField &) const = default;
};

struct InvoiceLine {
    std::string description;
    std::optional<InvoiceDecimal> quantity;        // none where the line gives none
    InvoiceDecimal amount;                         // the line's total, not its unit price
    ServiceCostKind kind = ServiceCostKind::Other; // Parts, Labour or Other; tax is a field of its own
    WordBox box;
    int page = 0;
    int confidence = 0;

    bool operator==(const InvoiceLine &) const = default;
};

// What the rules found on an invoice; a field not found is empty.
struct InvoiceFields {
    std::optional<ReadField<std::string>> shop;
    std::optional<ReadField<std::string>> address; // its lines joined by ", "
    std::optional<ReadField<std::string>> phone;   // as printed, "(555) 123-4567"
    std::optional<ReadField<std::string>> fax;
    std::optional<ReadField<std::chrono::year_month_day>> date;
    std::optional<ReadField<std::string>> vin; // 17 capitals and digits, misreadings undone
    std::optional<ReadField<std::string>> plate;
    std::optional<ReadField<std::string>> year; // "2019"
    std::optional<ReadField<std::string>> make;
    std::optional<ReadField<std::string>> model;
    std::optional<ReadField<std::int64_t>> odometer;    // the reading when the bike came in
    std::optional<ReadField<std::int64_t>> odometerOut; // when it left, where the invoice gives both
    std::vector<ServiceWork> jobs;                      // in the service manager's order, each once
    std::vector<InvoiceLine> lines;                     // in the invoice's order
    std::optional<ReadField<InvoiceDecimal>> subtotal;
    std::optional<ReadField<InvoiceDecimal>> tax;
    std::optional<ReadField<InvoiceDecimal>> total;

    bool operator==(const InvoiceFields &) const = default;
};

// The order of day and month in a date such as 03/04/2026 where nothing else decides it.
enum class DayOrder { MonthFirst, DayFirst };

// A motorcycle Moltrax already has records of; any part may be blank.
struct KnownMotorcycle {
    std::string year;
    std::string make;
    std::string model;
    std::string vin;
    std::string plate;
    std::optional<std::chrono::year_month_day> firstRecord; // the earliest service or fill-up
    std::optional<std::int64_t> lastOdometer;               // the highest reading recorded

    bool operator==(const KnownMotorcycle &) const = default;
};

// What the rules check the words against.
struct InvoiceContext {
    std::chrono::year_month_day today{};
    DayOrder dayOrder = DayOrder::MonthFirst;
    std::vector<KnownMotorcycle> motorcycles;
};

// The fields of an invoice from the words read off it. Never fails: what is not found stays empty, and what fails a
// check is kept, marked doubtful.
InvoiceFields readInvoiceFields(const InvoiceWords &words, const InvoiceContext &context);

// Which field a box drawn on the invoice is meant to read.
enum class InvoiceFieldKind {
    Shop,
    Address,
    Phone,
    Fax,
    Date,
    Vin,
    Plate,
    Year,
    Make,
    Model,
    Odometer,
    Subtotal,
    Tax,
    Total
};

// The one field `kind` from the words read inside a box the rider drew: the words are taken to be that field (no
// label needed), with the same checks as a whole invoice's. Every other field stays empty.
InvoiceFields readOneField(InvoiceFieldKind kind, const std::vector<InvoiceWord> &words, int page,
                           const InvoiceContext &context);

// "oil change", "air filter", "spark plugs", "transmission", "regular service": the job as the JSON writes it.
std::string_view jobSymbol(ServiceWork work);

// The fields as one JSON object on one line, with the keys shop, address, phone, fax, date, vin, plate, year, make,
// model, odometer, jobs, lines, tax, total in that order. A field found is {"value": ..., "confidence": 0-100,
// "box": [x, y, w, h]}: the date in ISO 8601, the odometer a number, tax and total decimal strings ("12.50"); a
// field not found is null. jobs is a list of jobSymbol texts; lines a list of {"description", "quantity" (a
// decimal string or null), "amount" (a decimal string), "kind" ("parts", "labour" or "other")}.
std::string invoiceFieldsJson(const InvoiceFields &fields);

} // namespace moltrax
