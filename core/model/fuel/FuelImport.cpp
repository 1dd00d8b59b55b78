#include "core/model/fuel/FuelImport.h"

#include "core/model/common/AsciiText.h"
#include "core/model/common/CalendarDate.h"
#include "core/model/service/ServiceDate.h"
#include "core/records/Csv.h"
#include "core/records/PrintableText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>

namespace moltrax {

namespace {

enum Field : std::size_t {
    DateField,
    OdometerField,
    QuantityField,
    CostField,
    FullField,
    MissedField,
    NotesField,
    StationField,
    FieldCount
};

// What a quantity column holds, and whether a yes in a full column means full or partial.
enum Variant { Plain, Gallons, Litres, Partial };

struct ColumnName {
    std::string_view name; // as normalised() gives it
    Field field;
    Variant variant;
};

// In the order that decides between two columns that name the same thing.
constexpr ColumnName columnNames[] = {{"date", DateField, Plain},
                                      {"fuelupdate", DateField, Plain},
                                      {"odometer", OdometerField, Plain},
                                      {"mileage", OdometerField, Plain},
                                      {"gallons", QuantityField, Gallons},
                                      {"liters", QuantityField, Litres},
                                      {"litres", QuantityField, Litres},
                                      {"quantity", QuantityField, Plain},
                                      {"fuel", QuantityField, Plain},
                                      {"totalcost", CostField, Plain},
                                      {"cost", CostField, Plain},
                                      {"price", CostField, Plain},
                                      {"partialfuelup", FullField, Partial},
                                      {"isfilltofull", FullField, Plain},
                                      {"full", FullField, Plain},
                                      {"missedfuelup", MissedField, Plain},
                                      {"missed", MissedField, Plain},
                                      {"notes", NotesField, Plain},
                                      {"station", StationField, Plain}};

// "Total Cost", "total_cost" and "TOTAL COST ($)" all give "totalcost".
std::string normalised(std::string_view header)
{
    header = header.substr(0, header.find_first_of("(["));
    std::string result;
    for (const char c : header)
        if (!ascii::isBlank(c) && c != '_' && c != '-')
            result += ascii::lower(c);
    return result;
}

struct Columns {
    std::array<std::optional<std::size_t>, FieldCount> at;
    std::array<std::size_t, FieldCount> index; // as `at`, npos where there is no such column
    std::array<Variant, FieldCount> variant{};
    std::array<std::string, FieldCount> header; // as the file spells it, for messages
    std::size_t found = 0;
};

Columns findColumns(std::span<const std::string_view> header)
{
    std::vector<std::string> names;
    names.reserve(header.size());
    for (const std::string_view h : header)
        names.push_back(normalised(h));
    Columns columns;
    columns.index.fill(std::string_view::npos);
    for (const ColumnName &c : columnNames) {
        if (columns.at[c.field])
            continue;
        const auto it = std::ranges::find(names, c.name);
        if (it == names.end())
            continue;
        const auto index = static_cast<std::size_t>(it - names.begin());
        columns.at[c.field] = index;
        columns.index[c.field] = index;
        columns.variant[c.field] = c.variant;
        columns.header[c.field] = std::string(ascii::trimmed(header[index]));
        ++columns.found;
    }
    return columns;
}

// The separator under which the header names the most columns we know.
char separatorOf(std::string_view text)
{
    const std::string_view header = text.substr(0, text.find('\n'));
    const auto score = [&](char separator) {
        CsvScanner row(header, separator);
        if (!row.next())
            return std::pair<std::size_t, std::size_t>{0, 0};
        return std::pair{findColumns(row.fields()).found, row.fields().size()};
    };
    return score(';') > score(',') ? ';' : ',';
}

// Blanks and the currency signs that some trackers write into their cost columns.
std::string_view stripped(std::string_view text)
{
    if (!text.empty() && ascii::isDigit(text.front()) && ascii::isDigit(text.back()))
        return text;
    static constexpr std::string_view edges[] = {" ", "\t", "\r", "\n", "\xC2\xA0", "$", "\xE2\x82\xAC", "\xC2\xA3"};
    for (bool changed = true; changed;) {
        changed = false;
        for (const std::string_view edge : edges) {
            while (text.starts_with(edge)) {
                text.remove_prefix(edge.size());
                changed = true;
            }
            while (text.ends_with(edge)) {
                text.remove_suffix(edge.size());
                changed = true;
            }
        }
    }
    return text;
}

// One pass over a number field, stripped: the decimal mark it shows, and its value where it has the usual form of
// digits with at most one mark and a sign before them.
struct NumberShape {
    std::string_view text; // stripped
    std::size_t commas = 0, points = 0, firstMark = 0;
    char lastMark = 0;
    bool plain = true;                   // only digits, a sign first and marks
    std::size_t whole = 0, fraction = 0; // digits before and after the mark
    std::uint64_t digits = 0;

    explicit NumberShape(std::string_view field) : text(stripped(field))
    {
        std::size_t count = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (const auto digit = static_cast<unsigned char>(c - '0'); digit < 10) {
                digits = digits * 10 + digit;
                ++count;
            } else if (c == ',' || c == '.') {
                if (commas + points == 0)
                    firstMark = i;
                ++(c == ',' ? commas : points);
                lastMark = c;
            } else if (i != 0 || (c != '-' && c != '+')) {
                plain = false;
            }
        }
        // In the usual form every byte after the one mark is a digit.
        fraction = plain && commas + points == 1 ? text.size() - firstMark - 1 : 0;
        whole = count - fraction;
    }

    // Which decimal mark the number shows, if it shows one: the later of "." and "," when it has both, a mark that
    // appears more than once is a thousands separator, and one mark followed by three digits could be either.
    std::optional<char> markShown() const
    {
        if (commas > 0 && points > 0)
            return lastMark;
        if (commas > 1)
            return '.';
        if (points > 1)
            return ',';
        if (commas + points == 0 || text.size() - firstMark - 1 == 3)
            return std::nullopt;
        return text[firstMark];
    }

    // Into `value` as readNumber reads it; false where it takes readNumber to tell.
    bool quickly(char mark, double &value) const
    {
        if (!plain || commas + points > 1 || whole == 0 || whole + fraction > 15)
            return false;
        // Up to 15 digits and 3 after the mark: both the digits and the power of ten are exact doubles, and a
        // division of two rounds correctly, as from_chars does.
        static constexpr double powers[] = {1, 10, 100, 1000};
        if (commas + points == 0 || (lastMark != mark && whole <= 3 && fraction == 3)) // 12 or 1,234 by points
            value = static_cast<double>(digits);
        else if (lastMark == mark && fraction > 0 && fraction < std::size(powers))
            value = static_cast<double>(digits) / powers[fraction];
        else
            return false;
        if (text.front() == '-')
            value = -value;
        return true;
    }
};

// A number written with `mark` as its decimal mark and, between groups of three digits, the other mark, a blank
// or an apostrophe.
std::optional<double> readNumber(std::string_view field, char mark)
{
    field = stripped(field);
    // What from_chars reads: the digits, a "-" and a "." for the mark.
    char small[40];
    std::string large;
    char *number = small;
    if (field.size() > sizeof small) {
        large.resize(field.size());
        number = large.data();
    }
    std::size_t size = 0;
    std::uint64_t mantissa = 0;     // of every digit, while they fit a double exactly
    std::size_t wholeDigits = 0;    // before the mark
    std::size_t fractionDigits = 0; // after it
    std::size_t digits = 0;         // in the current group
    bool grouped = false;           // a thousands separator seen
    bool fraction = false;
    const auto groupEnds = [&] { return !grouped || digits == 3; };
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (ascii::isDigit(c)) {
            number[size++] = c;
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            ++(fraction ? fractionDigits : wholeDigits);
            ++digits;
        } else if ((c == '-' || c == '+') && i == 0) {
            if (c == '-')
                number[size++] = c;
        } else if (c == mark && !fraction) {
            if (!groupEnds())
                return std::nullopt;
            number[size++] = '.';
            fraction = true;
            digits = 0;
        } else if (!fraction && (c == (mark == ',' ? '.' : ',') || c == ' ' || c == '\'' ||
                                 field.substr(i).starts_with("\xC2\xA0"))) {
            if (digits == 0 || (grouped && digits != 3) || (!grouped && digits > 3))
                return std::nullopt;
            grouped = true;
            digits = 0;
            if (c == '\xC2')
                ++i;
        } else {
            return std::nullopt;
        }
    }
    if (!fraction && !groupEnds())
        return std::nullopt;
    // Up to 15 digits with up to 22 after the mark: both the digits and the power of ten are exact doubles, and a
    // division of two rounds correctly, as from_chars does.
    static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (wholeDigits > 0 && (!fraction || fractionDigits > 0) && wholeDigits + fractionDigits <= 15 &&
        fractionDigits < std::size(powers)) {
        const double value = static_cast<double>(mantissa) / powers[fractionDigits];
        return number[0] == '-' ? -value : value;
    }
    if (size == 0)
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(number, number + size, value);
    if (error != std::errc() || end != number + size || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The parts of 3/7/2024, 03.07.2024 or 3-7-2024, a time after it allowed.
struct DayMonthDate {
    unsigned first = 0;
    unsigned second = 0;
    long year = 0;
    char separator = '/';
};

std::optional<DayMonthDate> dayMonthDate(std::string_view text)
{
    text = ascii::trimmed(text);
    DayMonthDate date;
    const char *p = text.data();
    const char *end = p + text.size();
    const auto part = [&](auto &value, std::size_t minDigits, std::size_t maxDigits) {
        std::size_t count = 0;
        value = 0;
        // Digits past the most a part may have are only counted: a long run of them must not overflow the value.
        for (; p != end && ascii::isDigit(*p); ++p, ++count)
            if (count < maxDigits)
                value = value * 10 + static_cast<std::remove_reference_t<decltype(value)>>(*p - '0');
        return count >= minDigits && count <= maxDigits;
    };
    if (!part(date.first, 1, 2) || p == end || (*p != '/' && *p != '.' && *p != '-'))
        return std::nullopt;
    date.separator = *p++;
    if (!part(date.second, 1, 2) || p == end || *p != date.separator)
        return std::nullopt;
    ++p;
    if (!part(date.year, 4, 4) || (p != end && *p != ' ' && *p != 'T'))
        return std::nullopt;
    return date;
}

std::string_view orderName(DateOrder order)
{
    return order == DateOrder::MonthFirst ? "month/day/year" : "day/month/year";
}

std::string inQuotes(std::string_view field)
{
    return "\"" + printableName(field) + "\"";
}

// Decides how day and month stand from every date of the file that does not say.
struct DateDecision {
    DateOrder order = DateOrder::MonthFirst;
    std::string notice;
};

// What the dates and numbers of a whole file show, for deciding how to read them.
struct Tally {
    std::size_t dayFirst = 0, monthFirst = 0, slashes = 0, others = 0; // of the dates that leave out which is which
    std::size_t commas = 0, points = 0;                                // of the numbers that show a decimal mark

    void date(const std::optional<DayMonthDate> &date)
    {
        if (!date)
            return;
        ++(date->separator == '/' ? slashes : others);
        if (date->first > 12 && date->second <= 12)
            ++dayFirst;
        if (date->second > 12 && date->first <= 12)
            ++monthFirst;
    }

    void number(const NumberShape &number)
    {
        if (const auto mark = number.markShown())
            ++(*mark == ',' ? commas : points);
    }
};

DateDecision decideDateOrder(const Tally &tally, std::optional<DateOrder> chosen)
{
    if (chosen)
        return {*chosen, {}};
    const std::size_t dayFirst = tally.dayFirst, monthFirst = tally.monthFirst;
    const std::size_t slashes = tally.slashes, others = tally.others;
    // By custom, 3/7/2024 is March 7 and 3.7.2024 is 3 July.
    const DateOrder custom = slashes >= others ? DateOrder::MonthFirst : DateOrder::DayFirst;
    if (dayFirst > 0 && monthFirst == 0)
        return {DateOrder::DayFirst, {}};
    if (monthFirst > 0 && dayFirst == 0)
        return {DateOrder::MonthFirst, {}};
    if (slashes + others == 0)
        return {custom, {}};
    if (dayFirst == 0)
        return {custom, "Nothing in this file tells its days from its months: its dates were read as " +
                            std::string(orderName(custom)) + "."};
    const DateOrder order = dayFirst > monthFirst   ? DateOrder::DayFirst
                            : monthFirst > dayFirst ? DateOrder::MonthFirst
                                                    : custom;
    return {order, "Some dates in this file put the day first and some the month: they were read as " +
                       std::string(orderName(order)) + ", and the dates that cannot be read so are listed."};
}

// The date into `date`, or the reason there is none; `parts` is what dayMonthDate made of the field.
std::optional<std::string> readDate(std::string_view field, const std::optional<DayMonthDate> &parts, DateOrder order,
                                    std::chrono::year_month_day &date)
{
    if (ascii::trimmed(field).empty())
        return "The row has no date.";
    if (parts) {
        const bool monthFirst = order == DateOrder::MonthFirst;
        if (isCalendarDate(parts->year, monthFirst ? parts->first : parts->second,
                           monthFirst ? parts->second : parts->first, date))
            return std::nullopt;
        if (calendarDate(parts->year, monthFirst ? parts->second : parts->first,
                         monthFirst ? parts->first : parts->second))
            return "The date " + inQuotes(field) + " is not a date when read as " + std::string(orderName(order)) +
                   ", as the rest of the file is.";
        return "The date " + inQuotes(field) + " is not a date.";
    }
    // Year first, or a month by name: both say which part is which.
    const std::string_view trimmed = ascii::trimmed(field);
    const bool yearFirst = trimmed.size() > 4 && std::all_of(trimmed.begin(), trimmed.begin() + 4, ascii::isDigit);
    if (yearFirst || std::ranges::any_of(trimmed, ascii::isLetter))
        if (const auto read = readServiceDate(trimmed)) {
            date = *read;
            return std::nullopt;
        }
    return "The date " + inQuotes(field) + " is not a date.";
}

std::optional<bool> readYesNo(std::string_view field)
{
    const std::string_view value = ascii::trimmed(field);
    if (value.size() == 1) {
        switch (ascii::lower(value.front())) {
        case '1':
        case 'y':
        case 't':
        case 'x':
            return true;
        case '0':
        case 'n':
        case 'f':
            return false;
        default:
            return std::nullopt;
        }
    }
    const auto is = [&](std::string_view word) {
        return std::ranges::equal(value, word, [](char a, char b) { return ascii::lower(a) == b; });
    };
    for (const std::string_view yes : {"1", "-1", "yes", "y", "true", "t", "x"})
        if (is(yes))
            return true;
    for (const std::string_view no : {"0", "no", "n", "false", "f"})
        if (is(no))
            return false;
    return std::nullopt;
}

class RowReader {
public:
    RowReader(const Columns &columns, const FuelImportOptions &options, char mark, DateOrder order)
        : columns(columns), options(options), mark(mark), order(order)
    {
    }

    using Fields = std::span<const std::string_view>;

    // The odometer, quantity and cost fields, as the tally saw them.
    using Numbers = std::array<NumberShape, 3>;

    // Into `f`, a FillUp as made by default; `dayMonth` is what dayMonthDate made of the date field.
    std::expected<void, std::string> read(Fields fields, const std::optional<DayMonthDate> &dayMonth,
                                          const Numbers &numbers, FillUp &f) const
    {
        f.distanceUnit = options.distance;
        f.volumeUnit = volumeUnit();
        f.source = options.source;
        // The helpers write into plain variables: a small optional returned by value and copied on stalls the row.
        if (auto problem = readDate(field(fields, DateField), dayMonth, order, f.date))
            return std::unexpected(std::move(*problem));
        if (auto problem = number(fields, numbers[0], OdometerField, "odometer reading", f.odometer, nullptr))
            return std::unexpected(std::move(*problem));
        if (auto problem = number(fields, numbers[1], QuantityField, "quantity", f.quantity, nullptr))
            return std::unexpected(std::move(*problem));
        double cost = 0;
        bool hasCost = false;
        if (auto problem = number(fields, numbers[2], CostField, "total cost", cost, &hasCost))
            return std::unexpected(std::move(*problem));
        if (hasCost)
            f.totalCost = cost;
        int full = -1; // not said
        if (auto problem = yesNo(fields, FullField, full))
            return std::unexpected(std::move(*problem));
        f.full = columns.variant[FullField] == Partial ? full != 1 : full != 0;
        int missed = -1;
        if (auto problem = yesNo(fields, MissedField, missed))
            return std::unexpected(std::move(*problem));
        f.missed = missed == 1;
        if (const std::string_view notes = field(fields, NotesField); !notes.empty())
            f.notes = notes;
        if (const std::string_view station = field(fields, StationField); !station.empty())
            f.station = station;
        if (auto fault = fillUpNumberFault(f))
            return std::unexpected(std::move(*fault));
        return {};
    }

    std::string_view field(Fields fields, Field f) const
    {
        const std::size_t at = columns.index[f];
        return at < fields.size() ? fields[at] : std::string_view();
    }

private:
    VolumeUnit volumeUnit() const
    {
        switch (columns.variant[QuantityField]) {
        case Gallons:
            return options.volume == VolumeUnit::Litres ? VolumeUnit::UsGallons : options.volume;
        case Litres:
            return VolumeUnit::Litres;
        default:
            return options.volume;
        }
    }

    // The field's number into `value`, or the reason it has none. An empty field is no number: an error where
    // `present` is null (the odometer and quantity must be there), else `present` is left false.
    std::optional<std::string> number(Fields fields, const NumberShape &shape, Field f, std::string_view what,
                                      double &value, bool *present) const
    {
        if (shape.text.empty()) {
            if (present != nullptr)
                return std::nullopt;
            return "The row has no " + std::string(what) + ".";
        }
        if (!shape.quickly(mark, value)) {
            const auto read = readNumber(shape.text, mark);
            if (!read)
                return "The " + std::string(what) + " " + inQuotes(field(fields, f)) + " is not a number.";
            value = *read;
        }
        if (present != nullptr)
            *present = true;
        return std::nullopt;
    }

    // 1 for yes, 0 for no, left alone when the field is empty; or the reason it is neither.
    std::optional<std::string> yesNo(Fields fields, Field f, int &value) const
    {
        const std::string_view text = field(fields, f);
        if (ascii::trimmed(text).empty())
            return std::nullopt;
        const auto read = readYesNo(text);
        if (!read)
            return "The " + columns.header[f] + " value " + inQuotes(text) + " is neither yes nor no.";
        value = *read ? 1 : 0;
        return std::nullopt;
    }

    const Columns &columns;
    const FuelImportOptions &options;
    char mark;
    DateOrder order;
};

char decideDecimalMark(const Tally &tally, char separator)
{
    if (tally.commas != tally.points)
        return tally.commas > tally.points ? ',' : '.';
    return separator == ';' ? ',' : '.';
}

// Same date, same reading to ten metres.
std::pair<long, long long> duplicateKey(const FillUp &f)
{
    return {std::chrono::sys_days(f.date).time_since_epoch().count(),
            std::llround(kilometres(f.odometer, f.distanceUnit) * 100)};
}

// Of the rows read (`rows`, from `lines` of the file), keeps the most whose readings never go down in date order
// and fit between the fill-ups already in the log around them, and returns their indices in date order; every
// other row is listed with the reason naming the reading it disagrees with.
std::vector<std::size_t> keepReadingsInOrder(std::span<const FillUp> rows, std::span<const std::size_t> lines,
                                             std::span<const std::size_t> candidates, std::span<const FillUp> existing,
                                             std::vector<FuelImportProblem> &problems)
{
    // Candidates by date; exports are mostly in order already.
    std::vector<std::size_t> order(candidates.begin(), candidates.end());
    const auto fillUpOf = [&](std::size_t row) -> const FillUp & { return rows[row]; };
    if (!std::ranges::is_sorted(order, fillUpBefore, fillUpOf))
        std::ranges::stable_sort(order, fillUpBefore, fillUpOf);
    const auto km = [&](std::size_t k) { return kilometres(rows[order[k]].odometer, rows[order[k]].distanceUnit); };
    const auto slot = [&](std::size_t k) {
        return std::ranges::upper_bound(existing, rows[order[k]], fillUpBefore) - existing.begin();
    };
    std::vector<bool> kept(order.size(), false);
    std::vector<std::optional<std::string>> refused; // made when a row is first refused
    std::vector<std::size_t> fits, tails, previous(order.size(), order.size());
    for (std::size_t i = 0; i < order.size();) {
        const auto at = slot(i);
        std::size_t j = i + 1;
        while (j < order.size() && slot(j) == at)
            ++j;
        const FillUp *before = at > 0 ? &existing[static_cast<std::size_t>(at - 1)] : nullptr;
        const FillUp *after =
            static_cast<std::size_t>(at) < existing.size() ? &existing[static_cast<std::size_t>(at)] : nullptr;
        // Readings that fit between the log's fill-ups around them.
        fits.clear();
        for (std::size_t k = i; k < j; ++k) {
            const FillUp &f = rows[order[k]];
            if ((!before || !odometerOrderFault(f, *before, true)) && (!after || !odometerOrderFault(f, *after, false)))
                fits.push_back(k);
        }
        // The longest run of them that never goes down, by patience sorting.
        tails.clear();
        for (const std::size_t k : fits) {
            // Readings mostly go up: then k only lengthens the run.
            if (!tails.empty() && km(tails.back()) <= km(k)) {
                previous[k] = tails.back();
                tails.push_back(k);
                continue;
            }
            const auto it = std::ranges::upper_bound(tails, km(k), {}, km);
            if (it != tails.begin())
                previous[k] = *(it - 1);
            if (it == tails.end())
                tails.push_back(k);
            else
                *it = k;
        }
        for (std::size_t k = tails.empty() ? order.size() : tails.back(); k < order.size(); k = previous[k])
            kept[k] = true;
        if (tails.size() == j - i) {
            i = j;
            continue;
        }
        if (refused.empty())
            refused.resize(order.size());
        // Every other row is out of order with the nearest reading kept on one side of it.
        const FillUp *last = before;
        for (std::size_t k = i; k < j; ++k) {
            if (kept[k])
                last = &rows[order[k]];
            else if (last)
                refused[k] = odometerOrderFault(rows[order[k]], *last, true);
        }
        const FillUp *next = after;
        for (std::size_t k = j; k-- > i;) {
            if (kept[k])
                next = &rows[order[k]];
            else if (!refused[k] && next)
                refused[k] = odometerOrderFault(rows[order[k]], *next, false);
        }
        i = j;
    }
    std::vector<std::size_t> result;
    result.reserve(order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (kept[k])
            result.push_back(order[k]);
        else
            problems.push_back({lines[order[k]], refused[k].value_or("The odometer reading is out of order.")});
    }
    return result;
}

// The rows (by index) that are neither in the log already nor the same as a row before them in the file.
std::vector<std::size_t> withoutDuplicates(std::span<const FillUp> rows, std::span<const FillUp> existing,
                                           std::size_t &duplicates)
{
    // Logs and most exports are in order already: then nothing is sorted and the two are walked side by side.
    std::vector<std::pair<long, long long>> logged;
    logged.reserve(existing.size());
    for (const FillUp &f : existing)
        logged.push_back(duplicateKey(f));
    if (!std::ranges::is_sorted(logged))
        std::ranges::sort(logged);
    std::vector<std::pair<std::pair<long, long long>, std::size_t>> keys;
    keys.reserve(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        keys.push_back({duplicateKey(rows[r]), r});
    const bool inOrder = std::ranges::is_sorted(keys);
    if (!inOrder)
        std::ranges::sort(keys);
    std::vector<std::size_t> unique;
    unique.reserve(rows.size());
    auto log = logged.begin();
    for (std::size_t k = 0; k < keys.size(); ++k) {
        while (log != logged.end() && *log < keys[k].first)
            ++log;
        if ((k > 0 && keys[k - 1].first == keys[k].first) || (log != logged.end() && *log == keys[k].first))
            ++duplicates;
        else
            unique.push_back(keys[k].second);
    }
    if (!inOrder)
        std::ranges::sort(unique);
    return unique;
}

} // namespace

FuelImportOptions importOptionsFor(const FuelUnits &units)
{
    return {units.distance, units.volume, std::nullopt, {}};
}

std::expected<FuelImportPreview, std::string> importFuelCsv(std::string_view text, std::span<const FillUp> existing,
                                                            const FuelImportOptions &options)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    FuelImportPreview preview;
    preview.separator = separatorOf(text);
    CsvScanner scanner(text, preview.separator);
    const auto quoteLeftOpen = [&] {
        const CsvError &error = *scanner.error();
        return std::unexpected("Line " + std::to_string(error.line) + ": " + error.reason + ".");
    };
    if (!scanner.next()) {
        if (scanner.error())
            return quoteLeftOpen();
        return std::unexpected(std::string("The file is empty."));
    }
    const Columns columns = findColumns(scanner.fields());
    const auto refuse = [&](const char *reason) -> std::unexpected<std::string> {
        // A quote left open anywhere is the first thing to say.
        while (scanner.next()) {
        }
        if (scanner.error())
            return quoteLeftOpen();
        return std::unexpected(std::string(reason));
    };
    if (!columns.at[DateField])
        return refuse("The file has no date column (date or fuelup_date).");
    if (!columns.at[OdometerField])
        return refuse("The file has no odometer column (odometer or mileage).");
    if (!columns.at[QuantityField])
        return refuse("The file has no quantity column (gallons, liters, litres, quantity or fuel).");

    // How to read numbers and dates is decided by the whole file, but the rows are read as they come, with the
    // file's custom and its first date as the guess. A wrong guess reads the rows again, a rare case.
    // Grown as fill-ups are found: room for one a line would take a hundred times an export of blank lines.
    std::vector<FillUp> read;
    std::vector<std::size_t> lines;
    const auto numbersOf = [&](std::span<const std::string_view> fields) {
        const auto at = [&](Field f) {
            return columns.index[f] < fields.size() ? fields[columns.index[f]] : std::string_view();
        };
        return RowReader::Numbers{NumberShape(at(OdometerField)), NumberShape(at(QuantityField)),
                                  NumberShape(at(CostField))};
    };
    const auto readRow = [&](const RowReader &reader, std::span<const std::string_view> fields,
                             const std::optional<DayMonthDate> &date, const RowReader::Numbers &numbers) {
        if (std::ranges::all_of(fields, [](std::string_view f) { return ascii::trimmed(f).empty(); }))
            return;
        FillUp &fillUp = read.emplace_back();
        auto result = reader.read(fields, date, numbers, fillUp);
        if (!result) {
            read.pop_back();
            preview.unreadable.push_back({scanner.line(), std::move(result.error())});
            return;
        }
        lines.push_back(scanner.line());
    };
    const std::size_t dateColumn = *columns.at[DateField];
    const auto dateOf = [&](std::span<const std::string_view> fields) {
        return dateColumn < fields.size() ? dayMonthDate(fields[dateColumn]) : std::nullopt;
    };
    const char guessedMark = preview.separator == ';' ? ',' : '.';
    std::optional<DateOrder> guessedOrder = options.dateOrder;
    bool orderUsed = false; // a date that leaves out which of day and month comes first was read
    std::optional<RowReader> reader;
    Tally tally;
    while (scanner.next()) {
        const auto fields = scanner.fields();
        const auto date = dateOf(fields);
        tally.date(date);
        const auto numbers = numbersOf(fields);
        for (const NumberShape &number : numbers)
            tally.number(number);
        const bool firstDate = date && !orderUsed;
        if (firstDate) {
            orderUsed = true;
            if (!guessedOrder)
                guessedOrder = date->separator == '/' ? DateOrder::MonthFirst : DateOrder::DayFirst;
        }
        if (!reader || firstDate)
            reader.emplace(columns, options, guessedMark, guessedOrder.value_or(DateOrder::MonthFirst));
        readRow(*reader, fields, date, numbers);
    }
    if (scanner.error())
        return quoteLeftOpen();

    preview.decimalMark = decideDecimalMark(tally, preview.separator);
    DateDecision dates = decideDateOrder(tally, options.dateOrder);
    preview.dateOrder = dates.order;
    preview.dateNotice = std::move(dates.notice);
    if (preview.decimalMark != guessedMark || (orderUsed && preview.dateOrder != *guessedOrder)) {
        read.clear();
        lines.clear();
        preview.unreadable.clear();
        const RowReader decided(columns, options, preview.decimalMark, preview.dateOrder);
        scanner = CsvScanner(text, preview.separator);
        scanner.next(); // the header
        while (scanner.next())
            readRow(decided, scanner.fields(), dateOf(scanner.fields()), numbersOf(scanner.fields()));
    }

    const auto unique = withoutDuplicates(read, existing, preview.duplicates);
    const auto kept = keepReadingsInOrder(read, lines, unique, existing, preview.unreadable);
    if (!std::ranges::is_sorted(preview.unreadable, {}, &FuelImportProblem::line))
        std::ranges::stable_sort(preview.unreadable, {}, &FuelImportProblem::line);
    // Most exports are in date order: the rows to add then move up in place rather than into a copy.
    if (std::ranges::is_sorted(kept)) {
        std::size_t to = 0;
        for (const std::size_t k : kept)
            if (k != to++)
                read[to - 1] = std::move(read[k]);
        read.resize(kept.size());
        preview.toAdd = std::move(read);
    } else {
        preview.toAdd.reserve(kept.size());
        for (const std::size_t k : kept)
            preview.toAdd.push_back(std::move(read[k]));
    }
    return preview;
}

} // namespace moltrax
