/*
 * Runs the import reader over sample exports of several fuel and service trackers and compares
 * what comes out with values written by hand. The main test walks a table: each entry names a
 * fixture, the bike's units handed to the reader and the vehicles expected, which expectVehicle
 * then checks list by list. The other tests look at one behaviour each: economy worked out from
 * the fill-ups read, line endings and blank lines, a lone word in a row, a file of unknown format,
 * and a known format lacking a column. The fixtures come from a folder named in the environment,
 * so that has to be set before the program runs.
 */
#include "core/model/imports/ImportReader.h"
#include "core/model/fuel/FuelEconomy.h"
#include "core/model/service/ServiceDate.h"
#include "support/files/Bytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace moltrax;

namespace {

// Short names keep a table row on one line. The unit is stated in each fill-up because it may
// differ from the bike's units given to the reader.
constexpr auto mi = DistanceUnit::Miles;
constexpr auto km = DistanceUnit::Kilometres;
constexpr auto gal = VolumeUnit::UsGallons;
constexpr auto L = VolumeUnit::Litres;

// Joins the name to the folder in MOLTRAX_FIXTURES. With the variable unset the path is the bare
// name, looked up in the working directory.
std::string fixture(const std::string &name)
{
    // getenv returns null for an unset variable, and a path must not be built from a null pointer;
    // hence the empty folder below.
    const char *folder = std::getenv("MOLTRAX_FIXTURES");
    return readBytes(std::filesystem::path(folder ? folder : "") / name);
}

// A fill-up as a test states it; the costs are those worked out by hand from the file's figures.
struct Fuel {
    // Written as YYYY-MM-DD whatever form the file uses, since it is compared with the text
    // isoDate makes.
    const char *date;
    double odometer;
    DistanceUnit distance;
    double quantity;
    VolumeUnit volume;
    // Compared exactly, so a cost the reader multiplies out must be rounded to cents: 4.2 x 3.599
    // is 15.1158 and has to arrive as 15.12.
    std::optional<double> cost;
    // The defaults let an ordinary full fill-up end at its cost. Members are filled by position,
    // so a row that sets missed has to state full too, as the one ending in 15.12, true, true
    // does.
    bool full = true;
    bool missed = false;
};

// One expected service. Odometer and cost are optional, and an absent value matches only an absent
// one, never a zero.
struct Visit {
    const char *date;
    std::optional<double> odometer;
    std::optional<double> cost;
    const char *description;
    const char *shop;
};

// One expected expense. Unlike a visit it has no odometer, and its amount must be there.
struct Spent {
    const char *date;
    const char *category;
    double amount;
    const char *description;
};

// The four lists are compared in order as well as in content, so the rows here follow the order in
// which the reader is to return them.
struct Vehicle {
    std::string name;
    std::vector<Fuel> fillUps;
    std::vector<Visit> services;
    std::vector<Spent> expenses;
    std::vector<std::size_t> unreadable; // lines
};

// One fixture with the options to read it under and the result expected. Where the file states its
// own units, the bike's are often set to the opposite pair, so a reader that wrongly fell back on
// them would be caught.
struct FormatCase {
    const char *file;
    ImportFormat format;
    // Input rather than expectation: this and bikeVolume go into the read options, while the
    // members after them are compared with what the reader reports.
    DistanceUnit bikeDistance;
    VolumeUnit bikeVolume;
    char decimalMark;
    DateOrder order;
    std::string currency;
    std::vector<Vehicle> vehicles;
};

// Compares one vehicle list by list. A fatal assertion here leaves just this function, so after a
// wrong count the caller still goes on to the next vehicle. The where text names file and vehicle,
// without which a failure could not be traced to its table entry.
void expectVehicle(const ImportedVehicle &got, const Vehicle &want, const std::string &where)
{
    EXPECT_EQ(got.name, want.name) << where;
    // Fatal because the loop below indexes the reader's list by the expected count; a shorter list
    // would be read past its end.
    ASSERT_EQ(got.fillUps.size(), want.fillUps.size()) << where;
    for (std::size_t k = 0; k < want.fillUps.size(); ++k) {
        const FillUp &f = got.fillUps[k].fillUp;
        const Fuel &w = want.fillUps[k];
        // Counted from 1, so the message points at the third fill-up as 3 and not as 2.
        const std::string row = where + ", fill-up " + std::to_string(k + 1);
        EXPECT_EQ(isoDate(f.date), w.date) << row;
        // Allows the last few bits of a double to differ, unlike the cost below, which must match
        // exactly.
        EXPECT_DOUBLE_EQ(f.odometer, w.odometer) << row;
        EXPECT_EQ(f.distanceUnit, w.distance) << row;
        EXPECT_DOUBLE_EQ(f.quantity, w.quantity) << row;
        EXPECT_EQ(f.volumeUnit, w.volume) << row;
        EXPECT_EQ(f.totalCost, w.cost) << row;
        EXPECT_EQ(f.full, w.full) << row;
        EXPECT_EQ(f.missed, w.missed) << row;
    }
    ASSERT_EQ(got.services.size(), want.services.size()) << where;
    for (std::size_t k = 0; k < want.services.size(); ++k) {
        const ImportedService &s = got.services[k];
        const Visit &w = want.services[k];
        const std::string row = where + ", service " + std::to_string(k + 1);
        EXPECT_EQ(isoDate(s.date), w.date) << row;
        // Both sides are optional: two empty ones are equal, and a reading of 0 differs from no
        // reading.
        EXPECT_EQ(s.odometer, w.odometer) << row;
        EXPECT_EQ(s.cost, w.cost) << row;
        EXPECT_EQ(s.description, w.description) << row;
        EXPECT_EQ(s.shop, w.shop) << row;
    }
    ASSERT_EQ(got.expenses.size(), want.expenses.size()) << where;
    for (std::size_t k = 0; k < want.expenses.size(); ++k) {
        const ImportedExpense &e = got.expenses[k];
        const Spent &w = want.expenses[k];
        const std::string row = where + ", expense " + std::to_string(k + 1);
        EXPECT_EQ(isoDate(e.date), w.date) << row;
        EXPECT_EQ(e.category, w.category) << row;
        EXPECT_DOUBLE_EQ(e.amount, w.amount) << row;
        EXPECT_EQ(e.description, w.description) << row;
    }
    // Just the line numbers of the refused rows are compared; the reason given for a refusal is
    // not checked here.
    std::vector<std::size_t> lines;
    for (const ImportProblem &p : got.unreadable)
        lines.push_back(p.line);
    EXPECT_EQ(lines, want.unreadable) << where;
}

// Each file goes through detection alone, then through a full read, then through the vehicle
// comparison. The format, decimal mark, date order and currency that the reader reports are
// compared too, as these come from the file and not from the options.
TEST(ImportReader, ReadsEachTrackersExportInItsOwnUnitsAndForms)
{
    using enum ImportFormat;
    using enum DateOrder;
    // The braces of a vehicle hold its name, fill-ups, services, expenses and refused lines, in
    // that order. The first entry shows the unit rule: the bike is set to kilometres and litres,
    // yet miles and gallons are expected. In the LubeLogger fuel entries the expected units are
    // the bike's, so changing the options there changes the expected rows as well.
    const FormatCase cases[] = {
        // Fuelly's price is per gallon: 4 x 3.499 = 14.00; 2.5 x 3.60 = 9.00; 4.2 x 3.599 = 15.12. Two-digit years.
        {"fuelly-web.csv",
         FuellyWeb,
         km,
         L,
         '.',
         MonthFirst,
         "",
         {{"Blue",
           {{"2024-01-29", 12000, mi, 4, gal, 14.00},
            {"2024-02-12", 12182, mi, 4, gal, 14.00},
            {"2024-02-20", 12300, mi, 2.5, gal, 9.00, false},
            {"2024-03-01", 12500, mi, 4.2, gal, 15.12, true, true}},
           {},
           {},
           {}},
          {"Red", {{"2024-02-03", 5000, mi, 3, gal, 9.90}}, {}, {}, {}}}},
        // A metric Fuelly account: kilometres and litres, 12 x 1.79 = 21.48 and 12 x 1.85 = 22.20.
        {"fuelly-web-metric.csv",
         FuellyWeb,
         mi,
         gal,
         '.',
         MonthFirst,
         "",
         {{"Tenere", {{"2024-04-01", 10000, km, 12, L, 21.48}, {"2024-04-09", 10250, km, 12, L, 22.20}}, {}, {}, {}}}},
        // The app's Filled Up says Partial; a missing total is 2 x 3.60; the service's total has a sign and a comma.
        {"fuelly-app.csv",
         FuellyApp,
         mi,
         gal,
         '.',
         MonthFirst,
         "",
         {{"King",
           {{"2024-03-01", 5000, mi, 4, gal, 14.00},
            {"2024-03-10", 5100, mi, 2, gal, 7.20, false},
            {"2024-03-20", 5300, mi, 4, gal, 14.00}},
           {{"2024-03-12", 5150, 1120.50, "Oil change, air filter", "Joe's Cycles"}},
           {},
           {}},
          {"Civic", {{"2024-03-03", 20000, mi, 10, gal, 30.00}}, {}, {}, {}}}},
        // Fuelio's Price is the total; a missing one is 13 x 1.90 VolumePrice. Its categories sort the costs.
        {"fuelio.csv",
         Fuelio,
         mi,
         gal,
         '.',
         MonthFirst,
         "",
         {{"Tenere",
           {{"2024-04-01", 10000, km, 12, L, 21.48},
            {"2024-04-08", 10250, km, 6, L, 11.10, false},
            {"2024-04-15", 10500, km, 12.5, L, 22.50},
            {"2024-04-30", 11200, km, 13, L, 24.70, true, true}},
           {{"2024-04-20", 10800, 180.00, "First service", ""}},
           {{"2024-04-02", "insurance", 320.00, "Insurance 2024"}},
           {}}}},
        // Drivvo in English: the Fuel column names the fuel, the quantity is Volume; 7 x 1.95 = 13.65.
        {"drivvo-en.csv",
         Drivvo,
         km,
         L,
         '.',
         MonthFirst,
         "",
         {{"",
           {{"2024-05-01", 15000, km, 15, L, 28.49},
            {"2024-05-10", 15300, km, 7, L, 13.65, false},
            {"2024-05-20", 15600, km, 14, L, 26.60}},
           {{"2024-05-15", 15400, 95.00, "Oil change", "Moto Shop"}},
           {{"2024-05-16", "parking", 12.50, "Parking"}},
           {}}}},
        // In Portuguese: day first, decimal commas, R$ and a thousands point.
        {"drivvo-pt.csv",
         Drivvo,
         km,
         L,
         ',',
         DayFirst,
         "BRL",
         {{"",
           {{"2024-06-01", 8000, km, 15, L, 88.35}, {"2024-06-15", 8300, km, 14, L, 83.86}},
           {{"2024-06-10", 8200, 250.00, "Troca de óleo", "Oficina do Zé"}},
           {{"2024-06-11", "insurance", 1200.00, "Seguro"}},
           {}}}},
        // In Spanish: ¿Tanque lleno? No, and a missed one before; 6 x 1.75 = 10.50.
        {"drivvo-es.csv",
         Drivvo,
         km,
         L,
         ',',
         DayFirst,
         "",
         {{"",
           {{"2024-07-02", 3000, km, 12, L, 20.40}, {"2024-07-20", 3200, km, 6, L, 10.50, false, true}},
           {{"2024-07-10", 3100, 80.00, "Cambio de aceite", "Taller Motos"}},
           {{"2024-07-12", "tolls", 4.50, "Peaje"}},
           {}}}},
        // LubeLogger states no unit: the bike's. IsFillToFull False is partial.
        {"lubelogger-fuel-us.csv",
         LubeLoggerFuel,
         mi,
         gal,
         '.',
         MonthFirst,
         "",
         {{"",
           {{"2024-01-05", 3000, mi, 3.5, gal, 12.25},
            {"2024-01-19", 3150, mi, 3, gal, 10.80},
            {"2024-02-02", 3240, mi, 1.5, gal, 5.55, false},
            {"2024-02-16", 3400, mi, 2.5, gal, 9.25, true, true}},
           {},
           {},
           {}}}},
        // From a server in a German locale: D.M.YYYY, decimal commas and euro signs.
        {"lubelogger-fuel-de.csv",
         LubeLoggerFuel,
         km,
         L,
         ',',
         DayFirst,
         "EUR",
         {{"", {{"2024-01-05", 3000, km, 12.5, L, 22.50}, {"2024-01-19", 3250, km, 11.75, L, 21.15}}, {}, {}, {}}}},
        {"lubelogger-service.csv",
         LubeLoggerService,
         mi,
         gal,
         '.',
         MonthFirst,
         "",
         {{"",
           {},
           {{"2024-03-01", 3300, 89.99, "Oil change and new spark plugs", ""},
            {"2024-03-15", 3350, 45.00, "Replace clutch cable", ""}},
           {},
           {}}}},
        {"lubelogger-tax.csv",
         LubeLoggerTax,
         mi,
         gal,
         '.',
         MonthFirst,
         "",
         {{"", {}, {}, {{"2024-04-01", "registration", 65.00, "Registration renewal"}}, {}}}},
        // Tankart 3 is the first after a gap, 2 partial, 0 invalid (line 5 refused).
        {"spritmonitor-fuel-de.csv",
         SpritmonitorFuel,
         mi,
         gal,
         ',',
         DayFirst,
         "EUR",
         {{"",
           {{"2024-03-01", 20000, km, 12, L, 21.48, true, true},
            {"2024-03-15", 20250, km, 6, L, 10.80, false},
            {"2024-03-29", 20500, km, 12.3, L, 22.14}},
           {},
           {},
           {5}}}},
        {"spritmonitor-fuel-en.csv",
         SpritmonitorFuel,
         mi,
         gal,
         ',',
         DayFirst,
         "EUR",
         {{"", {{"2024-03-01", 20000, km, 12, L, 21.48}, {"2024-03-29", 20500, km, 24, L, 43.20}}, {}, {}, {}}}},
        // Wartung is a shop's work, Versicherung an expense.
        {"spritmonitor-costs-de.csv",
         SpritmonitorCosts,
         mi,
         gal,
         ',',
         DayFirst,
         "EUR",
         {{"",
           {},
           {{"2024-03-05", 20100, 245.00, "Inspektion 20000 km", ""}},
           {{"2024-04-01", "insurance", 310.00, "Haftpflicht"}},
           {}}}},
        {"spritmonitor-costs-en.csv",
         SpritmonitorCosts,
         mi,
         gal,
         ',',
         DayFirst,
         "EUR",
         {{"",
           {},
           {{"2024-03-05", 20100, 245.00, "Inspection 20000 km", ""}},
           {{"2024-04-13", "parking", 18.00, "Airport"}},
           {}}}},
        // The preamble and the trips are no rows; 4.5 x 3.40 = 15.30.
        {"roadtrip.csv",
         RoadTrip,
         km,
         L,
         '.',
         MonthFirst,
         "USD",
         {{"",
           {{"2024-06-01", 7000, mi, 4, gal, 14.00}, {"2024-06-10", 7180, mi, 4.5, gal, 15.30}},
           {{"2024-06-05", 7100, 210.00, "Chain and sprockets", "Moto Works"}},
           {},
           {}}}},
        // The date in three columns; 7 x 1.85 = 12.95; a service row among the fill-ups.
        {"simplyauto-fuel.csv",
         SimplyAuto,
         km,
         L,
         '.',
         MonthFirst,
         "",
         {{"Ninja",
           {{"2024-07-05", 8000, km, 14, L, 25.20},
            {"2024-07-19", 8200, km, 7, L, 12.95, false},
            {"2024-08-02", 8400, km, 13.5, L, 24.57}},
           {{"2024-07-25", 8300, 150.00, "", "Moto Hub"}},
           {},
           {}}}},
        // Its service log: a month by name and a two-digit year.
        {"simplyauto-service.csv",
         SimplyAuto,
         km,
         L,
         '.',
         MonthFirst,
         "",
         {{"Ninja", {}, {{"2024-07-25", 8300, 35.00, "Air filter", ""}}, {}, {}}}},
    };
    for (const FormatCase &c : cases) {
        const std::string text = fixture(c.file);
        // Ends the whole test at an empty fixture, with its name, before the emptiness can show up
        // as a puzzling format mismatch.
        ASSERT_FALSE(text.empty()) << c.file;
        // Detection gets the text alone, without the bike's units. The format is compared again
        // after the read, so the two calls have to agree.
        EXPECT_EQ(detectImportFormat(text), c.format) << c.file;
        ImportReadOptions options;
        options.distance = c.bikeDistance;
        options.volume = c.bikeVolume;
        const auto file = readImport(text, options);
        // The message is evaluated only when the assertion fails. That matters, since error() may
        // be asked for only when there is no file.
        ASSERT_TRUE(file) << c.file << ": " << file.error().reason;
        EXPECT_EQ(file->format, c.format) << c.file;
        EXPECT_EQ(file->decimalMark, c.decimalMark) << c.file;
        EXPECT_EQ(file->dateOrder, c.order) << c.file;
        EXPECT_EQ(file->currency, c.currency) << c.file;
        // Fatal for the same reason as the counts in expectVehicle: the loop pairs vehicles by
        // position.
        ASSERT_EQ(file->vehicles.size(), c.vehicles.size()) << c.file;
        for (std::size_t v = 0; v < c.vehicles.size(); ++v)
            expectVehicle(file->vehicles[v], c.vehicles[v], std::string(c.file) + " vehicle " + c.vehicles[v].name);
    }
}

TEST(ImportReader, TheEconomyOfEachFullFillUpSpansThePartialOnesBeforeIt)
{
    // Fuelio: 250 km on 6 L, then 250 km more on 12.5 L: 500 km on 18.5 L is 3.7 L/100 km; the missed one has none.
    const auto file = readImport(fixture("fuelio.csv"), {});
    ASSERT_TRUE(file);
    std::vector<FillUp> log;
    for (const ImportedFillUp &f : file->vehicles.front().fillUps)
        log.push_back(f.fillUp);
    const auto economy = economies(log, EconomyUnit::LitresPer100Km);
    // One result per fill-up, empty ones included, so the indexes below are those of the log.
    ASSERT_EQ(economy.size(), 4u);
    // The first fill-up has no earlier reading to measure a distance from.
    EXPECT_FALSE(economy[0]);
    // Partial: how much was burned is not known until the tank is full again, so its 6 L are
    // carried to the next one.
    EXPECT_FALSE(economy[1]);
    ASSERT_TRUE(economy[2]);
    // From 10000 to 10500 km the fuel is 6 + 12.5 = 18.5 L. The first 12 L are left out, as they
    // were burned before 10000.
    EXPECT_NEAR(*economy[2], 100 * 18.5 / 500, 1e-9);
    // It stands 700 km further on, but with a fill-up missed in between the fuel for that distance
    // is unknown.
    EXPECT_FALSE(economy[3]);
}

TEST(ImportReader, AByteOrderMarkCrLfAndTrailingEmptyLinesChangeNothing)
{
    const std::string plain = fixture("lubelogger-fuel-us.csv");
    // Each line feed gains a carriage return in front. The fixture must hold bare line feeds, or
    // the pair would become two returns and a feed.
    std::string crlf;
    for (const char c : plain)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The unchanged text sets the standard, so this test stays valid if the fixture's figures
    // change.
    const auto expected = readImport(plain, {});
    ASSERT_TRUE(expected);
    // The variants are a UTF-8 byte order mark, CRLF endings, trailing blank lines with one of
    // nothing but commas, and the mark together with CRLF and an extra empty line.
    for (const std::string &text :
         {"\xEF\xBB\xBF" + plain, crlf, plain + "\n\n,,,\n\n", "\xEF\xBB\xBF" + crlf + "\r\n"}) {
        const auto file = readImport(text, {});
        ASSERT_TRUE(file) << file.error().reason;
        EXPECT_EQ(file->format, ImportFormat::LubeLoggerFuel);
        ASSERT_EQ(file->vehicles.size(), 1u);
        EXPECT_EQ(file->vehicles.front().fillUps, expected->vehicles.front().fillUps);
        // The line of commas must vanish altogether: it is neither a fill-up nor a refused row.
        EXPECT_TRUE(file->vehicles.front().unreadable.empty());
    }
}

TEST(ImportReader, ARowOfOneFieldInCapitalsIsARowUnlessItStandsAlone)
{
    // Only the station named: a row to read (and refuse), never the title of a section that would hide the rest.
    const auto file =
        readImport("date,odometer,quantity,station\n2024-03-01,100,2,\n,,,SHELL\n2024-03-09,200,2,\n", {});
    ASSERT_TRUE(file) << file.error().reason;
    ASSERT_EQ(file->vehicles.size(), 1u);
    // The rows on both sides of the lone word survive, which shows that reading went on after it.
    EXPECT_EQ(file->vehicles.front().fillUps.size(), 2u);
    ASSERT_EQ(file->vehicles.front().unreadable.size(), 1u);
    // Lines count from 1 and the header is one of them: header 1, first fill-up 2, the station's
    // row 3.
    EXPECT_EQ(file->vehicles.front().unreadable.front().line, 3u);
}

TEST(ImportReader, AFileNobodyKnowsIsOfferedToTheMappingStepWithItsHeader)
{
    // The second date settles the order, as there is no month 15. The semicolons leave the comma
    // free to be the decimal mark.
    const std::string text = "Wann;Stand;Liter;Euro\n01.03.2024;100;10,5;18,90\n15.03.2024;300;11;19,80\n";
    EXPECT_EQ(detectImportFormat(text), ImportFormat::Unknown);
    const auto refused = readImport(text, {});
    ASSERT_FALSE(refused);
    // The refusal carries what a mapping screen needs: the separator found and the header already
    // split by it.
    EXPECT_TRUE(refused.error().canMap);
    EXPECT_EQ(refused.error().separator, ';');
    // The extra parentheses keep the macro from taking the commas between the headings as separate
    // arguments.
    EXPECT_EQ(refused.error().header, (std::vector<std::string>{"Wann", "Stand", "Liter", "Euro"}));

    ColumnMapping mapping = suggestedMapping(text);
    EXPECT_EQ(mapping.separator, ';');
    EXPECT_EQ(mapping.decimalMark, ',');
    EXPECT_EQ(mapping.dateOrder, DateOrder::DayFirst);
    // With these headings no column is recognised as the date, and that is the problem reported
    // for the suggestion.
    EXPECT_EQ(mappingProblem(mapping), "Name the date column.");
    // Nothing says which column is the quantity, so the rows are taken for services until the rider says.
    EXPECT_EQ(mapping.kind, ImportKind::Service);
    // From here the test plays the rider's part, correcting the suggestion but keeping its
    // separator, decimal mark and date order.
    mapping.kind = ImportKind::FillUp;
    // Matched to the header by position: Wann, Stand, Liter, Euro.
    mapping.columns = {MappedColumn::Date, MappedColumn::Odometer, MappedColumn::Quantity, MappedColumn::TotalCost};
    mapping.distance = DistanceUnit::Kilometres;
    mapping.volume = VolumeUnit::Litres;
    EXPECT_EQ(mappingProblem(mapping), std::nullopt);
    ImportReadOptions options;
    // The same text that was refused above is now read, the mapping being the sole difference.
    options.mapping = mapping;
    const auto file = readImport(text, options);
    ASSERT_TRUE(file) << file.error().reason;
    EXPECT_EQ(file->format, ImportFormat::Mapped);
    ASSERT_EQ(file->vehicles.size(), 1u);
    ASSERT_EQ(file->vehicles.front().fillUps.size(), 2u);
    const FillUp &second = file->vehicles.front().fillUps[1].fillUp;
    EXPECT_EQ(isoDate(second.date), "2024-03-15");
    EXPECT_EQ(second.odometer, 300);
    EXPECT_EQ(second.distanceUnit, DistanceUnit::Kilometres);
    EXPECT_EQ(second.quantity, 11);
    EXPECT_EQ(second.volumeUnit, VolumeUnit::Litres);
    // The comma in 19,80 is a decimal mark, and the column is taken as the total, not as a price
    // to multiply by the 11 litres.
    EXPECT_EQ(second.totalCost, 19.80);
}

TEST(ImportReader, AKnownFormatMissingAColumnIsRefusedWithoutTheMappingStep)
{
    // A Fuelly export without its gallons is no file to map: its format is known, and what it lacks is said.
    const auto refused = readImport("car_name,odometer,price,fuelup_date\nBlue,100,3.5,1/2/24\n", ImportReadOptions{});
    ASSERT_FALSE(refused);
    // The whole sentence is compared, so a change to the accepted headings or their order has to
    // be made here too.
    EXPECT_EQ(refused.error().reason, "The file has no quantity column (gallons, liters, litres, quantity or fuel).");
    EXPECT_FALSE(refused.error().canMap);
}

} // namespace
