/*
 * Turns a tracker's export into vehicles with fill-ups, services, expenses and a list of rows that
 * could not be read. readImport splits the text into tables, ties columns to roles by the format's
 * words or by the mapping, and leaves out tables that lack a needed column. The tables kept are
 * gone over twice: tally collects how their numbers and dates look, which settles the decimal mark
 * and date order unless a mapping gives them, and RowReader then reads row by row with both. The
 * passes cannot be merged, since 03/04/2024 alone does not say which part is the day.
 */
#include "core/model/imports/ImportReader.h"

#include "core/model/common/AsciiText.h"
#include "core/model/costs/Expenses.h"
#include "core/model/imports/ImportTables.h"
#include "core/model/imports/ImportText.h"
#include "core/model/imports/TrackerColumns.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace moltrax {

namespace {

// What the reader makes of each column of one table.
struct TableColumns {
    std::array<std::size_t, RoleCount> at;      // npos where no column has the role
    // A role without a column keeps empty units, so distanceUnit and volumeUnit can look here
    // without asking has() first.
    std::array<ColumnUnits, RoleCount> units{}; // as the column's name states them
    std::array<std::string, RoleCount> header;  // as the file spells it, for messages
    std::array<bool, RoleCount> inverted{};     // a yes means the opposite (IsFillToFull read as Partial)

    bool has(Role role) const { return at[role] != std::string_view::npos; }
};

// Goes through the words rather than the columns, so the order of the words is a ranking: the
// first word found in the header takes the role, and later words for that role are passed over.
// Where two columns share a name, the leftmost is used.
TableColumns columnsOf(const ImportTable &table, std::span<const ColumnWord> words)
{
    TableColumns columns;
    // The array has no initial value of its own, and a 0 would mean the first column, so every
    // role must start at npos.
    columns.at.fill(std::string_view::npos);
    std::vector<ColumnName> names;
    names.reserve(table.header.size());
    for (const std::string &h : table.header)
        names.push_back(columnName(h));
    for (const ColumnWord &word : words) {
        if (columns.has(word.role))
            continue;
        const auto it = std::ranges::find(names, word.name, &ColumnName::name);
        if (it == names.end())
            continue;
        const auto index = static_cast<std::size_t>(it - names.begin());
        // One column, one role: "price" is not both the total and the unit price.
        if (std::ranges::find(columns.at, index) != columns.at.end())
            continue;
        columns.at[word.role] = index;
        columns.units[word.role] = it->units;
        // A unit that the format ties to the word replaces the one read from the header, while the
        // gallons flag is set when either of them sets it.
        if (word.units.distance)
            columns.units[word.role].distance = word.units.distance;
        if (word.units.volume)
            columns.units[word.role].volume = word.units.volume;
        columns.units[word.role].gallons = columns.units[word.role].gallons || word.units.gallons;
        columns.header[word.role] = table.header[index];
    }
    return columns;
}

// The mapping lists a role for each column by position. The loop ends with the shorter of mapping
// and header, so a file with fewer columns than the mapping is no problem. When two columns are
// mapped to one role, the left one keeps it. Units stay empty here because readImport puts the
// mapping's units into the facts.
TableColumns columnsOf(const ImportTable &table, const ColumnMapping &mapping)
{
    TableColumns columns;
    columns.at.fill(std::string_view::npos);
    for (std::size_t c = 0; c < mapping.columns.size() && c < table.header.size(); ++c) {
        const Role role = roleOf(mapping.columns[c]);
        if (role == NoRole || columns.has(role))
            continue;
        columns.at[role] = c;
        columns.header[role] = table.header[c];
    }
    return columns;
}

// One table with what its reader knows of it.
struct PlannedTable {
    // Points into the tables that readImport split, which must stay in place as long as the plan
    // is used.
    const ImportTable *table = nullptr;
    TableColumns columns;
    TableRules rules;
};

// A role without a column has npos, which is never below the row's size, so a missing column and a
// row cut short both give an empty field. Callers therefore need no bounds check of their own.
std::string_view field(std::span<const std::string> row, const TableColumns &columns, Role role)
{
    const std::size_t at = columns.at[role];
    return at < row.size() ? std::string_view(row[at]) : std::string_view();
}

// Reads the rows of one planned table. It keeps references to the plan, the options and the facts,
// so all three must outlive it, and it holds nothing from one row to the next. The methods that
// can fail return the first fault they meet as a sentence, which readImport lists with the row's
// line.
class RowReader {
public:
    RowReader(const PlannedTable &plan, const ImportReadOptions &options, char mark, DateOrder order,
              const VehicleFacts &facts)
        : plan(plan), columns(plan.columns), options(options), mark(mark), order(order), facts(facts)
    {
    }

    using Row = std::span<const std::string>;

    ImportKind kindOf(Row row) const
    {
        // A category may be written as a key into the file's own category list, so it is exchanged
        // for its name before it is judged. Rows of such a table become services or expenses,
        // never fill-ups.
        if (plan.rules.kindByCategory) {
            std::string_view category = field(row, columns, CategoryRole);
            if (const auto named = facts.categories.find(category); named != facts.categories.end())
                category = named->second;
            return isServiceCategory(category) ? ImportKind::Service : ImportKind::Expense;
        }
        if (!columns.has(KindRole))
            return plan.rules.kind;
        // An empty or unknown word falls back to the table's own kind instead of refusing the row.
        return kindFromWords(field(row, columns, KindRole)).value_or(plan.rules.kind);
    }

    std::expected<std::chrono::year_month_day, std::string> date(Row row) const
    {
        std::chrono::year_month_day date{};
        // Separate day, month and year columns count only when there is no date column; where both
        // exist, the date column is read.
        if (columns.has(YearRole) && !columns.has(DateRole)) {
            if (auto problem = splitDate(row, date))
                return std::unexpected(std::move(*problem));
            return date;
        }
        const std::string_view text = field(row, columns, DateRole);
        if (auto problem = readDate(text, dayMonthDate(text), order, date))
            return std::unexpected(std::move(*problem));
        return date;
    }

    // The field's number, nullopt when it is empty; or the reason it is no number.
    std::expected<std::optional<double>, std::string> number(Row row, Role role, std::string_view what) const
    {
        const std::string_view text = field(row, columns, role);
        const NumberShape shape(text);
        // An empty field is not a fault here, so callers can tell a cost left out from a cost of
        // 0.
        if (shape.text.empty())
            return std::nullopt;
        double value = 0;
        // The shape's own quick reading is tried first, and readNumber takes over where that
        // declines. Only when both fail is the row refused, with the field quoted as the file has
        // it.
        if (!shape.quickly(mark, value)) {
            const auto read = readNumber(shape.text, mark);
            if (!read)
                return std::unexpected("The " + std::string(what) + " " + inQuotes(text) + " is not a number.");
            value = *read;
        }
        return value;
    }

    // Two things can go wrong and each has its own message: the field holds something that is no
    // number, or it is empty. The first is passed on from number(), the second is made here.
    std::expected<double, std::string> required(Row row, Role role, std::string_view what) const
    {
        auto read = number(row, role, what);
        if (!read)
            return std::unexpected(std::move(read.error()));
        if (!*read)
            return std::unexpected("The row has no " + std::string(what) + ".");
        return **read;
    }

    // 1 for yes, 0 for no, -1 when the field is empty; or the reason it is neither.
    std::expected<int, std::string> yesNo(Row row, Role role) const
    {
        const std::string_view text = ascii::trimmed(field(row, columns, role));
        if (text.empty())
            return -1;
        // The column may answer with a word for full or partial instead of yes or no, and the
        // meaning then hangs on the role: "partial" is a yes (1) in a partial column but a no (0)
        // in a full one.
        if (const auto word = fullOrPartial(text))
            return role == PartialRole ? (*word ? 0 : 1) : (*word ? 1 : 0);
        const auto read = readYesNo(text);
        if (!read)
            return std::unexpected("The " + columns.header[role] + " value " + inQuotes(text) +
                                   " is neither yes nor no.");
        return *read ? 1 : 0;
    }

    // The closest statement wins: the row's own unit field, then the unit in the column's name,
    // then what the file or the mapping says, and last the unit given in the options. A row whose
    // unit word is not recognised moves on to the next source.
    DistanceUnit distanceUnit(Row row, Role role) const
    {
        if (columns.has(RowDistanceRole))
            if (const auto unit = distanceUnitFromWord(field(row, columns, RowDistanceRole)))
                return *unit;
        if (columns.units[role].distance)
            return *columns.units[role].distance;
        return facts.distance.value_or(options.distance);
    }

    // Follows the same order as distanceUnit, with one more step for a column that says gallons
    // but not which.
    VolumeUnit volumeUnit(Row row) const
    {
        if (columns.has(RowVolumeRole))
            if (const auto unit = volumeUnitFromWord(field(row, columns, RowVolumeRole), options.volume))
                return *unit;
        if (columns.units[QuantityRole].volume)
            return *columns.units[QuantityRole].volume;
        // Bare gallons take the volume unit of the options, unless that is litres, which would
        // contradict the column; then US gallons are assumed.
        if (columns.units[QuantityRole].gallons)
            return options.volume == VolumeUnit::Litres ? VolumeUnit::UsGallons : options.volume;
        return facts.volume.value_or(options.volume);
    }

    // Fills f field by field and stops at the first fault, so f may be half filled when an error
    // is returned and must then be dropped. Date, odometer and quantity are required; the costs
    // and flags may be empty.
    std::expected<void, std::string> fillUp(Row row, FillUp &f) const
    {
        auto date = this->date(row);
        if (!date)
            return std::unexpected(std::move(date.error()));
        f.date = *date;
        auto odometer = required(row, OdometerRole, "odometer reading");
        if (!odometer)
            return std::unexpected(std::move(odometer.error()));
        f.odometer = *odometer;
        f.distanceUnit = distanceUnit(row, OdometerRole);
        auto quantity = required(row, QuantityRole, "quantity");
        if (!quantity)
            return std::unexpected(std::move(quantity.error()));
        f.quantity = *quantity;
        f.volumeUnit = volumeUnit(row);
        auto total = number(row, TotalCostRole, "total cost");
        if (!total)
            return std::unexpected(std::move(total.error()));
        // The price is read even when a total is there, so a malformed price refuses the row
        // either way. It is used only for an empty total: 3.459 for each of 10.2 units is 35.2818,
        // stored as 35.28. With neither, the total cost is not set.
        auto price = number(row, UnitPriceRole, "price per unit");
        if (!price)
            return std::unexpected(std::move(price.error()));
        // A price per unit is never a total: it gives one only with the quantity, to the cent as a pump shows it.
        if (*total)
            f.totalCost = **total;
        else if (*price)
            f.totalCost = std::round(**price * f.quantity * 100) / 100;
        auto full = yesNo(row, FullRole);
        if (!full)
            return std::unexpected(std::move(full.error()));
        auto partial = yesNo(row, PartialRole);
        if (!partial)
            return std::unexpected(std::move(partial.error()));
        // An empty field is -1, so a fill-up counts as full unless one of the two columns says
        // otherwise. A file may have either column, both or none.
        f.full = *full != 0 && *partial != 1;
        auto missed = yesNo(row, MissedRole);
        if (!missed)
            return std::unexpected(std::move(missed.error()));
        // The opposite default: only a plain yes marks a missed fill-up, and an empty field means
        // none was missed.
        f.missed = *missed == 1;
        // Comes after the yes and no columns so that kinds 2 and 3 override them; other values
        // leave both flags as they are.
        if (columns.has(FuelingTypeRole)) {
            // Spritmonitor's kinds: 1 full, 2 partial, 3 the first after a gap, 0 one it marks invalid.
            const std::string_view kind = ascii::trimmed(field(row, columns, FuelingTypeRole));
            if (kind == "0")
                return std::unexpected(std::string("The tracker marks this fill-up as invalid."));
            if (kind == "2")
                f.full = false;
            if (kind == "3")
                f.missed = true;
        }
        f.station = std::string(ascii::trimmed(field(row, columns, StationRole)));
        f.notes = notes(row);
        f.source = options.source;
        // Checked last, once the numbers, units and computed total are all in place.
        if (auto fault = fillUpNumberFault(f))
            return std::unexpected(std::move(*fault));
        return {};
    }

    // Only the date is required. Odometer and cost may be empty and are then left unset, which is
    // why the range checks below first ask whether there is a value.
    std::expected<ImportedService, std::string> service(Row row) const
    {
        ImportedService s;
        auto date = this->date(row);
        if (!date)
            return std::unexpected(std::move(date.error()));
        s.date = *date;
        auto odometer = number(row, OdometerRole, "odometer reading");
        if (!odometer)
            return std::unexpected(std::move(odometer.error()));
        s.odometer = *odometer;
        s.distanceUnit = distanceUnit(row, OdometerRole);
        auto cost = number(row, TotalCostRole, "cost");
        if (!cost)
            return std::unexpected(std::move(cost.error()));
        s.cost = *cost;
        // A cost of 0 is accepted for a service, unlike an expense, whose amount must be above 0.
        if (s.cost && (*s.cost < 0 || *s.cost >= static_cast<double>(moneyLimitMajor)))
            return std::unexpected(std::string("The cost must be a number of 0 or more and below 1000000000."));
        if (s.odometer && (*s.odometer < 0 || *s.odometer >= 10'000'000))
            return std::unexpected(
                std::string("The odometer reading must be a number of 0 or more and below 10000000."));
        s.shop = std::string(ascii::trimmed(field(row, columns, StationRole)));
        s.description = description(row);
        s.notes = notes(row);
        return s;
    }

    std::expected<ImportedExpense, std::string> expense(Row row) const
    {
        ImportedExpense e;
        auto date = this->date(row);
        if (!date)
            return std::unexpected(std::move(date.error()));
        e.date = *date;
        auto odometer = number(row, OdometerRole, "odometer reading");
        if (!odometer)
            return std::unexpected(std::move(odometer.error()));
        e.odometer = *odometer;
        e.distanceUnit = distanceUnit(row, OdometerRole);
        // An expense without an amount says nothing, so an empty field refuses the row here, where
        // a service would be kept without its cost.
        auto amount = required(row, TotalCostRole, "amount");
        if (!amount)
            return std::unexpected(std::move(amount.error()));
        e.amount = *amount;
        if (e.amount <= 0 || e.amount >= static_cast<double>(moneyLimitMajor))
            return std::unexpected(std::string("The amount must be a number above 0 and below 1000000000."));
        e.description = description(row);
        // Both texts end up in the one description: "Tyres" with the note "front" becomes "Tyres
        // (front)", and a note alone becomes the description.
        if (const std::string n = notes(row); !n.empty())
            e.description = e.description.empty() ? n : e.description + " (" + n + ")";
        // The words that decide the category come from the category field, through the file's
        // category list if it is a key there. With that field empty, the kind and the description
        // are used together.
        std::string words = std::string(field(row, columns, CategoryRole));
        if (const auto named = facts.categories.find(words); named != facts.categories.end())
            words = named->second;
        if (words.empty())
            words = std::string(field(row, columns, KindRole)) + " " + e.description;
        // A category fixed by the table's rules goes before anything the row says.
        e.category = plan.rules.category.empty() ? expenseCategoryFromWords(words) : plan.rules.category;
        // Must follow the choice of words above: an expense with no description or notes is
        // described by its category or kind, such as "Toll".
        if (e.description.empty())
            e.description = std::string(ascii::trimmed(words));
        return e;
    }

    // The vehicle column decides whenever the table has one, even if the field is empty; the name
    // from the file's facts serves only tables without that column.
    std::string vehicle(Row row) const
    {
        if (columns.has(VehicleRole))
            return std::string(ascii::trimmed(field(row, columns, VehicleRole)));
        return facts.name;
    }

private:
    // Returns the reason on failure and nullopt on success, the reverse of the other readers here,
    // and writes the date through its parameter.
    std::optional<std::string> splitDate(Row row, std::chrono::year_month_day &date) const
    {
        const auto part = [&](Role role) -> std::optional<unsigned> {
            const std::string_view text = ascii::trimmed(field(row, columns, role));
            // Anything but one to four digits is tried as a month's name, so "March" works as well
            // as "3". The limit of four digits also keeps the sum below from overflowing.
            if (text.empty() || text.size() > 4 || !std::ranges::all_of(text, ascii::isDigit))
                return monthFromName(text);
            unsigned value = 0;
            for (const char c : text)
                value = value * 10 + static_cast<unsigned>(c - '0');
            return value;
        };
        const auto day = part(DayRole), month = part(MonthRole), year = part(YearRole);
        if (!day || !month || !year)
            return "The row has no date.";
        long y = *year;
        // A year of one or two digits gets its century, with the turn at 30: "24" is 2024, "29" is
        // 2029 and "30" is 1930.
        if (field(row, columns, YearRole).size() <= 2)
            y += y < 30 ? 2000 : 1900;
        date = std::chrono::year_month_day{std::chrono::year(static_cast<int>(y)), std::chrono::month(*month),
                                           std::chrono::day(*day)};
        // ok() catches days the month does not have, such as 31 April or 29 February 2023.
        if (y < 1 || y > 9999 || !date.ok())
            return "The date " + std::to_string(*day) + "/" + std::to_string(*month) + "/" + std::to_string(y) +
                   " is not a date.";
        return std::nullopt;
    }

    std::string description(Row row) const { return std::string(ascii::trimmed(field(row, columns, DescriptionRole))); }

    std::string notes(Row row) const { return std::string(ascii::trimmed(field(row, columns, NotesRole))); }

    const PlannedTable &plan;
    const TableColumns &columns;
    const ImportReadOptions &options;
    char mark;
    DateOrder order;
    const VehicleFacts &facts;
};

// Finds the vehicle by its exact name or appends it, so vehicles stand in the order the file first
// mentions them. The reference lasts only until the next vehicle is added, so readImport asks
// again for each row.
ImportedVehicle &vehicleNamed(ImportedFile &file, const std::string &name)
{
    for (ImportedVehicle &v : file.vehicles)
        if (v.name == name)
            return v;
    ImportedVehicle &added = file.vehicles.emplace_back();
    added.name = name;
    return added;
}

// Adds one table's evidence to the counts of the whole file. Separate day, month and year columns
// give nothing to the date count, as their order is never in doubt. The four number columns are
// counted together because one decimal mark has to fit them all.
void tally(Tally &tally, const PlannedTable &plan)
{
    const ImportTable &table = *plan.table;
    for (std::size_t r = 0; r < table.rows(); ++r) {
        const auto row = table.row(r);
        if (plan.columns.has(DateRole))
            tally.date(dayMonthDate(field(row, plan.columns, DateRole)));
        for (const Role role : {OdometerRole, QuantityRole, TotalCostRole, UnitPriceRole})
            if (plan.columns.has(role))
                tally.number(NumberShape(field(row, plan.columns, role)));
    }
}

std::string missingColumnReason(Role role)
{
    switch (role) {
    case DateRole:
        return "The file has no date column (date or fuelup_date).";
    case OdometerRole:
        return "The file has no odometer column (odometer or mileage).";
    case QuantityRole:
        return "The file has no quantity column (gallons, liters, litres, quantity or fuel).";
    default:
        return "The file has no amount column (cost or total cost).";
    }
}

// What a table of this kind cannot do without; nullopt when it has it all.
std::optional<Role> missingRole(const PlannedTable &plan)
{
    const TableColumns &c = plan.columns;
    // The three split columns stand in for a date column only when all are there. For a service
    // table the date is the sole demand.
    if (!c.has(DateRole) && !(c.has(DayRole) && c.has(MonthRole) && c.has(YearRole)))
        return DateRole;
    // A table whose rows say their own kind needs what its fill-ups need only when it may hold fill-ups.
    if (plan.rules.kind == ImportKind::FillUp) {
        if (!c.has(OdometerRole))
            return OdometerRole;
        if (!c.has(QuantityRole))
            return QuantityRole;
    }
    if (plan.rules.kind == ImportKind::Expense && !c.has(TotalCostRole))
        return TotalCostRole;
    return std::nullopt;
}

} // namespace

std::expected<ImportedFile, ImportFileError> readImport(std::string_view text, const ImportReadOptions &options)
{
    // Left in place, the byte order mark would become part of the first column's name, which would
    // then match no known word.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const char separator = options.mapping ? options.mapping->separator : importSeparator(text);
    const ImportTables split = splitImportTables(text, separator);
    // The header goes along with an error so that the mapping step can show the columns. It is the
    // first table's, and empty when the split gave no table.
    const auto headerOf = [&]() {
        return split.tables.empty() ? std::vector<std::string>{} : split.tables.front().header;
    };
    // Comes before the check for an empty file, so that a broken text is reported by its line and
    // not as empty.
    if (split.error)
        return std::unexpected(ImportFileError{
            "Line " + std::to_string(split.error->line) + ": " + split.error->reason + ".", false, {}, separator});
    if (split.tables.empty() || split.tables.front().header.empty())
        return std::unexpected(ImportFileError{"The file is empty.", false, {}, separator});

    ImportedFile file;
    file.separator = separator;
    file.format = options.mapping ? ImportFormat::Mapped : detectFormat(split);
    // A file nobody knows is tried by the usual column names, which then say what it lacks.
    const TrackerFormat &format =
        trackerFormat(file.format == ImportFormat::Unknown ? ImportFormat::Columns : file.format);
    // What the file as a whole says of its vehicle, units, currency and categories; the rows fall
    // back on it.
    VehicleFacts facts = vehicleFacts(split, format);
    if (options.mapping) {
        // The rider said the units of the file's readings.
        facts.distance = options.mapping->distance;
        facts.volume = options.mapping->volume;
    }
    file.statedDistance = facts.distance;
    file.statedVolume = facts.volume;
    file.currency = facts.currency;

    std::vector<PlannedTable> plans;
    // Keeps the first lack found, to be reported only if no table at all can be read.
    std::optional<Role> missing;
    for (const ImportTable &table : split.tables) {
        // These empty columns would claim column 0 for every role; both branches below replace
        // them before missingRole looks.
        PlannedTable plan{&table, {}, {}};
        if (options.mapping) {
            plan.columns = columnsOf(table, *options.mapping);
            plan.rules.kind = options.mapping->kind;
        } else {
            const auto rules = format.rulesFor(table);
            if (!rules)
                continue; // a section nobody reads: the vehicle, the categories, the trips
            plan.rules = *rules;
            plan.columns = columnsOf(table, plan.rules.words);
        }
        if (const auto role = missingRole(plan)) {
            missing = missing.value_or(*role);
            continue;
        }
        // Units in column names count as the file's own statement only when the facts or mapping
        // gave none, and the first table that names one wins.
        for (const Role role : {OdometerRole, QuantityRole}) {
            const ColumnUnits &units = plan.columns.units[role];
            if (units.distance && !file.statedDistance)
                file.statedDistance = units.distance;
            if (units.volume && !file.statedVolume)
                file.statedVolume = units.volume;
        }
        plans.push_back(std::move(plan));
    }
    if (plans.empty()) {
        // Mapping is offered when the format was not recognised, was read by the usual column
        // names, or was mapped already. file.format still says Unknown here, although the usual
        // column names were tried for it.
        const bool known = file.format != ImportFormat::Unknown && file.format != ImportFormat::Columns;
        return std::unexpected(
            ImportFileError{missing ? missingColumnReason(*missing) : "The file has no rows to read.",
                            !known || options.mapping.has_value(), headerOf(), separator});
    }

    // How to read numbers and dates is decided by the whole file.
    Tally counts;
    for (const PlannedTable &plan : plans)
        tally(counts, plan);
    if (options.mapping) {
        file.decimalMark = options.mapping->decimalMark;
        file.dateOrder = options.mapping->dateOrder;
    } else {
        file.decimalMark = decideDecimalMark(counts, separator);
        // The order asked for in the options goes before the format's usual one; decideDateOrder
        // weighs either against the dates counted.
        DateDecision dates = decideDateOrder(counts, options.dateOrder ? options.dateOrder : format.dateOrder);
        file.dateOrder = dates.order;
        file.dateNotice = std::move(dates.notice);
    }

    // plans no longer grows from here on, so the references each reader keeps into it stay valid.
    for (const PlannedTable &plan : plans) {
        const RowReader reader(plan, options, file.decimalMark, file.dateOrder, facts);
        const ImportTable &table = *plan.table;
        for (std::size_t r = 0; r < table.rows(); ++r) {
            const auto row = table.row(r);
            const std::size_t line = table.lines[r];
            // The vehicle is added before its row is read, so one whose rows all fail still
            // appears, with its unreadable rows.
            ImportedVehicle &vehicle = vehicleNamed(file, reader.vehicle(row));
            const ImportKind kind = reader.kindOf(row);
            const auto problem = [&](std::string reason) {
                vehicle.unreadable.push_back({line, kind, std::move(reason)});
            };
            switch (kind) {
            case ImportKind::FillUp: {
                ImportedFillUp f{line, {}};
                if (auto read = reader.fillUp(row, f.fillUp); !read)
                    problem(std::move(read.error()));
                else
                    vehicle.fillUps.push_back(std::move(f));
                break;
            }
            case ImportKind::Service:
                if (auto s = reader.service(row)) {
                    s->line = line;
                    vehicle.services.push_back(std::move(*s));
                } else {
                    problem(std::move(s.error()));
                }
                break;
            case ImportKind::Expense:
                if (auto e = reader.expense(row)) {
                    e->line = line;
                    vehicle.expenses.push_back(std::move(*e));
                } else {
                    problem(std::move(e.error()));
                }
                break;
            }
        }
    }
    // The lists are kept by line. Tables and rows were read in turn, so a list is sorted only if
    // it is found out of order, and problems with equal lines keep their order.
    for (ImportedVehicle &vehicle : file.vehicles)
        if (!std::ranges::is_sorted(vehicle.unreadable, {}, &ImportProblem::line))
            std::ranges::stable_sort(vehicle.unreadable, {}, &ImportProblem::line);
    return file;
}

} // namespace moltrax
