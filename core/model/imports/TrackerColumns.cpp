/*
 * Recognises which tracker wrote a file and says what its columns mean. detectFormat goes by
 * section titles first and by the first table's header after that. trackerFormat then gives the
 * format's fixed date order, if it has one, and a function that picks a row kind and a word list
 * for a table. The lists are written in the form columnName gives a header, so a new entry must be
 * lower case, without blanks or the punctuation dropped there. vehicleFacts collects units,
 * currency and names from the tables, and the remaining functions interpret single words found in
 * cells.
 */
#include "core/model/imports/TrackerColumns.h"

#include "core/model/common/AsciiText.h"
#include "core/model/costs/Expenses.h"

#include <algorithm>
#include <array>
#include <vector>

namespace moltrax {

namespace {

constexpr ColumnUnits km{DistanceUnit::Kilometres, std::nullopt, false};
constexpr ColumnUnits litres{std::nullopt, VolumeUnit::Litres, false};
// The word alone does not tell US from imperial gallons, so the volume stays empty and only the
// flag is set; volumeUnitFromWord shows how such a flag is settled.
constexpr ColumnUnits gallons{std::nullopt, std::nullopt, true};

// Lower case as far as ASCII goes, other letters (ü, ô, ó) as they stand.
std::string lowered(std::string_view text)
{
    std::string result(text);
    std::ranges::transform(result, result.begin(), ascii::lower);
    return result;
}

// The words of a text, lowered, split at whatever is no letter or digit; bytes of UTF-8 letters count as letters.
std::vector<std::string> tokens(std::string_view text)
{
    std::vector<std::string> result;
    std::string word;
    for (const char c : text) {
        // The cast matters where char is signed: bytes of UTF-8 letters would be negative there
        // and fail the comparison, and "serviço" would fall into two words.
        if (ascii::isLetter(c) || ascii::isDigit(c) || static_cast<unsigned char>(c) >= 0x80) {
            word += ascii::lower(c);
        } else if (!word.empty()) {
            // A moved-from string has an unspecified value, so it is cleared before the next word
            // is collected.
            result.push_back(std::move(word));
            word.clear();
        }
    }
    // The last word has no separator after it to push it. "Oil change, 2x" gives "oil", "change"
    // and "2x".
    if (!word.empty())
        result.push_back(std::move(word));
    return result;
}

// For stems that cover several forms or languages: "servi" finds "services", "serviço" and
// "servicio". The prefixes must be in lower case, since tokens has lowered the words.
bool anyStarts(const std::vector<std::string> &words, std::initializer_list<std::string_view> prefixes)
{
    for (const std::string &word : words)
        for (const std::string_view prefix : prefixes)
            if (word.starts_with(prefix))
                return true;
    return false;
}

// For words too short or too common to serve as stems: "mot" has to match the test of that name
// but not "motorcycle".
bool anyIs(const std::vector<std::string> &words, std::initializer_list<std::string_view> wanted)
{
    for (const std::string &word : words)
        if (std::ranges::find(wanted, std::string_view(word)) != wanted.end())
            return true;
    return false;
}

// For parts that stand inside or at the end of compounds, as "steuer" does in
// "Kraftfahrzeugsteuer".
bool anyContains(const std::vector<std::string> &words, std::initializer_list<std::string_view> parts)
{
    for (const std::string &word : words)
        for (const std::string_view part : parts)
            if (word.find(part) != std::string::npos)
                return true;
    return false;
}

// Sets at most one of the three members and leaves the rest empty; a word it does not know gives
// no units at all. The whole text has to match, so "km" is a distance but "km/h" is nothing. Plain
// "gal" sets the flag alone, while "us gal" and "imp gal" name their volume.
ColumnUnits unitsOfWord(std::string_view bracket)
{
    const std::string w = lowered(ascii::trimmed(bracket));
    ColumnUnits units;
    if (w == "km" || w == "kilometres" || w == "kilometers")
        units.distance = DistanceUnit::Kilometres;
    else if (w == "mi" || w == "miles" || w == "mile")
        units.distance = DistanceUnit::Miles;
    else if (w == "l" || w == "litres" || w == "liters" || w == "litre" || w == "liter")
        units.volume = VolumeUnit::Litres;
    else if (w == "us gallons" || w == "us gal" || w == "us gallon")
        units.volume = VolumeUnit::UsGallons;
    else if (w == "imp gallons" || w == "uk gallons" || w == "imp gal" || w == "imperial gallons")
        units.volume = VolumeUnit::ImperialGallons;
    else if (w == "gal" || w == "gallons")
        units.gallons = true;
    return units;
}

// The columns every other CSV names, as the fuel log's import always read them.
constexpr ColumnWord columnsWords[] = {{"date", DateRole},
                                       {"fuelupdate", DateRole},
                                       {"odometer", OdometerRole},
                                       {"mileage", OdometerRole},
                                       {"gallons", QuantityRole, gallons},
                                       {"liters", QuantityRole, litres},
                                       {"litres", QuantityRole, litres},
                                       {"quantity", QuantityRole},
                                       {"fuel", QuantityRole},
                                       {"totalcost", TotalCostRole},
                                       {"cost", TotalCostRole},
                                       {"price", TotalCostRole},
                                       {"priceperunit", UnitPriceRole},
                                       {"unitprice", UnitPriceRole},
                                       {"partialfuelup", PartialRole},
                                       {"isfilltofull", FullRole},
                                       {"full", FullRole},
                                       {"missedfuelup", MissedRole},
                                       {"missed", MissedRole},
                                       {"notes", NotesRole},
                                       {"station", StationRole},
                                       {"vehicle", VehicleRole},
                                       {"vehiclename", VehicleRole},
                                       {"type", KindRole},
                                       {"recordtype", KindRole},
                                       {"description", DescriptionRole},
                                       {"category", CategoryRole}};

// "price" is the price of one unit here, while columnsWords takes the same header for the total,
// so the lists cannot be merged.
constexpr ColumnWord fuellyWebWords[] = {
    {"fuelupdate", DateRole},         {"odometer", OdometerRole},       {"gallons", QuantityRole, gallons},
    {"litres", QuantityRole, litres}, {"liters", QuantityRole, litres}, {"price", UnitPriceRole},
    {"missedfuelup", MissedRole},     {"partialfuelup", PartialRole},   {"notes", NotesRole},
    {"brand", StationRole},           {"carname", VehicleRole}};

// Several headers share a role because the list takes alternative names for the same thing, such
// as "station", "fuelbrand" and "place". "filledup" is also the name by which detectFormat knows
// this format.
constexpr ColumnWord fuellyAppWords[] = {{"date", DateRole},
                                         {"odometer", OdometerRole},
                                         {"volume", QuantityRole},
                                         {"quantity", QuantityRole},
                                         {"gallons", QuantityRole, gallons},
                                         {"litres", QuantityRole, litres},
                                         {"filledup", FullRole},
                                         {"priceperunit", UnitPriceRole},
                                         {"price", UnitPriceRole},
                                         {"totalcost", TotalCostRole},
                                         {"missedfillup", MissedRole},
                                         {"missed", MissedRole},
                                         {"station", StationRole},
                                         {"fuelbrand", StationRole},
                                         {"place", StationRole},
                                         {"services", DescriptionRole},
                                         {"description", DescriptionRole},
                                         {"notes", NotesRole},
                                         {"vehiclename", VehicleRole},
                                         {"vehicle", VehicleRole},
                                         {"type", KindRole}};

// "price" is the total here and "volumeprice" the price of one unit, the reverse of what Fuelly's
// lists make of "price".
constexpr ColumnWord fuelioLogWords[] = {
    {"data", DateRole},   {"date", DateRole},       {"odo", OdometerRole},          {"fuel", QuantityRole},
    {"full", FullRole},   {"price", TotalCostRole}, {"volumeprice", UnitPriceRole}, {"city", StationRole},
    {"notes", NotesRole}, {"missed", MissedRole}};

// "costtypeid" holds an id and not a name; the names come from the CostCategories section, which
// vehicleFacts collects.
constexpr ColumnWord fuelioCostWords[] = {
    {"date", DateRole},           {"data", DateRole},   {"odo", OdometerRole},  {"costtitle", DescriptionRole},
    {"costtypeid", CategoryRole}, {"notes", NotesRole}, {"cost", TotalCostRole}};

// Drivvo writes its headers in the app's language: English, Portuguese, Spanish.
constexpr ColumnWord drivvoFuelWords[] = {{"odometer", OdometerRole},
                                          {"odômetro", OdometerRole},
                                          {"odómetro", OdometerRole},
                                          {"date", DateRole},
                                          {"data", DateRole},
                                          {"fecha", DateRole},
                                          {"volume", QuantityRole},
                                          {"volumen", QuantityRole},
                                          {"price", UnitPriceRole},
                                          {"pricel", UnitPriceRole},
                                          {"preço", UnitPriceRole},
                                          {"precio", UnitPriceRole},
                                          {"totalcost", TotalCostRole},
                                          {"valortotal", TotalCostRole},
                                          {"costetotal", TotalCostRole},
                                          {"fulltank", FullRole},
                                          {"tanquecheio", FullRole},
                                          {"tanquelleno", FullRole},
                                          {"missedpreviousrefuelling", MissedRole},
                                          {"abastecimentoanterioresquecido", MissedRole},
                                          {"repostajeanteriorolvidado", MissedRole},
                                          {"gasstation", StationRole},
                                          {"posto", StationRole},
                                          {"gasolinera", StationRole},
                                          {"notes", NotesRole},
                                          {"observação", NotesRole},
                                          {"observación", NotesRole}};

// Serves both the service and the expense sections, which is why it holds service types as
// descriptions and expense types as categories. Accented names are compared byte for byte, so they
// stand here in the lower case that the headers must have.
constexpr ColumnWord drivvoServiceWords[] = {{"odometer", OdometerRole},
                                             {"odômetro", OdometerRole},
                                             {"odómetro", OdometerRole},
                                             {"date", DateRole},
                                             {"data", DateRole},
                                             {"fecha", DateRole},
                                             {"totalcost", TotalCostRole},
                                             {"valortotal", TotalCostRole},
                                             {"costetotal", TotalCostRole},
                                             {"servicetype", DescriptionRole},
                                             {"tipodeserviço", DescriptionRole},
                                             {"tipodeservicio", DescriptionRole},
                                             {"expensetype", CategoryRole},
                                             {"tipodedespesa", CategoryRole},
                                             {"tipodegasto", CategoryRole},
                                             {"place", StationRole},
                                             {"local", StationRole},
                                             {"lugar", StationRole},
                                             {"notes", NotesRole},
                                             {"observação", NotesRole},
                                             {"observación", NotesRole}};

// "fuelconsumed" is also the header that detectFormat takes as proof of this format.
constexpr ColumnWord lubeFuelWords[] = {
    {"date", DateRole},      {"odometer", OdometerRole}, {"fuelconsumed", QuantityRole},
    {"cost", TotalCostRole}, {"isfilltofull", FullRole}, {"missedfuelup", MissedRole},
    {"notes", NotesRole}};

// Serves the service and the tax export alike. detectFormat tells the two apart by the odometer
// column, so the entry for it finds nothing in a tax file.
constexpr ColumnWord lubeRecordWords[] = {{"date", DateRole},
                                          {"description", DescriptionRole},
                                          {"cost", TotalCostRole},
                                          {"notes", NotesRole},
                                          {"odometer", OdometerRole}};

// The units are fixed in the list, so a header without a bracket still gives kilometres and
// litres. "type" is the kind of fueling here, full or partial, and not the kind of record it is in
// columnsWords.
constexpr ColumnWord spritFuelWords[] = {{"datum", DateRole},
                                         {"date", DateRole},
                                         {"kmstand", OdometerRole, km},
                                         {"odometer", OdometerRole, km},
                                         {"spritmenge", QuantityRole, litres},
                                         {"quantity", QuantityRole, litres},
                                         {"kosten", TotalCostRole},
                                         {"totalprice", TotalCostRole},
                                         {"tankart", FuelingTypeRole},
                                         {"type", FuelingTypeRole},
                                         {"bemerkung", NotesRole},
                                         {"note", NotesRole},
                                         {"tankstelle", StationRole},
                                         {"company", StationRole}};

// German and English headers stand side by side. The cost type goes to the category role, since
// the table mixes services with other costs and spritCostRules marks it as sorted by category.
constexpr ColumnWord spritCostWords[] = {{"datum", DateRole},
                                         {"date", DateRole},
                                         {"kmstand", OdometerRole, km},
                                         {"odometer", OdometerRole, km},
                                         {"kostenart", CategoryRole},
                                         {"costtype", CategoryRole},
                                         {"bezeichnung", DescriptionRole},
                                         {"title", DescriptionRole},
                                         {"kosten", TotalCostRole},
                                         {"costs", TotalCostRole},
                                         {"bemerkung", NotesRole},
                                         {"note", NotesRole}};

// "fillunits" is a column of its own for the volume unit, so the unit can differ from row to row
// instead of coming from the header.
constexpr ColumnWord roadTripFuelWords[] = {{"date", DateRole},
                                            {"odometer", OdometerRole},
                                            {"fillamount", QuantityRole},
                                            {"fillunits", RowVolumeRole},
                                            {"priceperunit", UnitPriceRole},
                                            {"totalprice", TotalCostRole},
                                            {"partialfill", PartialRole},
                                            {"note", NotesRole},
                                            {"location", StationRole}};

// Serves the maintenance and the expense sections; roadTripRules sets the kind of row.
constexpr ColumnWord roadTripServiceWords[] = {
    {"date", DateRole},       {"odometer", OdometerRole},    {"description", DescriptionRole},
    {"cost", TotalCostRole},  {"totalprice", TotalCostRole}, {"note", NotesRole},
    {"location", StationRole}};

// The date is spread over three columns, each with its own role. Fuel and service logs share this
// list: simplyAutoRules picks the usual kind for the table, and the record type column can name
// another for a row.
constexpr ColumnWord simplyAutoWords[] = {{"day", DayRole},
                                          {"month", MonthRole},
                                          {"year", YearRole},
                                          {"odometer", OdometerRole},
                                          {"qty", QuantityRole},
                                          {"quantity", QuantityRole},
                                          {"totalcost", TotalCostRole},
                                          {"cost", TotalCostRole},
                                          {"priceperunit", UnitPriceRole},
                                          {"price", UnitPriceRole},
                                          {"partialtank", PartialRole},
                                          {"partial", PartialRole},
                                          {"missedfill", MissedRole},
                                          {"missed", MissedRole},
                                          {"station", StationRole},
                                          {"notes", NotesRole},
                                          {"service", DescriptionRole},
                                          {"servicetype", DescriptionRole},
                                          {"description", DescriptionRole},
                                          {"category", CategoryRole},
                                          {"vehicle", VehicleRole},
                                          {"vehiclename", VehicleRole},
                                          {"recordtype", KindRole},
                                          {"type", KindRole}};

// Keeps the header's order and adds one name for each column, even an empty one, so a position in
// the result is also the column's index. vehicleFacts relies on that to find a cell.
std::vector<std::string> namesOf(const ImportTable &table)
{
    std::vector<std::string> names;
    for (const std::string &h : table.header)
        names.push_back(columnName(h).name);
    return names;
}

bool hasName(const std::vector<std::string> &names, std::string_view name)
{
    return std::ranges::find(names, name) != names.end();
}

// "## Log" gives "log", "##Refuelling" "refuelling", "FUEL RECORDS" "fuel records".
std::string sectionKey(std::string_view title)
{
    while (title.starts_with('#'))
        title.remove_prefix(1);
    return lowered(ascii::trimmed(title));
}

// The word lists are constants with static storage, so a span over them stays valid after the
// call. A fixed category is given only for LubeLogger's taxes, and `byCategory` is set only for
// the cost tables of Fuelio and Spritmonitor, which hold services and expenses together.
std::optional<TableRules> rules(ImportKind kind, std::span<const ColumnWord> words, std::string_view category = {},
                                bool byCategory = false)
{
    return TableRules{kind, words, category, byCategory};
}

// Formats with a single table layout ignore the table, but still take it so that their functions
// have the one signature trackerFormat stores.
std::optional<TableRules> columnsRules(const ImportTable &)
{
    return rules(ImportKind::FillUp, columnsWords);
}

std::optional<TableRules> fuellyWebRules(const ImportTable &)
{
    return rules(ImportKind::FillUp, fuellyWebWords);
}

std::optional<TableRules> fuellyAppRules(const ImportTable &)
{
    return rules(ImportKind::FillUp, fuellyAppWords);
}

// Titles have to match exactly once the "#" signs are gone. The Vehicle and CostCategories
// sections get no rules because they hold facts about the file and no records; vehicleFacts reads
// them.
std::optional<TableRules> fuelioRules(const ImportTable &table)
{
    const std::string key = sectionKey(table.section);
    if (key == "log")
        return rules(ImportKind::FillUp, fuelioLogWords);
    // Service is only the starting kind here, as the category of a row can make it an expense.
    if (key == "costs")
        return rules(ImportKind::Service, fuelioCostWords, {}, true);
    return std::nullopt;
}

// The stems cover English, Portuguese and Spanish titles: "abastec" finds "Abastecimento" and
// "repostaj" finds "Repostaje". detectFormat also calls this to test whether a "##" title is one
// of Drivvo's, so a new stem widens what is recognised as that format too.
std::optional<TableRules> drivvoRules(const ImportTable &table)
{
    const auto words = tokens(table.section);
    if (anyStarts(words, {"refuel", "abastec", "repostaj"}))
        return rules(ImportKind::FillUp, drivvoFuelWords);
    if (anyStarts(words, {"servi"}))
        return rules(ImportKind::Service, drivvoServiceWords);
    // Expenses share the list of the services and differ only in the kind.
    if (anyStarts(words, {"expense", "despesa", "gasto"}))
        return rules(ImportKind::Expense, drivvoServiceWords);
    return std::nullopt;
}

std::optional<TableRules> lubeFuelRules(const ImportTable &)
{
    return rules(ImportKind::FillUp, lubeFuelWords);
}

std::optional<TableRules> lubeServiceRules(const ImportTable &)
{
    return rules(ImportKind::Service, lubeRecordWords);
}

// A tax export names no category, so its rows get a fixed one.
std::optional<TableRules> lubeTaxRules(const ImportTable &)
{
    return rules(ImportKind::Expense, lubeRecordWords, "registration");
}

std::optional<TableRules> spritFuelRules(const ImportTable &)
{
    return rules(ImportKind::FillUp, spritFuelWords);
}

std::optional<TableRules> spritCostRules(const ImportTable &)
{
    return rules(ImportKind::Service, spritCostWords, {}, true);
}

// Compares whole words of the title, so "FUEL RECORDS" gives "fuel" and "records" and the first
// test takes it. A section with none of these words gets no rules.
std::optional<TableRules> roadTripRules(const ImportTable &table)
{
    const auto words = tokens(table.section);
    if (anyIs(words, {"fuel"}))
        return rules(ImportKind::FillUp, roadTripFuelWords);
    if (anyIs(words, {"maintenance", "service", "repair"}))
        return rules(ImportKind::Service, roadTripServiceWords);
    if (anyIs(words, {"expense", "expenses"}))
        return rules(ImportKind::Expense, roadTripServiceWords);
    return std::nullopt;
}

// The format has no section titles to go by, so the header decides which log the table is.
std::optional<TableRules> simplyAutoRules(const ImportTable &table)
{
    const auto names = namesOf(table);
    // Its service log has no quantity: every row there is a service, unless its record type says otherwise.
    const bool fuel = hasName(names, "qty") || hasName(names, "quantity");
    return rules(fuel ? ImportKind::FillUp : ImportKind::Service, simplyAutoWords);
}

// Stands in for formats without a built-in layout, so callers of trackerFormat get a function that
// can be called in any case.
std::optional<TableRules> noRules(const ImportTable &)
{
    return std::nullopt;
}

} // namespace

// Without a default label, compilers can warn when a new MappedColumn has no case here. The return
// after the switch serves values outside the enumeration.
Role roleOf(MappedColumn column)
{
    switch (column) {
    case MappedColumn::Ignored:
        return NoRole;
    case MappedColumn::Date:
        return DateRole;
    case MappedColumn::Odometer:
        return OdometerRole;
    case MappedColumn::Quantity:
        return QuantityRole;
    case MappedColumn::TotalCost:
        return TotalCostRole;
    case MappedColumn::UnitPrice:
        return UnitPriceRole;
    case MappedColumn::Full:
        return FullRole;
    case MappedColumn::Partial:
        return PartialRole;
    case MappedColumn::Missed:
        return MissedRole;
    case MappedColumn::Station:
        return StationRole;
    case MappedColumn::Notes:
        return NotesRole;
    case MappedColumn::Vehicle:
        return VehicleRole;
    case MappedColumn::Description:
        return DescriptionRole;
    case MappedColumn::Category:
        return CategoryRole;
    }
    return NoRole;
}

// Reduces a header to a name that can be compared and takes the unit from its bracket. "Odometer
// (km)" gives "odometer" with kilometres, "Price / L" gives "pricel" and "¿Tanque lleno?" gives
// "tanquelleno". Only ASCII letters are lowered.
ColumnName columnName(std::string_view header)
{
    ColumnName result;
    const std::size_t open = header.find_first_of("([");
    if (open != std::string_view::npos) {
        const std::size_t close = header.find_first_of(")]", open);
        // Without a closing bracket, npos as the count takes everything up to the end, so
        // "Odometer (km" still gives its unit.
        result.units = unitsOfWord(header.substr(open + 1, close == std::string_view::npos ? close : close - open - 1));
        // The bracket and whatever follows it are no part of the name.
        header = header.substr(0, open);
    }
    for (std::size_t i = 0; i < header.size(); ++i) {
        const char c = header[i];
        if (header.substr(i).starts_with("\xC2\xBF") || header.substr(i).starts_with("\xC2\xA1")) { // ¿ ¡
            // Both signs are two bytes long: this step passes the first and the loop's own step
            // the second. Taken singly, the bytes would end up in the name.
            ++i;
            continue;
        }
        // A character dropped here must not appear in any entry of the word lists, or that entry
        // could not match.
        if (!ascii::isBlank(c) && std::string_view("_-.?!/:'\"").find(c) == std::string_view::npos)
            result.name += ascii::lower(c);
    }
    return result;
}

// Returns the same static object for a format on each call. vehicleFacts recognises Fuelly's web
// export by comparing addresses, so returning copies would break that test. Only the two
// Spritmonitor formats fix a date order; for the others it is left open.
const TrackerFormat &trackerFormat(ImportFormat format)
{
    static const TrackerFormat columns{std::nullopt, columnsRules}, fuellyWeb{std::nullopt, fuellyWebRules},
        fuellyApp{std::nullopt, fuellyAppRules}, fuelio{std::nullopt, fuelioRules}, drivvo{std::nullopt, drivvoRules},
        lubeFuel{std::nullopt, lubeFuelRules}, lubeService{std::nullopt, lubeServiceRules},
        lubeTax{std::nullopt, lubeTaxRules}, spritFuel{DateOrder::DayFirst, spritFuelRules},
        spritCosts{DateOrder::DayFirst, spritCostRules}, roadTrip{std::nullopt, roadTripRules},
        simplyAuto{std::nullopt, simplyAutoRules}, none{std::nullopt, noRules};
    switch (format) {
    case ImportFormat::Columns:
        return columns;
    case ImportFormat::FuellyWeb:
        return fuellyWeb;
    case ImportFormat::FuellyApp:
        return fuellyApp;
    case ImportFormat::Fuelio:
        return fuelio;
    case ImportFormat::Drivvo:
        return drivvo;
    case ImportFormat::LubeLoggerFuel:
        return lubeFuel;
    case ImportFormat::LubeLoggerService:
        return lubeService;
    case ImportFormat::LubeLoggerTax:
        return lubeTax;
    case ImportFormat::SpritmonitorFuel:
        return spritFuel;
    case ImportFormat::SpritmonitorCosts:
        return spritCosts;
    case ImportFormat::RoadTrip:
        return roadTrip;
    case ImportFormat::SimplyAuto:
        return simplyAuto;
    case ImportFormat::Unknown:
    case ImportFormat::Mapped:
        return none;
    }
    return none;
}

// Section titles are the stronger sign and are tried first, over all tables. The header tests
// after them look at the first table only and run from the most particular names to the most
// general. `tables.error` is not looked at here; detectImportFormat checks it.
ImportFormat detectFormat(const ImportTables &tables)
{
    if (tables.tables.empty())
        return ImportFormat::Unknown;
    bool fuelio = false, drivvo = false, roadTrip = false;
    for (const ImportTable &table : tables.tables) {
        if (table.section.empty())
            continue;
        const std::string key = sectionKey(table.section);
        // Both Fuelio and Drivvo start their titles with "##". Fuelio's four exact titles are
        // tried first, and what is left counts as Drivvo's only if drivvoRules knows the section.
        if (table.section.starts_with("##")) {
            if (key == "vehicle" || key == "log" || key == "costcategories" || key == "costs")
                fuelio = true;
            else if (drivvoRules(table))
                drivvo = true;
        } else if (key.ends_with("records")) {
            // The key is already in lower case, so "FUEL RECORDS" ends with "records".
            roadTrip = true;
        }
    }
    // Where titles of several formats turn up, one Fuelio title outweighs the others, and Drivvo
    // comes before Road Trip.
    if (fuelio)
        return ImportFormat::Fuelio;
    if (drivvo)
        return ImportFormat::Drivvo;
    if (roadTrip)
        return ImportFormat::RoadTrip;
    const auto names = namesOf(tables.tables.front());
    const auto has = [&](std::string_view name) { return hasName(names, name); };
    // Both names are needed: a file with "fuelupdate" but no "carname" goes on to the general
    // columns at the end.
    if (has("carname") && has("fuelupdate"))
        return ImportFormat::FuellyWeb;
    if (has("fuelconsumed"))
        return ImportFormat::LubeLoggerFuel;
    // Any one of the three German names shows Spritmonitor. "kmstand" is in the word lists of both
    // its exports, so only "kostenart" marks the costs.
    if (has("kmstand") || has("spritmenge") || has("kostenart"))
        return has("kostenart") ? ImportFormat::SpritmonitorCosts : ImportFormat::SpritmonitorFuel;
    // The English headers are common words, so the whole set is asked for before the format is
    // taken as Spritmonitor's.
    if (has("odometer") && has("trip") && has("quantity") && has("totalprice") && has("currency"))
        return ImportFormat::SpritmonitorFuel;
    if (has("odometer") && has("costtype") && has("costs") && has("currency"))
        return ImportFormat::SpritmonitorCosts;
    // A date in three columns needs all three, since "year" or "month" alone says little.
    if (has("day") && has("month") && has("year"))
        return ImportFormat::SimplyAuto;
    if (has("filledup"))
        return ImportFormat::FuellyApp;
    // The two exports share these five names, and the odometer column tells a service record from
    // a tax record.
    if (has("date") && has("description") && has("cost") && has("notes") && has("tags"))
        return has("odometer") ? ImportFormat::LubeLoggerService : ImportFormat::LubeLoggerTax;
    // Comes last because several formats above also have a "date" column and would be taken for a
    // general CSV if this were tried earlier.
    for (const std::string &name : names)
        if (name == "date" || name == "fuelupdate")
            return ImportFormat::Columns;
    return ImportFormat::Unknown;
}

// Does the whole path from raw text to format: separator, tables, then detection.
ImportFormat detectImportFormat(std::string_view text)
{
    // splitImportTables expects the mark to be gone. Left in, its three bytes would stay in front
    // of the first header, and "date" would not be found there.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const ImportTables tables = splitImportTables(text, importSeparator(text));
    // A quote left open makes the division into rows doubtful, so no format is guessed from it.
    return tables.error ? ImportFormat::Unknown : detectFormat(tables);
}

// Gathers facts over all tables, since a file may spread them over sections. What the file does
// not state stays as VehicleFacts starts it, so a caller can tell a stated unit from a missing
// one.
VehicleFacts vehicleFacts(const ImportTables &tables, const TrackerFormat &format)
{
    VehicleFacts facts;
    for (const ImportTable &table : tables.tables) {
        const std::string key = sectionKey(table.section);
        const auto names = namesOf(table);
        // Looks a cell up by column name. A missing column, a missing row and a row shorter than
        // the header all give an empty view, so callers need no checks of their own. The view
        // leads into the table and lives as long as it does.
        const auto cell = [&](std::size_t row, std::string_view name) -> std::string_view {
            const auto it = std::ranges::find(names, name);
            if (it == names.end() || row >= table.rows())
                return {};
            const auto fields = table.row(row);
            const auto at = static_cast<std::size_t>(it - names.begin());
            return at < fields.size() ? std::string_view(fields[at]) : std::string_view();
        };
        // Only the first row of the section is read.
        if (key == "vehicle" && table.rows() > 0) {
            // Fuelio's units: 0 kilometres, 1 miles; 0 litres, 1 US gallons, 2 imperial gallons.
            facts.name = std::string(ascii::trimmed(cell(0, "name")));
            // Any other code leaves the unit unset and does not fall back on one of the two.
            const std::string_view dist = ascii::trimmed(cell(0, "distunit"));
            if (dist == "0" || dist == "1")
                facts.distance = dist == "0" ? DistanceUnit::Kilometres : DistanceUnit::Miles;
            const std::string_view fuel = ascii::trimmed(cell(0, "fuelunit"));
            if (fuel == "0")
                facts.volume = VolumeUnit::Litres;
            else if (fuel == "1")
                facts.volume = VolumeUnit::UsGallons;
            else if (fuel == "2")
                facts.volume = VolumeUnit::ImperialGallons;
        } else if (key == "costcategories") {
            // The rows pair the ids used in the Costs section with their names; both are trimmed
            // so that they compare equal to trimmed cells.
            for (std::size_t r = 0; r < table.rows(); ++r)
                facts.categories.emplace(std::string(ascii::trimmed(cell(r, "costtypeid"))),
                                         std::string(ascii::trimmed(cell(r, "name"))));
        }
        // Fuelly's web export names its columns after its units: miles and gallons, or km and litres.
        if (&format == &trackerFormat(ImportFormat::FuellyWeb)) {
            // These columns are in no word list of the format, so the unit has to be taken from
            // their names here. "L/100km" arrives as "l100km", since columnName drops the slash.
            if (hasName(names, "miles") || hasName(names, "mpg"))
                facts.distance = DistanceUnit::Miles;
            else if (hasName(names, "km") || hasName(names, "l100km") || hasName(names, "kilometers"))
                facts.distance = DistanceUnit::Kilometres;
        }
        // The first valid code stays: once it is set, later tables are not asked.
        if (facts.currency.empty())
            for (const std::string_view name : {"currency", "währung", "currencycode"}) {
                // Only the table's first row is asked, and a table without rows gives an empty
                // view.
                const std::string_view code = ascii::trimmed(cell(0, name));
                if (isCurrencyCode(code)) {
                    facts.currency = std::string(code);
                    break;
                }
            }
    }
    // A guess from signs, tried only when no column gave a code.
    if (facts.currency.empty() && !tables.tables.empty()) {
        // A sign in the first rows' amounts that names one currency alone ("$" names many).
        const ImportTable &first = tables.tables.front();
        // Looks at 20 rows at most, which keeps the cost small for long files, and stops as soon
        // as a row has settled the currency.
        for (std::size_t r = 0; r < std::min<std::size_t>(first.rows(), 20) && facts.currency.empty(); ++r)
            for (const std::string &field : first.row(r)) {
                // "R$ 45,00" gives BRL, whereas "$45.00" matches none of the three and leaves the
                // currency empty.
                if (field.find("R$") != std::string::npos)
                    facts.currency = "BRL";
                else if (field.find("\xE2\x82\xAC") != std::string::npos)
                    facts.currency = "EUR";
                else if (field.find("\xC2\xA3") != std::string::npos)
                    facts.currency = "GBP";
                // The first sign found decides, so later fields of the row cannot change it.
                if (!facts.currency.empty())
                    break;
            }
    }
    return facts;
}

// The order of the tests decides for texts that match more than one: "Fuel cost" is a fill-up and
// "Maintenance fee" a service, though "cost" and "fee" are expense words. A text with none of the
// stems gives nullopt, which leaves the kind to the caller.
std::optional<ImportKind> kindFromWords(std::string_view text)
{
    const auto words = tokens(text);
    if (anyStarts(words, {"fuel", "fill", "refuel", "gas", "abastec", "repostaj", "betank", "tank"}))
        return ImportKind::FillUp;
    if (anyStarts(words, {"service", "servi", "maint", "repair", "upgrade", "wartung", "reparatur", "manuten", "manten",
                          "revis", "inspektion"}))
        return ImportKind::Service;
    if (anyStarts(words, {"expense", "other", "tax", "insur", "despesa", "gasto", "kosten", "cost", "toll", "park",
                          "regist", "fee"}))
        return ImportKind::Expense;
    return std::nullopt;
}

// Asks only whether a category is work on the vehicle, so it knows words that kindFromWords does
// not: "Oil change" is a service here and gives nullopt there.
bool isServiceCategory(std::string_view text)
{
    const auto words = tokens(text);
    return anyStarts(words, {"service", "servi", "maint", "repair", "workshop", "werkstatt", "wartung", "reparatur",
                             "inspektion", "manuten", "manten", "revis", "oil", "ölwechsel", "upgrade"});
}

// Compares the whole text, so a longer remark that merely contains "full" gives nullopt instead of
// a wrong answer. The German words are those of Spritmonitor's fueling type.
std::optional<bool> fullOrPartial(std::string_view text)
{
    const std::string w = lowered(ascii::trimmed(text));
    if (w == "full" || w == "full tank" || w == "voll")
        return true;
    if (w == "partial" || w == "partial fill" || w == "teil" || w == "teilweise")
        return false;
    return std::nullopt;
}

// A volume word such as "litres" gives nullopt here, as unitsOfWord then leaves the distance
// empty.
std::optional<DistanceUnit> distanceUnitFromWord(std::string_view word)
{
    return unitsOfWord(word).distance;
}

// `gallonsLike` settles plain gallons and nothing else. "gal" with ImperialGallons gives imperial
// gallons; with Litres, which says nothing about gallons, it gives US gallons. "us gal" ignores
// the parameter, and an unknown word gives nullopt.
std::optional<VolumeUnit> volumeUnitFromWord(std::string_view word, VolumeUnit gallonsLike)
{
    const ColumnUnits units = unitsOfWord(word);
    if (units.gallons)
        return gallonsLike == VolumeUnit::Litres ? VolumeUnit::UsGallons : gallonsLike;
    return units.volume;
}

// Compares the first three letters, so "Sep", "Sept" and "September" all match the entry at index
// 8 and give 9. The order of the array is the numbering of the months.
std::optional<unsigned> monthFromName(std::string_view name)
{
    static constexpr std::array<std::string_view, 12> months = {"jan", "feb", "mar", "apr", "may", "jun",
                                                                "jul", "aug", "sep", "oct", "nov", "dec"};
    const std::string w = lowered(ascii::trimmed(name));
    if (w.size() < 3)
        return std::nullopt;
    for (std::size_t m = 0; m < months.size(); ++m)
        if (w.starts_with(months[m]))
            return static_cast<unsigned>(m + 1);
    return std::nullopt;
}

// The first group that matches wins, so the order counts: "Insurance and tax" is insurance, and
// "Helmet parts" are parts and not gear. The texts returned are category symbols and not words to
// show, so a change here has to keep to the known symbols.
std::string expenseCategoryFromWords(std::string_view text)
{
    const auto words = tokens(text);
    if (anyStarts(words, {"insur", "versicher", "seguro", "assuran"}))
        return "insurance";
    // The short words must match whole, or "tax" would take "taxi" and "mot" would take "motor".
    // Taxes and roadworthiness tests are caught together and then parted: "Vehicle tax" gives
    // registration, while "MOT and tax" gives inspection because a test's name outweighs the tax.
    if (anyIs(words, {"tax", "taxes", "ipva", "mot", "tüv", "itv", "hu"}) ||
        anyStarts(words, {"regist", "licen", "impuesto", "imposto", "vignet"}) || anyContains(words, {"steuer"}))
        return anyIs(words, {"mot", "tüv", "itv", "hu"}) ? "inspection" : "registration";
    // The longer names of the same tests can serve as stems: "hauptunter" finds
    // "Hauptuntersuchung".
    if (anyStarts(words, {"inspection", "vistoria", "hauptunter"}))
        return "inspection";
    // Stems again, so that "Tires", "Reifenwechsel" and "Neumáticos" all match.
    if (anyStarts(words, {"tyre", "tire", "reifen", "pneu", "neum"}))
        return "tyres";
    if (anyStarts(words, {"part", "teile", "peça", "pieza", "repuesto"}))
        return "parts";
    if (anyStarts(words, {"gear", "helmet", "helm", "jacket", "glove", "cloth", "bekleid"}))
        return "gear";
    if (anyStarts(words, {"toll", "maut", "pedág", "peaje"}))
        return "tolls";
    // "park" finds "Parking" and "Parkplatz"; the earlier stem "part" matches neither.
    if (anyStarts(words, {"park", "estacion", "aparca"}))
        return "parking";
    if (anyStarts(words, {"storage", "winterlager", "lager"}))
        return "storage";
    // Text that is empty or matches no group ends here, so the caller gets a category in any case.
    return "other";
}

} // namespace moltrax
