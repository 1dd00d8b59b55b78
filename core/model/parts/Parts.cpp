/*
 * Keeps a list of motorcycle parts in memory and turns it to and from a CSV file. Reading runs in
 * two passes: part and life rows are taken first, then fit, off and tread rows are sorted by day
 * and replayed onto their parts, and a row that cannot be used is set aside with its reason
 * instead of failing the file. Writing unrolls each part into the same kinds of row. The functions
 * that change a list work in memory and check before they touch it, so a refusal leaves it as it
 * was. changePartsList wraps such a change in a lock, a read and a write, while setPartPrice does
 * the same across the parts file and the expenses file.
 */
#include "core/model/parts/Parts.h"

#include "core/model/common/AsciiText.h"
#include "core/model/common/BoxNumber.h"
#include "core/model/common/CalendarDate.h"
#include "core/model/costs/Expenses.h"
#include "core/model/service/ServiceDate.h"
#include "core/model/service/ServiceOdometer.h"
#include "core/records/FileLock.h"
#include "core/records/OwnFile.h"
#include "core/records/PrintableText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

namespace moltrax {

namespace {

using std::chrono::year_month_day;

// The position of a field in a Row and in columnNames, which must stand in this same order. The
// enum is unscoped so that its values index the arrays without a cast, and ColumnCount, kept last,
// gives their size.
enum Column {
    Record,
    PartId,
    Vin,
    Year,
    Make,
    Model,
    Kind,
    Name,
    DateCode,
    Date,
    Odometer,
    DistanceUnitColumn,
    Reason,
    Depth,
    DepthUnit,
    LifeDistance,
    LifeDistanceUnit,
    LifeMonths,
    MinTread,
    MinTreadUnit,
    ExpenseId,
    Notes,
    ColumnCount
};
// The header of the file. parsePartsList finds columns by these names, so a file may hold them in
// another order, but renaming one here makes files with the old name fail as no parts file.
constexpr std::array<std::string_view, ColumnCount> columnNames = {"record",
                                                                   "part",
                                                                   "vin",
                                                                   "year",
                                                                   "make",
                                                                   "model",
                                                                   "kind",
                                                                   "name",
                                                                   "date_code",
                                                                   "date",
                                                                   "odometer",
                                                                   "distance_unit",
                                                                   "reason",
                                                                   "depth",
                                                                   "depth_unit",
                                                                   "life_distance",
                                                                   "life_distance_unit",
                                                                   "life_months",
                                                                   "min_tread",
                                                                   "min_tread_unit",
                                                                   "expense",
                                                                   "notes"};
using Row = std::array<std::string, ColumnCount>;

// Readings a hand's width apart on one odometer are one reading: a unit's conversion there and back is no drop.
constexpr double sameReadingKm = 0.01;

// For text out of the file that goes into a message: it passes through printableName before the
// quotes go round it.
std::string inQuotes(std::string_view text)
{
    return "\"" + printableName(text) + "\"";
}

// Reads a number only when it is the whole text, with a point as the decimal sign whatever the
// locale. "12.5" gives 12.5, while "12,5" stops at the comma and " 12" fails at the blank, so both
// give nullopt.
std::optional<double> decimal(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts words such as "inf" and "nan", so the value itself has to be checked
    // for being finite.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string numberText(double value)
{
    return formatBoxNumber(value, ".");
}

// The shortest text that reads back as the same number: a reading just below a limit never rounds up onto it.
std::string fileNumber(double value)
{
    // The shortest form of a double needs at most 24 characters, so the buffer has room to spare
    // and the fallback is only there for completeness.
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : numberText(value);
}

// Bikes are compared by their key and not field by field, so what counts as the same bike is
// decided in FuelBike::key alone.
bool sameBike(const FuelBike &a, const FuelBike &b)
{
    return a.key() == b.key();
}

// ---- Order of a part's days ----

// Whether `later` is not before `earlier`: by day, and by odometer where both were read.
std::optional<std::string> orderFault(const PartOdometer &earlier, const PartOdometer &later, std::string_view what)
{
    // Two events on one day pass this test, which lets a part come off and another go on the same
    // day.
    if (later.date < earlier.date)
        return std::string(what) + " on " + isoDate(later.date) + " is before " + isoDate(earlier.date) + ".";
    // Both readings are compared in kilometres, so mixed units work: 100 mi is about 160.9 km, and
    // a later 150 km is a drop. Within one unit, 9999.995 km after 10000 km passes, since adding
    // 0.01 gives 10000.005, while 9999.98 km is refused. When either reading is missing, the day
    // alone decides.
    if (earlier.odometer && later.odometer &&
        kilometres(*later.odometer, later.unit) + sameReadingKm < kilometres(*earlier.odometer, earlier.unit))
        return std::string(what) + " at " + readingText(*later.odometer, later.unit) + " is below " +
               readingText(*earlier.odometer, earlier.unit) + ".";
    return std::nullopt;
}

// Returns the reason the day or reading is refused, or nullopt when it stands, as the other fault
// functions do. A missing odometer is no fault, and 0 is a valid reading.
std::optional<std::string> odometerFault(const PartOdometer &at)
{
    if (!at.date.ok())
        return std::string("That day is no real day.");
    // A NaN compares false with both limits, so without the isfinite test it would pass.
    // odometerLimit itself is already out of range.
    if (at.odometer && (!std::isfinite(*at.odometer) || *at.odometer < 0 || *at.odometer >= odometerLimit))
        return "The odometer " + numberText(*at.odometer) + " is beyond any motorcycle's.";
    return std::nullopt;
}

// Each measure is optional and tested on its own, so a life with nothing set passes. The limits
// apply to the number in its own unit, with no conversion: the same figure is accepted in miles as
// in kilometres.
std::optional<std::string> lifeFault(const PartLife &life)
{
    if (life.distance && (!std::isfinite(*life.distance) || *life.distance <= 0 || *life.distance > maxLifeDistance))
        return "A life is from 1 to " + numberText(maxLifeDistance) + " " + std::string(unitSymbol(life.distanceUnit)) +
               ", not " + numberText(*life.distance) + ".";
    if (life.months && (*life.months < 1 || *life.months > maxLifeMonths))
        return "A life is from 1 to " + std::to_string(maxLifeMonths) + " months, not " + std::to_string(*life.months) +
               ".";
    // A least tread of 0 is allowed, unlike a life of 0, and treadDepthLimit itself is out of
    // range.
    if (life.minTread && (!std::isfinite(*life.minTread) || *life.minTread < 0 || *life.minTread >= treadDepthLimit))
        return "The least tread " + numberText(*life.minTread) + " is no tread depth.";
    return std::nullopt;
}

// Checks the reading by itself; how its day stands to the part's fits is for the caller to test.
std::optional<std::string> treadFault(const TreadReading &reading)
{
    if (const auto fault = odometerFault(reading.at))
        return fault;
    if (!std::isfinite(reading.depth) || reading.depth < 0 || reading.depth >= treadDepthLimit)
        return "The tread depth " + numberText(reading.depth) + " is no tread depth.";
    return std::nullopt;
}

// Compares days only. Together with a stable sort or upper_bound, this keeps readings of one day
// in the order they were entered.
bool treadBefore(const TreadReading &a, const TreadReading &b)
{
    return a.at.date < b.at.date;
}

// ---- The file's rows ----

void putBike(Row &row, const FuelBike &bike)
{
    row[Vin] = bike.vin;
    row[Year] = bike.year;
    row[Make] = bike.make;
    row[Model] = bike.model;
}

// A unit is written only beside a reading, and odometerFrom looks at the unit only when there is a
// reading, so an event without one leaves both fields empty.
void putOdometer(Row &row, const PartOdometer &at)
{
    row[Date] = isoDate(at.date);
    if (at.odometer) {
        row[Odometer] = fileNumber(*at.odometer);
        row[DistanceUnitColumn] = unitSymbol(at.unit);
    }
}

// Leaves the fields of an unset measure empty, which lifeFrom reads back as unset. Each number
// keeps the unit the rider gave it, so saving and loading involve no conversion.
void putLife(Row &row, const PartLife &life)
{
    if (life.distance) {
        row[LifeDistance] = fileNumber(*life.distance);
        row[LifeDistanceUnit] = unitSymbol(life.distanceUnit);
    }
    if (life.months)
        row[LifeMonths] = std::to_string(*life.months);
    if (life.minTread) {
        row[MinTread] = fileNumber(*life.minTread);
        row[MinTreadUnit] = treadUnitSymbol(life.treadUnit);
    }
}

// The fields come out in Column order whatever the order in the file they were read from.
// highestId counts on this when it picks the part's id out of an unread row.
std::vector<std::string> fieldsOf(const Row &row)
{
    return {row.begin(), row.end()};
}

// Writes one "part" row followed by its events. A part fitted on 1 March with readings on 1 March
// and 5 May, and taken off on 5 May, gives part, fit, tread, tread, off. It needs the treads
// sorted by day, which the functions that add them see to.
void appendRows(std::vector<Row> &rows, const Part &part)
{
    Row head{};
    head[Record] = "part";
    head[PartId] = std::to_string(part.id);
    putBike(head, part.bike);
    head[Kind] = part.kind;
    head[Name] = part.name;
    head[DateCode] = part.dateCode;
    putLife(head, part.life);
    if (part.expense)
        head[ExpenseId] = std::to_string(*part.expense);
    head[Notes] = part.notes;
    rows.push_back(head);
    // Fits, removals and readings in the order of their days, so that the file reads as the part's story.
    std::size_t tread = 0;
    // A reading on the day of a fit comes after it, one on the day of a removal before it.
    const auto readingsUpTo = [&](std::optional<year_month_day> day, bool thatDayToo) {
        // The index is shared between calls and only moves forward, so each reading is written
        // once. With no day given, the rest are written.
        for (; tread < part.treads.size() &&
               (!day || part.treads[tread].at.date < *day || (thatDayToo && part.treads[tread].at.date == *day));
             ++tread) {
            Row row{};
            row[Record] = "tread";
            row[PartId] = head[PartId];
            putOdometer(row, part.treads[tread].at);
            row[Depth] = fileNumber(part.treads[tread].depth);
            row[DepthUnit] = treadUnitSymbol(part.treads[tread].unit);
            rows.push_back(row);
        }
    };
    for (const Fitment &fitment : part.fitments) {
        // Writes the readings from before this fit, such as those taken while the part lay off the
        // bike between two stretches.
        readingsUpTo(fitment.on.date, false);
        Row on{};
        on[Record] = "fit";
        on[PartId] = head[PartId];
        putOdometer(on, fitment.on);
        rows.push_back(on);
        if (!fitment.off)
            continue;
        // The removal's own day is included, so a depth measured as the part came off stands
        // before the "off" row.
        readingsUpTo(fitment.off->date, true);
        Row off{};
        off[Record] = "off";
        off[PartId] = head[PartId];
        putOdometer(off, *fitment.off);
        off[Reason] = removalReasonSymbol(fitment.why);
        rows.push_back(off);
    }
    // Writes what is left: readings after the last removal, those on or after the day of a fit
    // still open, or the whole lot for a part without fits.
    readingsUpTo(std::nullopt, true);
}

std::expected<FuelBike, std::string> bikeFrom(const Row &row)
{
    if (namesNoMotorcycle(row[Vin], row[Year], row[Make], row[Model]))
        return std::unexpected(std::string("The row names no motorcycle."));
    return FuelBike{row[Vin], row[Year], row[Make], row[Model]};
}

// Reads the day and odometer shared by fit, off and tread rows. The day is required; an empty
// odometer means none was read, and the unit field is then ignored.
std::expected<PartOdometer, std::string> odometerFrom(const Row &row)
{
    PartOdometer at;
    const auto date = readIsoDate(row[Date]);
    if (!date)
        return std::unexpected("The date " + inQuotes(row[Date]) + " is not a date written YYYY-MM-DD.");
    at.date = *date;
    if (!row[Odometer].empty()) {
        at.odometer = decimal(row[Odometer]);
        if (!at.odometer)
            return std::unexpected("The odometer " + inQuotes(row[Odometer]) + " is not a number.");
        const auto unit = distanceUnitFromSymbol(row[DistanceUnitColumn]);
        if (!unit)
            return std::unexpected("The distance unit " + inQuotes(row[DistanceUnitColumn]) + " is not mi or km.");
        at.unit = *unit;
    }
    if (const auto fault = odometerFault(at))
        return std::unexpected(*fault);
    return at;
}

// Reads the life fields of a part row or a life row alike. An empty number leaves its measure
// unset and its unit unread, so a row with none of them gives an empty life and no error.
std::expected<PartLife, std::string> lifeFrom(const Row &row)
{
    PartLife life;
    if (!row[LifeDistance].empty()) {
        life.distance = decimal(row[LifeDistance]);
        const auto unit = distanceUnitFromSymbol(row[LifeDistanceUnit]);
        if (!life.distance)
            return std::unexpected("The life " + inQuotes(row[LifeDistance]) + " is not a number.");
        if (!unit)
            return std::unexpected("The distance unit " + inQuotes(row[LifeDistanceUnit]) + " is not mi or km.");
        life.distanceUnit = *unit;
    }
    if (!row[LifeMonths].empty()) {
        life.months = wholeNumber<int>(row[LifeMonths]);
        if (!life.months)
            return std::unexpected("The life " + inQuotes(row[LifeMonths]) + " is not a number of months.");
    }
    if (!row[MinTread].empty()) {
        life.minTread = decimal(row[MinTread]);
        const auto unit = treadUnitFromSymbol(row[MinTreadUnit]);
        if (!life.minTread)
            return std::unexpected("The least tread " + inQuotes(row[MinTread]) + " is not a number.");
        if (!unit)
            return std::unexpected("The tread unit " + inQuotes(row[MinTreadUnit]) + " is not mm or 32nds.");
        life.treadUnit = *unit;
    }
    // The fields are only known to be numbers so far; the ranges are tested here, by the same
    // rules as for a life typed in by the rider.
    if (const auto fault = lifeFault(life))
        return std::unexpected(*fault);
    return life;
}

// Builds a part from its "part" row alone. Its fits and readings are still empty when partFault
// runs here, and applyEvent checks them one by one later.
std::expected<Part, std::string> partFrom(const Row &row)
{
    Part part;
    const auto id = wholeNumber<std::uint64_t>(row[PartId]);
    // Zero is no id: fittedOfKind takes 0 to mean that no part is left out, and highestId starts
    // from 0 so that the first part gets 1.
    if (!id || *id == 0)
        return std::unexpected("The part " + inQuotes(row[PartId]) + " is not a whole number above 0.");
    part.id = *id;
    auto bike = bikeFrom(row);
    if (!bike)
        return std::unexpected(bike.error());
    part.bike = std::move(*bike);
    part.kind = row[Kind];
    part.name = row[Name];
    part.dateCode = row[DateCode];
    auto life = lifeFrom(row);
    if (!life)
        return std::unexpected(life.error());
    part.life = *life;
    if (!row[ExpenseId].empty()) {
        part.expense = wholeNumber<std::uint64_t>(row[ExpenseId]);
        if (!part.expense || *part.expense == 0)
            return std::unexpected("The expense " + inQuotes(row[ExpenseId]) + " is not a whole number above 0.");
    }
    part.notes = row[Notes];
    if (const auto fault = partFault(part))
        return std::unexpected(*fault);
    return part;
}

// Applies one fit, off or tread row to its part, or says why it cannot be.
std::optional<std::string> applyEvent(Part &part, const Row &row)
{
    const auto at = odometerFrom(row);
    // The tests of a row come before its one change to the part, so a row that is refused leaves
    // the part as the earlier rows made it.
    if (!at)
        return at.error();
    if (row[Record] == "fit") {
        if (part.fitted())
            return "The part " + row[PartId] + " is on the motorcycle already on " + isoDate(at->date) + ".";
        // A part that is not on the bike has its last stretch closed, which is why the removal can
        // be read here without a test. The new fit may not come before it.
        if (!part.fitments.empty())
            if (const auto fault = orderFault(*part.fitments.back().off, *at, "A fit"))
                return fault;
        // Worn only fills the field while the stretch is open. A removal sets the real reason, and
        // appendRows writes a reason only for a closed stretch.
        part.fitments.push_back({*at, std::nullopt, RemovalReason::Worn});
        return std::nullopt;
    }
    if (row[Record] == "off") {
        if (!part.fitted())
            return "The part " + row[PartId] + " is not on the motorcycle on " + isoDate(at->date) + ".";
        const auto why = removalReasonFromSymbol(row[Reason]);
        if (!why)
            return "The reason " + inQuotes(row[Reason]) + " is not worn, damaged, swapped or sold.";
        if (const auto fault = orderFault(part.fitments.back().on, *at, "A removal"))
            return fault;
        part.fitments.back().off = *at;
        part.fitments.back().why = *why;
        return std::nullopt;
    }
    // The caller passes only fit, off and tread rows, so what gets this far is a tread reading. It
    // is taken whether or not the part is on the bike.
    TreadReading reading{*at, 0, TreadUnit::Millimetres};
    const auto depth = decimal(row[Depth]);
    const auto unit = treadUnitFromSymbol(row[DepthUnit]);
    if (!depth)
        return "The tread depth " + inQuotes(row[Depth]) + " is not a number.";
    if (!unit)
        return "The tread unit " + inQuotes(row[DepthUnit]) + " is not mm or 32nds.";
    reading.depth = *depth;
    reading.unit = *unit;
    if (const auto fault = treadFault(reading))
        return fault;
    // upper_bound puts the reading after others of its day, so the list stays sorted and equal
    // days keep their order of arrival.
    part.treads.insert(std::ranges::upper_bound(part.treads, reading, treadBefore), reading);
    return std::nullopt;
}

// Gives fitNewPart the id to count on from. With parts 1 and 2 read and an unread row naming part
// 7, the next part becomes 8. An unread row whose id is no whole number counts as 0 and changes
// nothing.
std::uint64_t highestId(const PartsList &list)
{
    std::uint64_t highest = 0;
    for (const Part &part : list.parts)
        highest = std::max(highest, part.id);
    // An unread row's part is taken too, so that mending the row by hand never makes two parts one.
    for (const UnreadCostRow &row : list.unread)
        if (row.fields.size() > PartId)
            highest = std::max(highest, wholeNumber<std::uint64_t>(row.fields[PartId]).value_or(0));
    return highest;
}

// Finds the part that a new fit would displace. The result points into list.parts, so it must be
// used before that vector grows. `besides` names a part to pass over, with 0 for none.
Part *fittedOfKind(PartsList &list, const FuelBike &bike, std::string_view kind, std::uint64_t besides = 0)
{
    for (Part &part : list.parts)
        if (part.id != besides && part.fitted() && sameBike(part.bike, bike) && samePartKind(part.kind, kind))
            return &part;
    return nullptr;
}

std::string dayText(const PartOdometer &at)
{
    return at.odometer ? isoDate(at.date) + " at " + readingText(*at.odometer, at.unit) : isoDate(at.date);
}

} // namespace

// Matches the symbol exactly, case included; nullopt means the kind is one of the rider's own.
std::optional<PartKind> builtInPartKind(std::string_view kind)
{
    const auto it = std::ranges::find(partKinds, kind, &PartKindInfo::symbol);
    if (it == partKinds.end())
        return std::nullopt;
    return it->kind;
}

// Uses the enum's value as an index, so partKinds has to list its entries in the order of
// PartKind.
std::string_view partKindSymbol(PartKind kind)
{
    return partKinds[static_cast<std::size_t>(kind)].symbol;
}

// For a kind of the rider's own, the result is a view of the caller's text and lasts no longer
// than that text.
std::string_view partKindName(std::string_view kind)
{
    const auto it = std::ranges::find(partKinds, kind, &PartKindInfo::symbol);
    return it == partKinds.end() ? kind : it->name;
}

// Kinds of the rider's own match whatever their case, so "Clutch Lever" and "clutch lever" are
// one. As soon as either side is a built-in symbol the match must be exact, so text differing from
// a symbol only in case stays a kind of its own.
bool samePartKind(std::string_view a, std::string_view b)
{
    if (builtInPartKind(a) || builtInPartKind(b))
        return a == b;
    return ascii::folded(a) == ascii::folded(b);
}

// Goes by the built-in table only: a kind the rider typed is not taken for a tyre, whatever it is
// called.
bool isTyre(std::string_view kind)
{
    const auto it = std::ranges::find(partKinds, kind, &PartKindInfo::symbol);
    return it != partKinds.end() && it->tyre;
}

// These words are stored in the file, so changing one would leave existing "off" rows with a
// reason that can no longer be read.
std::string_view removalReasonSymbol(RemovalReason reason)
{
    switch (reason) {
    case RemovalReason::Worn:
        return "worn";
    case RemovalReason::Damaged:
        return "damaged";
    case RemovalReason::Swapped:
        return "swapped";
    case RemovalReason::Sold:
        return "sold";
    }
    return {};
}

// Looks the word up through removalReasonSymbol, so the two directions cannot drift apart. A new
// reason has to be added to the list here as well, or it would be written but not read back.
std::optional<RemovalReason> removalReasonFromSymbol(std::string_view symbol)
{
    for (const RemovalReason reason :
         {RemovalReason::Worn, RemovalReason::Damaged, RemovalReason::Swapped, RemovalReason::Sold})
        if (removalReasonSymbol(reason) == symbol)
            return reason;
    return std::nullopt;
}

std::string_view treadUnitSymbol(TreadUnit unit)
{
    return unit == TreadUnit::Millimetres ? "mm" : "32nds";
}

// Accepts just the two words treadUnitSymbol writes; nullopt makes the caller refuse the row.
std::optional<TreadUnit> treadUnitFromSymbol(std::string_view symbol)
{
    if (symbol == "mm")
        return TreadUnit::Millimetres;
    if (symbol == "32nds")
        return TreadUnit::ThirtySeconds;
    return std::nullopt;
}

// Turns a depth into millimetres: 8 thirty-seconds of an inch is 8 * 25.4 / 32 = 6.35 mm.
double treadMillimetres(double depth, TreadUnit unit)
{
    // An inch is 25.4 mm exactly.
    return unit == TreadUnit::Millimetres ? depth : depth * 25.4 / 32;
}

// A name of nothing but blanks counts as no name, and the title is then the kind's name alone.
std::string Part::title() const
{
    const std::string_view trimmedName = ascii::trimmed(name);
    const std::string kindName(partKindName(kind));
    return trimmedName.empty() ? kindName : kindName + ": " + std::string(trimmedName);
}

// Stretches are appended in order of time, so the first in the list is also the earliest.
std::optional<PartOdometer> Part::firstFitted() const
{
    if (fitments.empty())
        return std::nullopt;
    return fitments.front().on;
}

// The readings are searched along with the fits because one may be later than the last removal.
// The result is nullopt for a part with no events.
std::optional<year_month_day> Part::lastRecorded() const
{
    std::optional<year_month_day> last;
    const auto seen = [&last](year_month_day day) {
        if (!last || *last < day)
            last = day;
    };
    for (const Fitment &fitment : fitments) {
        seen(fitment.on.date);
        if (fitment.off)
            seen(fitment.off->date);
    }
    for (const TreadReading &reading : treads)
        seen(reading.at.date);
    return last;
}

// Gives the Monday of the week a four-digit code names, with the year taken as 2000 to 2099. For
// "2323", 4 January 2023 is a Wednesday, so week 1 starts on Monday 2 January, and 22 weeks later
// is 5 June 2023.
std::optional<year_month_day> dateCodeDay(std::string_view dateCode)
{
    if (dateCode.size() != 4 || !std::ranges::all_of(dateCode, ascii::isDigit))
        return std::nullopt;
    const int week = (dateCode[0] - '0') * 10 + (dateCode[1] - '0');
    const int year = 2000 + (dateCode[2] - '0') * 10 + (dateCode[3] - '0');
    // ISO weeks: week 1 holds the year's first Thursday, so its Monday is the Monday on or before 4 January.
    const std::chrono::sys_days fourth{std::chrono::year(year) / 1 / 4};
    // Subtracting weekdays gives 0 to 6 days, wrapping round the week, so a Sunday goes back 6
    // days to its Monday and not forward by one.
    const std::chrono::weekday fourthDay{fourth};
    const std::chrono::sys_days firstMonday = fourth - (fourthDay - std::chrono::Monday);
    const std::chrono::sys_days nextFirstMonday = [&] {
        const std::chrono::sys_days next{std::chrono::year(year + 1) / 1 / 4};
        return next - (std::chrono::weekday(next) - std::chrono::Monday);
    }();
    // A year has 52 or 53 such weeks. 2020 runs from 30 December 2019 to 4 January 2021, 371 days
    // or 53 weeks, so "5320" is accepted; 2023 has 364 days or 52 weeks, so "5323" is refused.
    const long weeks = (nextFirstMonday - firstMonday).count() / 7;
    if (week < 1 || week > weeks)
        return std::nullopt;
    return year_month_day(firstMonday + std::chrono::weeks(week - 1));
}

// The pointer leads into `parts` and holds only until a part is added or removed.
Part *PartsList::find(std::uint64_t id)
{
    const auto it = std::ranges::find(parts, id, &Part::id);
    return it == parts.end() ? nullptr : &*it;
}

const Part *PartsList::find(std::uint64_t id) const
{
    const auto it = std::ranges::find(parts, id, &Part::id);
    return it == parts.end() ? nullptr : &*it;
}

// The parts come in the order of the list, removed ones included, and the pointers hold only while
// `parts` is not resized. The key is worked out once for the bike asked about.
std::vector<const Part *> PartsList::of(const FuelBike &bike) const
{
    std::vector<const Part *> found;
    const std::string key = bike.key();
    for (const Part &part : parts)
        if (part.bike.key() == key)
            found.push_back(&part);
    return found;
}

const Part *PartsList::fittedNow(const FuelBike &bike, std::string_view kind) const
{
    for (const Part &part : parts)
        if (part.fitted() && sameBike(part.bike, bike) && samePartKind(part.kind, kind))
            return &part;
    return nullptr;
}

// The built-in kinds come first, whether or not the bike has such a part, then the rider's own as
// they first appear among the parts and then the lives. Where spellings differ only in case, the
// first one met is kept.
std::vector<std::string> PartsList::kindsOf(const FuelBike &bike) const
{
    std::vector<std::string> kinds;
    for (const PartKindInfo &info : partKinds)
        kinds.emplace_back(info.symbol);
    const auto add = [&kinds](const std::string &kind) {
        if (std::ranges::none_of(kinds, [&](const std::string &known) { return samePartKind(known, kind); }))
            kinds.push_back(kind);
    };
    for (const Part &part : parts)
        if (sameBike(part.bike, bike))
            add(part.kind);
    // A kind can have a life set and no part yet, so the lives are searched too.
    for (const KindLife &life : lives)
        if (sameBike(life.bike, bike))
            add(life.kind);
    return kinds;
}

// At most one life per bike and kind is expected, which setKindLife and parsePartsList both keep
// to, so the first match is the answer.
const KindLife *PartsList::lifeOf(const FuelBike &bike, std::string_view kind) const
{
    for (const KindLife &life : lives)
        if (sameBike(life.bike, bike) && samePartKind(life.kind, kind))
            return &life;
    return nullptr;
}

// The rules a whole part must meet, giving the first one broken. It is run on parts read from the
// file, newly fitted and edited, so a rule added here may also turn existing rows into unread
// ones.
std::optional<std::string> partFault(const Part &part)
{
    if (namesNoMotorcycle(part.bike.vin, part.bike.year, part.bike.make, part.bike.model))
        return std::string("A part belongs to a motorcycle.");
    if (ascii::trimmed(part.kind).empty())
        return std::string("A part needs a kind.");
    if (!part.dateCode.empty() && !dateCodeDay(part.dateCode))
        return "The date code " + inQuotes(part.dateCode) +
               " is not four digits of a week and a year, as \"2323\" for week 23 of 2023.";
    if (const auto fault = lifeFault(part.life))
        return fault;
    for (std::size_t i = 0; i < part.fitments.size(); ++i) {
        const Fitment &fitment = part.fitments[i];
        if (const auto fault = odometerFault(fitment.on))
            return fault;
        // Only the last stretch may still be open. Each fit is held against the removal before it
        // and each removal against its own fit, so the days run forward through the whole list.
        if (i > 0) {
            const auto &before = part.fitments[i - 1].off;
            if (!before)
                return std::string("A part is fitted once at a time.");
            if (const auto fault = orderFault(*before, fitment.on, "A fit"))
                return fault;
        }
        if (fitment.off) {
            if (const auto fault = odometerFault(*fitment.off))
                return fault;
            if (const auto fault = orderFault(fitment.on, *fitment.off, "A removal"))
                return fault;
        }
    }
    for (const TreadReading &reading : part.treads)
        if (const auto fault = treadFault(reading))
            return fault;
    return std::nullopt;
}

// Puts a new part on the bike and takes off the one of the same kind it replaces, at the same day
// and odometer. Returns the new part's id; any id the caller set is overwritten.
std::expected<std::uint64_t, std::string> fitNewPart(PartsList &list, Part part, const PartOdometer &at,
                                                     RemovalReason whyOld)
{
    // Replaces whatever stretches the caller passed in, so a new part starts with exactly one,
    // still open.
    part.fitments = {{at, std::nullopt, RemovalReason::Worn}};
    // The caller's readings may come in any order, while appendRows and later inserts rely on them
    // being sorted by day.
    std::ranges::stable_sort(part.treads, treadBefore);
    if (const auto fault = partFault(part))
        return std::unexpected(*fault);
    Part *old = fittedOfKind(list, part.bike, part.kind);
    if (old) {
        // The old part's removal will be `at`, so `at` may not come before the day or reading at
        // which the old part went on.
        if (const auto fault = orderFault(old->fitments.back().on, at, "The new part's fit"))
            return std::unexpected(*fault + " " + old->title() + " was fitted then.");
    }
    part.id = highestId(list) + 1;
    // From here on nothing is refused. The old part is closed before push_back, which may move the
    // parts and leave `old` pointing at nothing.
    if (old) {
        old->fitments.back().off = at;
        old->fitments.back().why = whyOld;
    }
    list.parts.push_back(std::move(part));
    return list.parts.back().id;
}

// Closes the open stretch. Its reason matters later: refitPart will not put back a part whose last
// removal was a sale.
std::expected<void, std::string> takeOffPart(PartsList &list, std::uint64_t id, const PartOdometer &at,
                                             RemovalReason why)
{
    Part *part = list.find(id);
    if (!part)
        return std::unexpected(std::string("That part is no longer in the parts file."));
    if (!part->fitted())
        return std::unexpected(part->title() + " is not on the motorcycle.");
    if (const auto fault = odometerFault(at))
        return std::unexpected(*fault);
    if (const auto fault = orderFault(part->fitments.back().on, at, "The removal"))
        return std::unexpected(*fault + " It was fitted on " + dayText(part->fitments.back().on) + ".");
    part->fitments.back().off = at;
    part->fitments.back().why = why;
    return {};
}

// Puts a removed part back on as a new stretch, keeping the earlier ones, and takes off the part
// of its kind that is on the bike now. The checks against both parts come before either is
// changed.
std::expected<void, std::string> refitPart(PartsList &list, std::uint64_t id, const PartOdometer &at,
                                           RemovalReason whyOld)
{
    Part *part = list.find(id);
    if (!part)
        return std::unexpected(std::string("That part is no longer in the parts file."));
    if (part->fitted())
        return std::unexpected(part->title() + " is on the motorcycle already.");
    if (const auto fault = odometerFault(at))
        return std::unexpected(*fault);
    if (!part->fitments.empty()) {
        const Fitment &last = part->fitments.back();
        // Only the latest removal counts, and a sale there is final: the other reasons let the
        // part go back on.
        if (last.why == RemovalReason::Sold)
            return std::unexpected(part->title() + " was sold.");
        if (const auto fault = orderFault(*last.off, at, "The fit"))
            return std::unexpected(*fault + " It came off on " + dayText(*last.off) + ".");
    }
    // Passing the part's own id makes sure it is not taken for the one it displaces.
    Part *old = fittedOfKind(list, part->bike, part->kind, id);
    if (old)
        if (const auto fault = orderFault(old->fitments.back().on, at, "The fit"))
            return std::unexpected(*fault + " " + old->title() + " was fitted then.");
    if (old) {
        old->fitments.back().off = at;
        old->fitments.back().why = whyOld;
    }
    part->fitments.push_back({at, std::nullopt, RemovalReason::Worn});
    return {};
}

std::expected<void, std::string> addTreadReading(PartsList &list, std::uint64_t id, const TreadReading &reading)
{
    Part *part = list.find(id);
    if (!part)
        return std::unexpected(std::string("That part is no longer in the parts file."));
    if (const auto fault = treadFault(reading))
        return std::unexpected(*fault);
    // Only the first fit sets a bound, so a reading may fall between stretches or after the last
    // removal. A part without any fit takes a reading of any day.
    if (const auto first = part->firstFitted(); first && reading.at.date < first->date)
        return std::unexpected("The reading on " + isoDate(reading.at.date) + " is before " + part->title() +
                               " was first fitted, on " + isoDate(first->date) + ".");
    part->treads.insert(std::ranges::upper_bound(part->treads, reading, treadBefore), reading);
    return {};
}

std::expected<void, std::string> setPartLife(PartsList &list, std::uint64_t id, const PartLife &life)
{
    Part *part = list.find(id);
    if (!part)
        return std::unexpected(std::string("That part is no longer in the parts file."));
    if (const auto fault = lifeFault(life))
        return std::unexpected(*fault);
    // Replaces the life as a whole: a measure left unset in `life` is cleared and not kept from
    // before.
    part->life = life;
    return {};
}

// Sets, replaces or removes the rider's life for a kind on one bike.
std::expected<void, std::string> setKindLife(PartsList &list, const FuelBike &bike, std::string_view kind,
                                             const PartLife &life)
{
    if (ascii::trimmed(kind).empty())
        return std::unexpected(std::string("A part needs a kind."));
    if (const auto fault = lifeFault(life))
        return std::unexpected(*fault);
    const auto it = std::ranges::find_if(
        list.lives, [&](const KindLife &own) { return sameBike(own.bike, bike) && samePartKind(own.kind, kind); });
    // An empty life means the rider's own is withdrawn, so the entry goes instead of staying as a
    // row without figures. Withdrawing one that is not there still succeeds.
    if (life.empty()) {
        if (it != list.lives.end())
            list.lives.erase(it);
    } else if (it != list.lives.end()) {
        it->life = life;
    } else {
        list.lives.push_back({bike, std::string(kind), life});
    }
    return {};
}

// Takes over only the name, the date code and the notes; other differences in `edited` are
// ignored, so an outdated copy cannot undo a fit or a price recorded since. The checks run on a
// copy, which replaces the part only when it passes.
std::expected<void, std::string> editPart(PartsList &list, const Part &edited)
{
    Part *part = list.find(edited.id);
    if (!part)
        return std::unexpected(std::string("That part is no longer in the parts file."));
    Part changed = *part;
    changed.name = edited.name;
    changed.dateCode = edited.dateCode;
    changed.notes = edited.notes;
    if (const auto fault = partFault(changed))
        return std::unexpected(*fault);
    *part = std::move(changed);
    return {};
}

// Works on the list alone: an expense the part names is not deleted with it. Returns false when no
// part had the id.
bool removePart(PartsList &list, std::uint64_t id)
{
    return std::erase_if(list.parts, [id](const Part &part) { return part.id == id; }) > 0;
}

// Writes the parts with their events, then the lives. The unread rows are handed to costFileCsv
// along with them, so that they are not dropped when the list is saved.
std::string partsCsv(const PartsList &list)
{
    std::vector<Row> rows;
    for (const Part &part : list.parts)
        appendRows(rows, part);
    for (const KindLife &life : list.lives) {
        Row row{};
        row[Record] = "life";
        putBike(row, life.bike);
        row[Kind] = life.kind;
        putLife(row, life.life);
        rows.push_back(row);
    }
    return costFileCsv(columnNames, rows, list.unread, fieldsOf);
}

// Fails only when the text is broken as CSV or lacks a column; a row that makes no sense goes to
// `unread` with its line and reason. Events wait until the last row is read, since they may stand
// above their part's own row.
std::expected<PartsList, std::string> parsePartsList(std::string_view text)
{
    PartsList list;
    std::unordered_map<std::uint64_t, std::size_t> byId; // into list.parts
    struct Event {
        std::size_t line;
        Row row;
    };
    std::map<std::uint64_t, std::vector<Event>> events; // by part
    CsvScanner scanner(text);
    // No first row and no error means the text is empty, which is an empty list and not a fault.
    if (!scanner.next())
        return scanner.error() ? std::unexpected(csvErrorText(*scanner.error()))
                               : std::expected<PartsList, std::string>(list);
    std::vector<std::string> header;
    for (const std::string_view field : scanner.fields())
        header.push_back(decodeText(field));
    const auto at = findColumns(header, columnNames);
    if (!at) {
        // A CSV error further down is reported in place of the missing column, as broken quoting
        // can be the real cause of a header that does not match.
        const auto open = skipToCsvError(scanner);
        return std::unexpected(open ? csvErrorText(*open)
                                    : "not a parts file: it has no " + std::string(at.error()) + " column");
    }
    const auto keep = [&list](std::size_t line, std::string reason, const Row &row) {
        list.unread.push_back({line, std::move(reason), fieldsOf(row)});
    };
    while (scanner.next()) {
        const auto raw = scanner.fields();
        Row row;
        // A row shorter than the header leaves its missing fields empty, which the row readers
        // then treat as unset or refuse.
        for (std::size_t k = 0; k < ColumnCount; ++k)
            if ((*at)[k] < raw.size())
                row[k] = decodeText(raw[(*at)[k]]);
        // A row with nothing in the known columns, as spreadsheets tend to leave behind, is
        // skipped without being kept as unread.
        if (std::ranges::all_of(row, [](const std::string &field) { return field.empty(); }))
            continue;
        const std::size_t line = scanner.line();
        if (row[Record] == "part") {
            auto part = partFrom(row);
            if (!part)
                keep(line, std::move(part.error()), row);
            else if (byId.contains(part->id))
                keep(line, "Another part has the id " + std::to_string(part->id) + ".", row);
            else {
                // Stores a position and not a pointer, as list.parts is still growing and its
                // elements may move.
                byId.emplace(part->id, list.parts.size());
                list.parts.push_back(std::move(*part));
            }
        } else if (row[Record] == "fit" || row[Record] == "off" || row[Record] == "tread") {
            if (const auto id = wholeNumber<std::uint64_t>(row[PartId]))
                events[*id].push_back({line, std::move(row)});
            else
                keep(line, "No part has the id " + inQuotes(row[PartId]) + ".", row);
        } else if (row[Record] == "life") {
            auto bike = bikeFrom(row);
            auto life = lifeFrom(row);
            if (!bike)
                keep(line, std::move(bike.error()), row);
            else if (!life)
                keep(line, std::move(life.error()), row);
            else if (ascii::trimmed(row[Kind]).empty())
                keep(line, "A life needs a kind.", row);
            else if (list.lifeOf(*bike, row[Kind]))
                keep(line, "The kind " + inQuotes(row[Kind]) + " has a life on this motorcycle already.", row);
            else
                list.lives.push_back({std::move(*bike), row[Kind], *life});
        } else {
            keep(line, "The record " + inQuotes(row[Record]) + " is not part, fit, off, tread or life.", row);
        }
    }
    // Stopping at a CSV error leaves an incomplete list. Returning it would let changePartsList
    // write it back and lose the rows after the error, so the whole file is refused.
    if (scanner.error())
        return std::unexpected(csvErrorText(*scanner.error()));
    // Each part's days in the order of their dates, wherever its rows stand, so that a file sorted or mended in a
    // spreadsheet tells the same story. On one day, a part on the bike comes off before it goes on again, and one
    // off goes on before it comes off.
    for (auto &[id, rows] : events) {
        const auto found = byId.find(id);
        if (found == byId.end()) {
            for (const Event &event : rows)
                keep(event.line, "No part has the id " + inQuotes(event.row[PartId]) + ".", event.row);
            continue;
        }
        Part &part = list.parts[found->second];
        // A date that cannot be read counts as day zero and sorts ahead of the real ones. The row
        // still goes to applyEvent, which refuses it and so puts it among the unread.
        const auto dayOf = [](const Event &event) { return readIsoDate(event.row[Date]).value_or(year_month_day{}); };
        std::ranges::stable_sort(rows, {}, dayOf);
        for (auto first = rows.begin(); first != rows.end();) {
            // Finds the end of the rows sharing one day. This is done before the rows are moved
            // out on the next line, as dayOf still needs their date fields.
            const auto last =
                std::find_if(first, rows.end(), [&](const Event &e) { return dayOf(e) != dayOf(*first); });
            std::vector<Event> pending(std::make_move_iterator(first), std::make_move_iterator(last));
            while (!pending.empty()) {
                const auto wanted = [&](std::string_view record) {
                    return std::ranges::find(pending, record, [](const Event &e) { return e.row[Record]; });
                };
                // The choice is made afresh after each row, from the state the last one left. For
                // a part on the bike with fit, off and tread rows on one day, in that order, "off"
                // is taken first, then "fit", and then, with no second "off" to find, "tread".
                auto next = wanted(part.fitted() ? "off" : "fit");
                if (next == pending.end())
                    next = wanted("tread");
                // What is left cannot follow, such as a second fit for a part already on. It is
                // passed on all the same, so that applyEvent gives the reason.
                if (next == pending.end())
                    next = pending.begin();
                if (auto fault = applyEvent(part, next->row))
                    keep(next->line, std::move(*fault), next->row);
                // The row goes whether it was applied or refused, so each round shortens the list
                // and the loop ends.
                pending.erase(next);
            }
            first = last;
        }
    }
    // Rows were set aside in both passes, the second going part by part, so they are put back in
    // the order of the file's lines.
    std::ranges::stable_sort(list.unread, {}, &UnreadCostRow::line);
    return list;
}

// Acquires no lock itself, so that changePartsList and setPartPrice can call it while they hold
// theirs. A parse error is returned together with the file it came from.
std::expected<PartsList, FileError> readPartsList(const std::filesystem::path &file)
{
    return readOwnFile<PartsList>(file, [&file](std::string_view text) -> std::expected<PartsList, FileError> {
        auto list = parsePartsList(text);
        if (!list)
            return std::unexpected(FileError{file, list.error()});
        return std::move(*list);
    });
}

// Replaces the file with this list as a whole. Callers here hold the file's lock from their read
// up to this write; without that, a change saved in between would be overwritten.
std::expected<void, FileError> writePartsList(const std::filesystem::path &file, const PartsList &list)
{
    return replaceOwnFile(file, partsCsv(list));
}

std::expected<PartsList, FileError> changePartsList(const std::filesystem::path &file,
                                                    const std::function<bool(PartsList &)> &change)
{
    // From the read to the rename: a second writer waits, and never writes over this one's change.
    const auto lock = FileLock::acquire(file);
    if (!lock)
        return std::unexpected(lock.error());
    auto list = readPartsList(file);
    if (!list)
        return std::unexpected(list.error());
    // `change` returns false for nothing to save, and the file is then left alone. The caller
    // still gets the list, as read under the lock and with whatever `change` did to it.
    if (!change(*list))
        return list;
    if (const auto written = writePartsList(file, *list); !written)
        return std::unexpected(written.error());
    return list;
}

// Keeps a part's price as an expense and its id in the part. Returns that id, or an empty optional
// once the price is cleared.
std::expected<std::optional<std::uint64_t>, FileError> setPartPrice(const std::filesystem::path &moltraxFolder,
                                                                    std::uint64_t id, const std::optional<Money> &price)
{
    const std::filesystem::path partsFile = moltraxFolder / partsFileName;
    const std::filesystem::path expensesFile = moltraxFolder / expensesFileName;
    // The parts file's lock is held across both writes, so that two prices set at once never leave one part
    // with two expenses; the expenses take their own lock inside it, always in this order.
    const auto lock = FileLock::acquire(partsFile);
    if (!lock)
        return std::unexpected(lock.error());
    auto list = readPartsList(partsFile);
    if (!list)
        return std::unexpected(list.error());
    Part *part = list->find(id);
    if (!part)
        return std::unexpected(FileError{partsFile, "that part is no longer in it"});
    // Kept to tell at the end whether the part's link changed, which decides if the parts file is
    // written.
    const std::optional<std::uint64_t> before = part->expense;
    if (!price) {
        // The expense is deleted first and the link to it cleared afterwards, so an error in
        // deleting leaves the parts file naming the expense as before.
        if (before)
            if (const auto deleted = deleteExpense(expensesFile, *before); !deleted)
                return std::unexpected(deleted.error());
        part->expense.reset();
    } else {
        Expense expense;
        expense.bike = part->bike;
        const auto fitted = part->firstFitted();
        // The expense takes its day and odometer from the first fit, so later refits do not move
        // it.
        if (!fitted)
            return std::unexpected(FileError{partsFile, part->title() + " was never fitted, so its price has no day"});
        expense.date = fitted->date;
        if (fitted->odometer) {
            expense.odometer = fitted->odometer;
            expense.distanceUnit = fitted->unit;
        }
        expense.category = isTyre(part->kind) ? "tyres" : "parts";
        expense.description = part->title();
        expense.amount = *price;
        // Checked before either file is written, so a price that is refused changes nothing.
        if (const auto fault = expenseFault(expense))
            return std::unexpected(FileError{expensesFile, *fault});
        bool replaced = false;
        if (before) {
            // Keeping the id means a new price overwrites the same expense, and the part's link to
            // it stays valid.
            expense.id = *before;
            const auto done = replaceExpense(expensesFile, expense);
            if (!done)
                return std::unexpected(done.error());
            replaced = *done;
        }
        // An expense deleted in the Costs window meanwhile is made again.
        if (!replaced) {
            const auto added = addExpense(expensesFile, expense);
            if (!added)
                return std::unexpected(added.error());
            part->expense = *added;
        }
    }
    // A new price on an existing expense leaves the id as it was, so only the expenses file is
    // written.
    if (part->expense == before)
        return part->expense;
    const std::optional<std::uint64_t> now = part->expense;
    if (const auto written = writePartsList(partsFile, *list); !written)
        return std::unexpected(written.error());
    return now;
}

// Gives a part's price the receipt record of its expense, or nullopt when it has no price. Only
// the id, the bike and the day are filled in, from the part itself and without reading the
// expenses file; a part never fitted leaves the day at its default.
std::optional<ReceiptRecord> partReceiptRecord(const Part &part)
{
    if (!part.expense)
        return std::nullopt;
    Expense expense;
    expense.id = *part.expense;
    expense.bike = part.bike;
    if (const auto fitted = part.firstFitted())
        expense.date = fitted->date;
    return ReceiptRecord::expense(expense);
}

} // namespace moltrax
