/*
 * Works out what each column of a rider's CSV file means and stores the answers for the next file
 * with the same header. suggestedMapping makes a first guess from the column names and the cells,
 * and mappingProblem tells why a mapping cannot be used yet. ImportMappings keeps one mapping a
 * header. The stored form is itself a CSV file with one mapping a row, and rememberImportMapping
 * reads, changes and replaces it under a lock.
 */
#include "core/model/imports/ColumnMapping.h"

#include "core/model/common/AsciiText.h"
#include "core/model/imports/ImportTables.h"
#include "core/model/imports/ImportText.h"
#include "core/model/imports/TrackerColumns.h"
#include "core/records/Csv.h"
#include "core/records/FileLock.h"
#include "core/records/OwnFile.h"
#include "core/records/TextEncoding.h"

#include <algorithm>
#include <array>

namespace moltrax {

namespace {

// The order matters inside this code: readImportMappings asks for fields by their index here, and
// writeImportMappings lists its values in the same order. In a file being read the columns may
// stand in another order, since they are found by name.
constexpr std::array<std::string_view, 8> fileColumns = {
    "header", "columns", "kind", "separator", "decimal_mark", "date_order", "distance_unit", "quantity_unit"};

// As the file writes each MappedColumn, in the order of allMappedColumns.
constexpr std::array<std::string_view, std::size(allMappedColumns)> columnSymbols = {
    "ignored", "date",   "odometer", "quantity", "total_cost", "unit_price",  "full",
    "partial", "missed", "station",  "notes",    "vehicle",    "description", "category"};

std::string_view symbolOf(MappedColumn column)
{
    // The position in allMappedColumns is the index into columnSymbols. A column that is not in
    // that list would index one past the end, so a new MappedColumn needs an entry in both.
    return columnSymbols[static_cast<std::size_t>(std::ranges::find(allMappedColumns, column) - allMappedColumns)];
}

std::optional<MappedColumn> columnFromSymbol(std::string_view symbol)
{
    const auto it = std::ranges::find(columnSymbols, symbol);
    if (it == columnSymbols.end())
        return std::nullopt;
    return allMappedColumns[static_cast<std::size_t>(it - columnSymbols.begin())];
}

std::string_view kindSymbol(ImportKind kind)
{
    // The reverse of kindFromSymbol: both must know the same words, or a stored mapping is left
    // out when it is read back.
    return kind == ImportKind::FillUp ? "fillup" : kind == ImportKind::Service ? "service" : "expense";
}

std::optional<ImportKind> kindFromSymbol(std::string_view symbol)
{
    if (symbol == "fillup")
        return ImportKind::FillUp;
    if (symbol == "service")
        return ImportKind::Service;
    if (symbol == "expense")
        return ImportKind::Expense;
    return std::nullopt;
}

// The names without case and surrounding blanks: "Datum " and "datum" are one header.
std::vector<std::string> headerKey(std::span<const std::string> header)
{
    std::vector<std::string> key;
    key.reserve(header.size());
    for (const std::string &name : header)
        key.push_back(ascii::folded(name));
    return key;
}

// The header's names as one CSV row, for one field of the file.
std::string joined(const std::vector<std::string> &names)
{
    std::string row;
    appendCsvRow(row, names);
    // The row's own line ending has to go, because the row becomes a single field inside another
    // row.
    while (row.ends_with('\n') || row.ends_with('\r'))
        row.pop_back();
    return row;
}

// The column a name says it is, as the usual names say: the mapping step's first guess.
MappedColumn guessed(std::string_view header)
{
    // The list below is compared with the name that columnName returns, not with the header as
    // typed, so a new entry must be spelt as columnName gives it. Only a whole name matches.
    const std::string name = columnName(header).name;
    struct Guess {
        std::string_view name;
        MappedColumn column;
    };
    static constexpr Guess guesses[] = {{"date", MappedColumn::Date},
                                        {"datum", MappedColumn::Date},
                                        {"fecha", MappedColumn::Date},
                                        {"data", MappedColumn::Date},
                                        {"day", MappedColumn::Date},
                                        {"odometer", MappedColumn::Odometer},
                                        {"odo", MappedColumn::Odometer},
                                        {"mileage", MappedColumn::Odometer},
                                        {"kmstand", MappedColumn::Odometer},
                                        {"km", MappedColumn::Odometer},
                                        {"quantity", MappedColumn::Quantity},
                                        {"gallons", MappedColumn::Quantity},
                                        {"litres", MappedColumn::Quantity},
                                        {"liters", MappedColumn::Quantity},
                                        {"volume", MappedColumn::Quantity},
                                        {"fuel", MappedColumn::Quantity},
                                        {"menge", MappedColumn::Quantity},
                                        {"totalcost", MappedColumn::TotalCost},
                                        {"total", MappedColumn::TotalCost},
                                        {"cost", MappedColumn::TotalCost},
                                        {"amount", MappedColumn::TotalCost},
                                        {"betrag", MappedColumn::TotalCost},
                                        {"kosten", MappedColumn::TotalCost},
                                        {"priceperunit", MappedColumn::UnitPrice},
                                        {"unitprice", MappedColumn::UnitPrice},
                                        {"price", MappedColumn::UnitPrice},
                                        {"full", MappedColumn::Full},
                                        {"fulltank", MappedColumn::Full},
                                        {"partial", MappedColumn::Partial},
                                        {"missed", MappedColumn::Missed},
                                        {"station", MappedColumn::Station},
                                        {"notes", MappedColumn::Notes},
                                        {"note", MappedColumn::Notes},
                                        {"comment", MappedColumn::Notes},
                                        {"vehicle", MappedColumn::Vehicle},
                                        {"car", MappedColumn::Vehicle},
                                        {"description", MappedColumn::Description},
                                        {"category", MappedColumn::Category}};
    for (const Guess &g : guesses)
        if (name == g.name)
            return g.column;
    return MappedColumn::Ignored;
}

} // namespace

// The wording shown to the rider, also used in mappingProblem's messages. The stored file uses
// columnSymbols instead, so a change of wording here does not affect mappings already saved.
std::string_view mappedColumnName(MappedColumn column)
{
    switch (column) {
    case MappedColumn::Ignored:
        return "Ignored";
    case MappedColumn::Date:
        return "Date";
    case MappedColumn::Odometer:
        return "Odometer";
    case MappedColumn::Quantity:
        return "Quantity";
    case MappedColumn::TotalCost:
        return "Total cost";
    case MappedColumn::UnitPrice:
        return "Price per unit";
    case MappedColumn::Full:
        return "Full tank";
    case MappedColumn::Partial:
        return "Partial fill-up";
    case MappedColumn::Missed:
        return "Missed fill-up before";
    case MappedColumn::Station:
        return "Station";
    case MappedColumn::Notes:
        return "Notes";
    case MappedColumn::Vehicle:
        return "Vehicle";
    case MappedColumn::Description:
        return "Description";
    case MappedColumn::Category:
        return "Category";
    }
    return "Ignored";
}

std::vector<std::vector<std::string>> firstRows(std::string_view text, char separator, std::size_t count)
{
    // A UTF-8 byte order mark would otherwise become part of the first column's name.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<std::vector<std::string>> rows;
    CsvScanner scanner(text, separator);
    // One row more than count, for the header: a count of 5 gives up to six rows. Blank rows are
    // skipped without being counted, and a shorter text gives what it has.
    while (rows.size() <= count && scanner.next()) {
        const auto fields = scanner.fields();
        // A row of nothing but separators and blanks, such as ";;", counts as blank.
        if (std::ranges::all_of(fields, [](std::string_view f) { return ascii::trimmed(f).empty(); }))
            continue;
        std::vector<std::string> &row = rows.emplace_back();
        for (const std::string_view field : fields)
            row.push_back(decodeText(field));
    }
    return rows;
}

ColumnMapping suggestedMapping(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    ColumnMapping mapping;
    // The separator comes first because splitting the text into tables depends on it.
    mapping.separator = importSeparator(text);
    const ImportTables split = splitImportTables(text, mapping.separator);
    // With no table there is only the separator to suggest; the header and the columns stay empty,
    // which mappingProblem then answers by asking for the date column.
    if (split.tables.empty())
        return mapping;
    // Only the first table is looked at, both for the names and for the cells.
    const ImportTable &table = split.tables.front();
    mapping.header = table.header;
    for (const std::string &name : table.header) {
        MappedColumn column = guessed(name);
        // Each role once: a second "price" or "date" stays ignored until the rider says otherwise.
        if (column != MappedColumn::Ignored && std::ranges::find(mapping.columns, column) != mapping.columns.end())
            column = MappedColumn::Ignored;
        // One entry for each header name, ignored ones included: columns and header must stay
        // equally long, as mappingProblem checks.
        mapping.columns.push_back(column);
        // The units come from the name, but count only if the column kept its role. With two
        // quantity columns the second is ignored by now, so its unit cannot replace the first
        // one's.
        const ColumnUnits units = columnName(name).units;
        if (column == MappedColumn::Odometer && units.distance)
            mapping.distance = *units.distance;
        if (column == MappedColumn::Quantity && units.volume)
            mapping.volume = *units.volume;
    }
    // The rows decide the decimal mark and the date order, as a known format's do: every cell, since no column
    // is named for sure yet.
    Tally tally;
    for (std::size_t r = 0; r < table.rows(); ++r)
        for (const std::string &cell : table.row(r)) {
            // A cell that reads as a date is kept out of the number tally, so that its punctuation
            // has no say in the decimal mark.
            const auto date = dayMonthDate(cell);
            tally.date(date);
            if (!date)
                tally.number(NumberShape(cell));
        }
    mapping.decimalMark = decideDecimalMark(tally, mapping.separator);
    mapping.dateOrder = decideDateOrder(tally, std::nullopt).order;
    // Without a quantity the rows cannot be fill-ups. Date, Cost and Category suggest an expense;
    // Date, Odometer and Description suggest a service. With a quantity column the kind stays as
    // the new mapping had it.
    if (std::ranges::find(mapping.columns, MappedColumn::Quantity) == mapping.columns.end())
        mapping.kind = std::ranges::find(mapping.columns, MappedColumn::Category) != mapping.columns.end()
                           ? ImportKind::Expense
                           : ImportKind::Service;
    return mapping;
}

// Gives the first problem found, so the rider is told one thing at a time, or nullopt when the
// mapping can be used. readImportMappings puts stored rows through the same checks.
std::optional<std::string> mappingProblem(const ColumnMapping &mapping)
{
    if (mapping.columns.size() != mapping.header.size())
        return "The mapping does not fit the file's columns.";
    // Ignored is the one role that may be given to several columns.
    for (const MappedColumn column : allMappedColumns)
        if (column != MappedColumn::Ignored && std::ranges::count(mapping.columns, column) > 1)
            return "Only one column can be the " + std::string(mappedColumnName(column)) + ".";
    const auto has = [&](MappedColumn column) {
        return std::ranges::find(mapping.columns, column) != mapping.columns.end();
    };
    if (!has(MappedColumn::Date))
        return "Name the date column.";
    // What is needed besides the date depends on the kind: odometer and quantity for a fill-up,
    // the total cost for an expense, nothing more for a service.
    if (mapping.kind == ImportKind::FillUp && !has(MappedColumn::Odometer))
        return "Name the odometer column.";
    if (mapping.kind == ImportKind::FillUp && !has(MappedColumn::Quantity))
        return "Name the quantity column.";
    if (mapping.kind == ImportKind::Expense && !has(MappedColumn::TotalCost))
        return "Name the total cost column.";
    if (mapping.separator != ',' && mapping.separator != ';' && mapping.separator != '\t')
        return "The separator must be a comma, a semicolon or a tab.";
    if (mapping.decimalMark != '.' && mapping.decimalMark != ',')
        return "The decimal mark must be a point or a comma.";
    return std::nullopt;
}

std::optional<ColumnMapping> ImportMappings::find(std::span<const std::string> header) const
{
    // Names are compared in order, so the same names in another order, or with one column more,
    // are a different header. The result is a copy; changing it does not change what is stored.
    const auto key = headerKey(header);
    for (const ColumnMapping &mapping : mappings)
        if (headerKey(mapping.header) == key)
            return mapping;
    return std::nullopt;
}

void ImportMappings::remember(const ColumnMapping &mapping)
{
    const auto key = headerKey(mapping.header);
    for (ColumnMapping &known : mappings)
        if (headerKey(known.header) == key) {
            // Replaces the whole mapping in its old place, the header's spelling included, so
            // there is still one mapping for this header.
            known = mapping;
            return;
        }
    mappings.push_back(mapping);
}

// A text that is not CSV, or lacks one of the expected columns, is an error for the whole file. A
// single row that makes no sense is only left out, and the other mappings still load.
std::expected<ImportMappings, FileError> readImportMappings(const std::filesystem::path &name)
{
    return readOwnFile<ImportMappings>(name, [&](std::string_view text) -> std::expected<ImportMappings, FileError> {
        auto rows = parseCsv(text);
        if (!rows)
            return std::unexpected(FileError{name, csvErrorText(rows.error())});
        ImportMappings mappings;
        // An empty file is a valid list without mappings; the column check below would call it an
        // error.
        if (rows->empty())
            return mappings;
        const auto &header = rows->front().fields;
        // Where each of fileColumns stands in this file. Columns with other names are passed over.
        std::array<std::size_t, fileColumns.size()> at{};
        for (std::size_t k = 0; k < fileColumns.size(); ++k) {
            const auto it = std::ranges::find(header, fileColumns[k]);
            if (it == header.end())
                return std::unexpected(FileError{name, "not a file of import mappings: it has no " +
                                                           std::string(fileColumns[k]) + " column"});
            at[k] = static_cast<std::size_t>(it - header.begin());
        }
        for (std::size_t r = 1; r < rows->size(); ++r) {
            const auto &fields = (*rows)[r].fields;
            // A row that is too short gives an empty text for the missing field, which the checks
            // below then turn down.
            const auto field = [&](std::size_t k) { return at[k] < fields.size() ? fields[at[k]] : std::string(); };
            ColumnMapping mapping;
            // The field is a CSV row of its own, the names exactly as joined wrote them. Names may
            // contain commas or quotes, so it has to be parsed rather than split, and anything but
            // one row is not a header.
            const auto names = parseCsv(field(0));
            if (!names || names->size() != 1)
                continue;
            mapping.header = names->front().fields;
            bool readable = true;
            // The roles are separated by semicolons, as in "date;odometer;quantity", one for each
            // header name.
            const auto symbols = parseCsv(field(1), ';');
            if (!symbols || symbols->size() != 1)
                continue;
            for (const std::string &symbol : symbols->front().fields) {
                const auto column = columnFromSymbol(symbol);
                readable = readable && column.has_value();
                // The Ignored put in for an unknown symbol never gets into a mapping that is kept,
                // since readable is false from then on and the row is left out.
                mapping.columns.push_back(column.value_or(MappedColumn::Ignored));
            }
            const auto kind = kindFromSymbol(field(2));
            const std::string separator = field(3), mark = field(4), order = field(5);
            const auto distance = distanceUnitFromSymbol(field(6));
            const auto volume = volumeUnitFromSymbol(field(7));
            // These checks must come before the values are used: front needs a text that is not
            // empty, and the date order below takes anything but "day-first" as month-first.
            if (!readable || !kind || !distance || !volume || (order != "month-first" && order != "day-first") ||
                mark.size() != 1 || (separator != "tab" && separator.size() != 1))
                continue; // left out: the rider maps that file again
            mapping.kind = *kind;
            mapping.separator = separator == "tab" ? '\t' : separator.front();
            mapping.decimalMark = mark.front();
            mapping.dateOrder = order == "day-first" ? DateOrder::DayFirst : DateOrder::MonthFirst;
            mapping.distance = *distance;
            mapping.volume = *volume;
            // Catches what the single fields cannot show, such as more roles than names, a role
            // given twice or a separator like "|". Going through remember means that of two rows
            // with the same header the later one wins.
            if (!mappingProblem(mapping))
                mappings.remember(mapping);
        }
        return mappings;
    });
}

// Writes mappings as they are, without checking them. One that mappingProblem objects to would be
// written but left out at the next read, so it has to be checked before it gets here.
std::expected<void, FileError> writeImportMappings(const std::filesystem::path &name, const ImportMappings &mappings)
{
    std::string out;
    // The column names are written even when there are no mappings, so the file can be read back.
    appendCsvRow(out, std::vector<std::string>(fileColumns.begin(), fileColumns.end()));
    for (const ColumnMapping &m : mappings.all()) {
        std::string columns;
        for (const MappedColumn column : m.columns)
            columns += (columns.empty() ? "" : ";") + std::string(symbolOf(column));
        // The values follow the order of fileColumns. A tab separated file with the names Date, Km
        // and Litres gives "Date,Km,Litres" as one quoted field, then date;odometer;quantity,
        // fillup and the word tab; a bare tab character would be hard to see in the file.
        appendCsvRow(out,
                     {joined(m.header), columns, kindSymbol(m.kind),
                      m.separator == '\t' ? std::string("tab") : std::string(1, m.separator),
                      std::string(1, m.decimalMark), m.dateOrder == DateOrder::DayFirst ? "day-first" : "month-first",
                      unitSymbol(m.distance), unitSymbol(m.volume)});
    }
    return replaceOwnFile(name, out);
}

std::expected<void, FileError> rememberImportMapping(const std::filesystem::path &name, const ColumnMapping &mapping)
{
    // Held from before the read until after the write. Otherwise two running programs could both
    // read the old list, and the one writing last would drop the mapping the other had just added.
    const auto lock = FileLock::acquire(name);
    if (!lock)
        return std::unexpected(lock.error());
    auto mappings = readImportMappings(name);
    // A file that cannot be read as mappings is left as it is: going on with an empty list would
    // replace everything stored in it with this one mapping.
    if (!mappings)
        return std::unexpected(mappings.error());
    mappings->remember(mapping);
    return writeImportMappings(name, *mappings);
}

} // namespace moltrax
