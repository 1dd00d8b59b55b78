/*
 * Checks the whole path of an import on real folders: readImport parses a fixture, previewImport
 * matches its vehicles to motorcycles and to what the folder holds, and commitImport writes the
 * result. The commit touches the fuel log, service files, their costs and the expenses, and leaves
 * a record that undoLastImport works from. The tests compare the bytes of the whole folder before
 * and after, so a file left over or changed by accident also shows. A preview must be made from
 * the folder's current state, since it is what decides which rows are already there.
 */
#include "core/model/imports/ImportCommit.h"
#include "core/model/costs/Expenses.h"
#include "core/model/costs/ServiceCosts.h"
#include "core/model/fuel/FuelUnitsFile.h"
#include "core/model/imports/ImportReader.h"
#include "core/model/service/ServiceDate.h"
#include "core/model/service/ServiceFile.h"
#include "support/files/Bytes.h"
#include "support/files/FileSizeLimit.h"
#include "support/files/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

using namespace moltrax;
using namespace std::chrono;

namespace {

// The motorcycle that the fixtures' rows are mapped to; furnish stores its records under the same
// VIN, year, make and model.
const FuelBike roadKing{"1HD1", "2004", "Harley-Davidson", "Road King"};
const FuelBike civic{"", "2015", "Honda", "Civic"};

std::string fixture(const std::string &name)
{
    const char *folder = std::getenv("MOLTRAX_FIXTURES");
    // getenv returns null when the variable is not set, and a path must not be built from null.
    // The empty folder then leaves the bare name, looked up in the working directory.
    return readBytes(std::filesystem::path(folder ? folder : "") / name);
}

// The units and the currency given here are the general ones; a motorcycle with its own entry in
// the units file is converted to that entry instead. The source is the name that is stored with
// the imported fill-ups.
ImportTarget targetIn(const TempFolder &folder, std::string source = "fuelly.csv")
{
    return {folder.path(), {DistanceUnit::Miles, VolumeUnit::UsGallons, EconomyUnit::UsMpg}, "USD", std::move(source)};
}

// After a failed read it returns an empty file, so the calling test goes on to its own checks. The
// error text is built only when the expectation fails.
ImportedFile readFixture(const std::string &name, ImportReadOptions options = {})
{
    auto file = readImport(fixture(name), options);
    EXPECT_TRUE(file) << name << ": " << (file ? "" : file.error().reason);
    return file.value_or(ImportedFile{});
}

// Each choice pairs a vehicle's name in the file with a motorcycle, or with no value to skip it.
// The tests use an empty name for a file whose rows name no vehicle.
ImportPreview previewOf(const ImportedFile &file, const std::vector<VehicleChoice> &choices, const ImportTarget &target)
{
    auto preview = previewImport(file, choices, target);
    EXPECT_TRUE(preview) << (preview ? "" : preview.error().reason);
    return preview.value_or(ImportPreview{});
}

// Every file of the folder with its bytes, to compare a folder before and after.
std::map<std::string, std::string> contents(const TempFolder &folder)
{
    std::map<std::string, std::string> all;
    for (const std::string &name : folder.names())
        all[name] = readBytes(folder / name);
    return all;
}

// A folder that already holds a fill-up, a service with its cost and an expense of the Road King.
void furnish(const TempFolder &folder)
{
    ServiceRecord visit;
    visit.year = roadKing.year;
    visit.make = roadKing.make;
    visit.model = roadKing.model;
    visit.vin = roadKing.vin;
    visit.date = "2024-02-01";
    visit.odometer = "4900";
    // ASSERT_TRUE returns from the function it stands in, which is why furnish has to return void.
    // It does not stop the calling test, which carries on with a half-filled folder.
    ASSERT_TRUE(writeServiceFile(folder / "king.mrs", visit));
    FuelLog log;
    FillUp f;
    f.date = 2024y / February / 1d;
    f.odometer = 4900;
    f.quantity = 4;
    log.logOf(roadKing).fillUps.push_back(f);
    ASSERT_TRUE(writeFuelLog(folder / fuelLogFileName, log));
    ServiceCosts costs;
    // The line belongs to the service by its file name. Amounts are in minor units, so 2400 is 24
    // dollars.
    costs.lines.push_back({"king.mrs", ServiceCostKind::Parts, "Plugs", {2400, "USD"}});
    ASSERT_TRUE(writeServiceCosts(folder / serviceCostsFileName, costs));
    ExpenseList expenses;
    Expense insurance;
    insurance.bike = roadKing;
    insurance.date = 2024y / January / 1d;
    insurance.category = "insurance";
    insurance.description = "Cover";
    insurance.amount = {48000, "USD"};
    expenses.add(insurance);
    ASSERT_TRUE(writeExpenses(folder / expensesFileName, expenses));
}

TEST(ImportCommit, OnlyTheMappedVehicleIsAddedAndItsServiceIsWrittenAsTheServiceManagerWritesIt)
{
    TempFolder folder;
    furnish(folder);
    // A file of that name is there already: the service takes the next one.
    writeBytes(folder / "Road King 2024-03-12.mrs", "");
    const ImportedFile file = readFixture("fuelly-app.csv");
    // Both vehicles of the file need a choice here: King goes to the motorcycle, Civic is skipped.
    const auto preview = previewOf(file, {{"King", roadKing}, {"Civic", std::nullopt}}, targetIn(folder));
    ASSERT_EQ(preview.vehicles.size(), 2u);
    // A skipped vehicle still reports how many rows the file has for it, but offers none of them
    // to be added.
    EXPECT_EQ(preview.vehicles[1].fillUpRows, 1u);
    EXPECT_TRUE(preview.vehicles[1].fillUps.empty());
    const auto added = commitImport(preview, targetIn(folder));
    ASSERT_TRUE(added) << added.error().reason;
    // The counts are fill-ups, services and expenses, in that order.
    EXPECT_EQ(*added, (ImportCounts{3, 1, 0}));

    const auto log = readFuelLog(folder / fuelLogFileName);
    ASSERT_TRUE(log);
    ASSERT_EQ(log->bikes.size(), 1u) << "the skipped vehicle's fill-up was added";
    // One fill-up from furnish and three from the file.
    ASSERT_EQ(log->bikes.front().fillUps.size(), 4u);
    EXPECT_EQ(log->bikes.front().fillUps[2].totalCost, 7.20);
    EXPECT_EQ(log->bikes.front().fillUps[2].source, "fuelly.csv");

    // The name is made of the model and the date of service. Since the plain name was taken, the
    // commit adds a number instead of overwriting that file.
    const auto service = readServiceFile(folder / "Road King 2024-03-12 (2).mrs");
    ASSERT_TRUE(service);
    EXPECT_EQ(service->vin, "1HD1");
    EXPECT_EQ(service->year, "2004");
    EXPECT_EQ(service->make, "Harley-Davidson");
    EXPECT_EQ(service->model, "Road King");
    EXPECT_EQ(service->date, "2024-03-12");
    EXPECT_EQ(service->odometer, "5150");
    EXPECT_EQ(service->dealership, "Joe's Cycles");
    // The description comes first, then the file's own note, parted by the line break the service
    // file uses.
    EXPECT_EQ(service->notes, "Oil change, air filter\r\nDealer visit");
    // The ticks are drawn from the description "Oil change, air filter". The work it does not name
    // is stored as 0, a cleared tick, and not as a missing value.
    EXPECT_EQ(service->oilChange, 1);
    EXPECT_EQ(service->airFilter, 1);
    EXPECT_EQ(service->sparkPlugs, 0);
    EXPECT_EQ(service->transmission, 0);
    EXPECT_EQ(service->regularService, 0);
    const auto costs = readServiceCosts(folder / serviceCostsFileName);
    ASSERT_TRUE(costs);
    // The whole cost becomes one line of kind Other, as the file does not split it into parts and
    // labour; 112050 minor units are 1120.50 dollars.
    EXPECT_EQ(
        costs->linesOf("Road King 2024-03-12 (2).mrs"),
        (std::vector<ServiceCostLine>{
            {"Road King 2024-03-12 (2).mrs", ServiceCostKind::Other, "Oil change, air filter", {112050, "USD"}}}));
    EXPECT_EQ(costs->linesOf("king.mrs").size(), 1u);
}

TEST(ImportCommit, MilesIntoAKilometreMotorcycleAreConvertedNeverRelabelled)
{
    TempFolder folder;
    FuelUnitsTable units;
    // The motorcycle's own units differ from the miles and US gallons of targetIn, and they must
    // win.
    units.set(roadKing, {DistanceUnit::Kilometres, VolumeUnit::Litres, EconomyUnit::LitresPer100Km});
    ASSERT_TRUE(writeFuelUnits(folder / fuelUnitsFileName, units));
    const ImportedFile file = readFixture("fuelly-web.csv");
    const auto preview = previewOf(file, {{"Blue", roadKing}, {"Red", std::nullopt}}, targetIn(folder));
    ASSERT_EQ(preview.vehicles.front().fillUps.size(), 4u);
    const FillUp &first = preview.vehicles.front().fillUps.front();
    EXPECT_EQ(first.distanceUnit, DistanceUnit::Kilometres);
    // 12000 miles become 19312.128 km and 4 US gallons about 15.14 litres. Keeping the number
    // 12000 and changing its unit alone would corrupt each distance worked out from it. The
    // tolerance allows for rounding in floating point.
    EXPECT_NEAR(first.odometer, 12000 * 1.609344, 1e-6);
    EXPECT_EQ(first.volumeUnit, VolumeUnit::Litres);
    EXPECT_NEAR(first.quantity, 4 * 3.785411784, 1e-6);
    EXPECT_EQ(first.totalCost, 14.00) << "a total does not change with the units";
}

TEST(ImportCommit, TheSameFileTwiceAddsNothing)
{
    TempFolder folder;
    furnish(folder);
    const ImportTarget target = targetIn(folder, "drivvo.csv");
    ImportReadOptions options;
    const ImportedFile file = readFixture("drivvo-en.csv", options);
    ASSERT_TRUE(commitImport(previewOf(file, {{"", roadKing}}, target), target));
    const auto once = contents(folder);
    const auto again = previewOf(file, {{"", roadKing}}, target);
    EXPECT_EQ(again.toAdd(), 0u);
    // All rows are recognised as present, counted by kind, and match the 3, 1 and 1 that the first
    // commit added.
    EXPECT_EQ(again.vehicles.front().fillUpsThere, 3u);
    EXPECT_EQ(again.vehicles.front().servicesThere, 1u);
    EXPECT_EQ(again.vehicles.front().expensesThere, 1u);
    const auto second = commitImport(again, target);
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, ImportCounts{});
    // The record of the last import is part of the comparison, so a commit of nothing must not
    // replace it; otherwise the real import could no longer be undone.
    EXPECT_EQ(contents(folder), once);
}

TEST(ImportCommit, UndoRemovesExactlyTheImportAndOnlyOnce)
{
    TempFolder folder;
    furnish(folder);
    const auto before = contents(folder);
    const ImportTarget target = targetIn(folder, "drivvo.csv");
    const ImportedFile file = readFixture("drivvo-en.csv");
    ASSERT_TRUE(commitImport(previewOf(file, {{"", roadKing}}, target), target));
    const auto last = readLastImport(folder.path());
    // Two questions in one: could the record be read, and does it hold an import. The lines below
    // dereference both layers.
    ASSERT_TRUE(last && *last);
    EXPECT_EQ((*last)->source, "drivvo.csv");
    EXPECT_EQ((*last)->counts, (ImportCounts{3, 1, 1}));

    const auto undone = undoLastImport(folder.path());
    ASSERT_TRUE(undone) << undone.error().reason;
    EXPECT_EQ(*undone, (ImportCounts{3, 1, 1}));
    auto after = contents(folder);
    // The undo keeps the record's file but leaves no import in it. That file is the one permitted
    // difference, so it is taken out before the folders are compared.
    EXPECT_TRUE(after.contains(std::string(lastImportFileName)));
    after.erase(std::string(lastImportFileName));
    EXPECT_EQ(after, before);
    const auto forgotten = readLastImport(folder.path());
    ASSERT_TRUE(forgotten);
    // Reading works and yields no import, which is not an error; asking for an undo in that state
    // is.
    EXPECT_EQ(*forgotten, std::nullopt);
    const auto twice = undoLastImport(folder.path());
    ASSERT_FALSE(twice);
    EXPECT_EQ(twice.error().reason, "there is no import to undo");
}

TEST(ImportCommit, UndoRefusesWhenARecordItAddedHasChanged)
{
    TempFolder folder;
    const ImportTarget target = targetIn(folder, "drivvo.csv");
    const ImportedFile file = readFixture("drivvo-en.csv");
    // One case for each kind of record that an import adds. The folder is not furnished, so the
    // first expense and the fill-ups that the cases change come from the import itself.
    const struct {
        const char *name;
        void (*change)(const TempFolder &);
        const char *reason;
    } cases[] = {
        {"an expense's amount",
         [](const TempFolder &f) {
             auto list = readExpenses(f / expensesFileName);
             list->expenses.front().amount.minor += 100;
             // Inside the lambda a failed assertion ends only the lambda, and the loop would go on
             // to the undo.
             ASSERT_TRUE(writeExpenses(f / expensesFileName, *list));
         },
         "An expense it added has been changed or removed since the import, so nothing was undone"},
        {"a service file's notes",
         [](const TempFolder &f) {
             // The commit chose this name from the model and the service's date, so it holds as
             // long as the fixture and the naming rule stay as they are.
             const auto path = f / "Road King 2024-05-15.mrs";
             auto record = readServiceFile(path);
             record->notes = "Changed";
             ASSERT_TRUE(writeServiceFile(path, *record));
         },
         "The service file Road King 2024-05-15.mrs has been changed or removed since the import, so nothing was "
         "undone"},
        {"a fill-up's quantity",
         [](const TempFolder &f) {
             auto log = readFuelLog(f / fuelLogFileName);
             log->bikes.front().fillUps[1].quantity = 8;
             ASSERT_TRUE(writeFuelLog(f / fuelLogFileName, *log));
         },
         "A fill-up it added to the fuel log has been changed or removed since the import, so nothing was undone"},
    };
    for (const auto &c : cases) {
        // Each case starts from an empty folder. With the files of the case before, the rows would
        // count as already there and nothing would be imported.
        for (const auto &name : folder.names())
            std::filesystem::remove(folder / name);
        ASSERT_TRUE(commitImport(previewOf(file, {{"", roadKing}}, target), target)) << c.name;
        c.change(folder);
        // Taken after the change, so the comparison at the end shows that a refused undo removes
        // nothing, not even the records that are still as imported.
        const auto changed = contents(folder);
        const auto undone = undoLastImport(folder.path());
        ASSERT_FALSE(undone) << c.name;
        EXPECT_EQ(undone.error().reason, c.reason) << c.name;
        EXPECT_EQ(contents(folder), changed) << c.name;
    }
}

TEST(ImportCommit, AFailedCommitLeavesEveryFileAsItWas)
{
    TempFolder folder;
    furnish(folder);
    // Expenses enough that theirs is the one write that goes past the limit, after the fuel log and the costs.
    auto list = readExpenses(folder / expensesFileName);
    for (int k = 0; k < 3000; ++k) {
        // A copy is needed: add puts a new element into the same list, which can move the one that
        // front() refers to. The number in the description keeps the 3000 expenses distinct.
        Expense e = list->expenses.front();
        e.date = 2020y / January / 1d;
        e.description = "Old cover " + std::to_string(k);
        list->add(e);
    }
    ASSERT_TRUE(writeExpenses(folder / expensesFileName, *list));
    // The limit below is 64 * 1024 = 65536 bytes, so the file must be well past that for its write
    // to fail.
    ASSERT_GT(readBytes(folder / expensesFileName).size(), 100'000u);
    const auto before = contents(folder);
    const ImportTarget target = targetIn(folder, "drivvo.csv");
    const auto preview = previewOf(readFixture("drivvo-en.csv"), {{"", roadKing}}, target);
    {
        // The limit holds for this block alone. The preview is made before it and the folder is
        // read after it, so the commit is what runs into it.
        FileSizeLimit limit(64 * 1024);
        const auto committed = commitImport(preview, target);
        ASSERT_FALSE(committed);
        // The path shows that the failure came from the expenses and not from an earlier write,
        // without which nothing would have to be taken back.
        EXPECT_EQ(committed.error().path, folder / expensesFileName);
    }
    // Equal contents mean that the fuel log and the costs are back to their old bytes and that no
    // new service file or half-written file remains.
    EXPECT_EQ(contents(folder), before);
}

TEST(ImportCommit, TheDryRunTextSaysWhatEachVehicleAndKindWouldGet)
{
    TempFolder folder;
    const ImportedFile file = readFixture("spritmonitor-fuel-de.csv");
    const auto preview = previewOf(file, {{"", roadKing}}, targetIn(folder, "sprit.csv"));
    EXPECT_EQ(previewText(preview), "Format: Spritmonitor fuelings.\n"
                                    "Separator \";\", decimal mark \",\", dates read as day/month/year.\n"
                                    "Units the file states: km L.\n"
                                    "\n"
                                    "The file's vehicle (4 fill-ups, 0 services, 0 expenses): into 2004 "
                                    "Harley-Davidson Road King.\n"
                                    "  Fill-ups: 3 to add, 0 already there.\n"
                                    "  Services: 0 to add, 0 already there.\n"
                                    "  Expenses: 0 to add, 0 already there.\n"
                                    "  Line 5 (fill-ups): The tracker marks this fill-up as invalid.\n");
}

} // namespace
