/*
 * Checks the fuel log from its rows in a CSV file to its fill-ups in memory and back. readFuelLog
 * sorts rows into bikes and fill-ups and sets aside those it cannot read, writeFuelLog puts both
 * back, and addFillUp and replaceFillUp guard the order of the odometer readings. Much of this is
 * about not losing a rider's data: unread rows survive a save, a refused edit changes nothing, and
 * a link that leads nowhere or a lack of memory is an error, not an empty log. The tests that
 * touch the disk work in a TempFolder.
 */
#include "core/model/fuel/FuelLog.h"
#include "FuelFillUps.h"
#include "core/model/fuel/FuelUnitsFile.h"
#include "support/files/Bytes.h"
#include "support/files/SampleRecords.h"
#include "support/files/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace moltrax;

namespace {

// One bike has a VIN and the other has none, so both ways of telling bikes apart come into play.
const FuelBike roadKing{"1HD1FRW", "2004", "Harley-Davidson", "Road King"};
const FuelBike bonneville{"", "2019", "Triumph", "Bonneville"};

// These are the columns of a log in which no fill-up has a source; otherwise a source column
// follows notes.
const std::string header =
    "vin,year,make,model,date,odometer,distance_unit,quantity,quantity_unit,total_cost,full,missed,station,notes\r\n";

FuelLog sampleLog()
{
    FuelLog log;
    // This fill-up carries what CSV must quote: a comma in the station, and quotes and a line
    // break in the notes. The reader has to take that line break as part of the field and not as
    // the end of the row.
    FillUp topUp = costing(5.1, partial(fillUp("2024-03-09", 12100.5, 1.25)));
    topUp.station = "Joe's, Main St";
    topUp.notes = "Said \"premium\"\r\nbut was regular";
    // The Bonneville is added first, but the log keeps bikes by name, so tests find the Road King
    // at bikes[0] and the Bonneville at bikes[1].
    log.logOf(bonneville).fillUps = {
        missed(fillUp("2024-04-01", 8000.7, 12.04, DistanceUnit::Kilometres, VolumeUnit::Litres))};
    log.logOf(roadKing).fillUps = {costing(14, fillUp("2024-03-07", 12000, 3.5)), topUp};
    return log;
}

TEST(FuelLog, WritesOneRowAFillUpAndReadsItBack)
{
    TempFolder folder;
    const FuelLog log = sampleLog();
    ASSERT_TRUE(writeFuelLog(folder / fuelLogFileName, log));

    // Each row keeps the units it was entered in. The Bonneville has no VIN, so its row starts
    // with an empty field.
    EXPECT_EQ(readBytes(folder / fuelLogFileName),
              header + "1HD1FRW,2004,Harley-Davidson,Road King,2024-03-07,12000,mi,3.5,US gal,14,yes,no,,\r\n"
                       "1HD1FRW,2004,Harley-Davidson,Road King,2024-03-09,12100.5,mi,1.25,US gal,5.1,no,no,"
                       "\"Joe's, Main St\",\"Said \"\"premium\"\"\r\nbut was regular\"\r\n"
                       ",2019,Triumph,Bonneville,2024-04-01,8000.7,km,12.04,L,,yes,yes,,\r\n")
        << "bikes by name, each by date";
    const auto read = readFuelLog(folder / fuelLogFileName);
    ASSERT_TRUE(read) << describe(read.error());
    ASSERT_EQ(read->bikes.size(), 2u);
    EXPECT_EQ(read->bikes[0].bike, roadKing);
    EXPECT_EQ(read->bikes[1].bike, bonneville);
    EXPECT_EQ(read->bikes[0].fillUps, log.bikes[0].fillUps);
    EXPECT_EQ(read->bikes[1].fillUps, log.bikes[1].fillUps);
    EXPECT_TRUE(read->unread.empty());

    const auto missing = readFuelLog(folder / "none.csv");
    ASSERT_TRUE(missing) << "a missing log is an empty one";
    EXPECT_TRUE(missing->bikes.empty());
}

TEST(FuelLog, KeepsTheRowsItCannotReadAndRefusesAFileThatIsNoFuelLog)
{
    TempFolder folder;
    const auto path = folder / fuelLogFileName;
    // Columns in another order than ours, as a spreadsheet may save them.
    writeBytes(path, "date,odometer,distance_unit,quantity,quantity_unit,total_cost,full,missed,station,notes,vin,"
                     "year,make,model\n"
                     "2024-03-07,12000,mi,3.5,US gal,,yes,no,,,,2019,Triumph,Bonneville\n"
                     "7/3/2024,12100,mi,3.5,US gal,,yes,no,,,,2019,Triumph,Bonneville\n"
                     "2024-03-20,12300,mi,0,US gal,,yes,no,,,,2019,Triumph,Bonneville\n");
    auto log = readFuelLog(path);
    ASSERT_TRUE(log) << describe(log.error());
    ASSERT_EQ(log->bikes.size(), 1u);
    EXPECT_EQ(log->bikes[0].fillUps.size(), 1u);
    // Lines count from 1 with the header, so the second and third data rows are 3 and 4. The text
    // kept is already in our column order and ends with one more empty field, for the source.
    const std::vector<UnreadFuelRow> unread = {
        {3, "The date \"7/3/2024\" is not a date written YYYY-MM-DD.",
         ",2019,Triumph,Bonneville,7/3/2024,12100,mi,3.5,US gal,,yes,no,,,"},
        {4, "The quantity must be more than 0 and below 1000.",
         ",2019,Triumph,Bonneville,2024-03-20,12300,mi,0,US gal,,yes,no,,,"},
    };
    EXPECT_EQ(log->unread, unread);
    ASSERT_TRUE(writeFuelLog(path, *log));
    // The unread rows go to the end of the file. No row here has a source, so that column and its
    // empty field are left out again.
    EXPECT_TRUE(readBytes(path).ends_with(",2019,Triumph,Bonneville,7/3/2024,12100,mi,3.5,US gal,,yes,no,,\r\n"
                                          ",2019,Triumph,Bonneville,2024-03-20,12300,mi,0,US gal,,yes,no,,\r\n"))
        << "a save keeps what it could not read";

    // Unlike a bad row, a missing column or an open quote makes the whole file refused.
    const struct {
        const char *bytes;
        const char *reason;
    } refused[] = {
        {"date,odometer\n2024-03-07,1\n", "not a fuel log: it has no vin column"},
        {"vin,notes\n\"open\n", "line 2: a quoted field is not closed"},
    };
    // One path serves both cases, and the error must name it along with the reason.
    for (const auto &r : refused) {
        writeBytes(path, r.bytes);
        EXPECT_EQ(readFuelLog(path).error(), (FileError{path, r.reason}));
    }
}

TEST(FuelLog, RefusesAReadingOutOfOrderNamingBoth)
{
    std::vector<FillUp> log = {fillUp("2024-03-01", 12000, 3), fillUp("2024-04-01", 12500, 3)};
    // The new fill-up is placed by its date and its reading compared with those on either side.
    // 20000 km is about 12427 mi, so it is lower than 12500 mi although the number is larger, and
    // the message gives each reading in its own unit.
    const struct {
        const char *name;
        FillUp fillUp;
        const char *message;
    } refused[] = {
        {"lower than the one before", fillUp("2024-03-15", 11900, 3),
         "The odometer reading 11900 mi is lower than 12000 mi, the reading of the fill-up before it on 2024-03-01."},
        {"higher than the one after", fillUp("2024-03-15", 12600, 3),
         "The odometer reading 12600 mi is higher than 12500 mi, the reading of the fill-up after it on 2024-04-01."},
        {"in other units", fillUp("2024-05-01", 20000, 3, DistanceUnit::Kilometres),
         "The odometer reading 20000 km is lower than 12500 mi, the reading of the fill-up before it on 2024-04-01."},
        {"no fuel", fillUp("2024-05-01", 13000, 0), "The quantity must be more than 0 and below 1000."},
        {"a negative cost", costing(-1, fillUp("2024-05-01", 13000, 3)),
         "The total cost must be a number of 0 or more and below 1000000000."},
    };
    for (const auto &r : refused) {
        // A success is the index where the fill-up went, a refusal is the message; the size shows
        // that a refusal added nothing.
        EXPECT_EQ(addFillUp(log, r.fillUp), std::unexpected(std::string(r.message))) << r.name;
        EXPECT_EQ(log.size(), 2u) << r.name;
    }

    EXPECT_EQ(addFillUp(log, fillUp("2024-03-15", 12000, 1)), 1u) << "an equal reading is no fault";
    // The log now holds 1 March, 15 March, 1 April and this one, hence index 3.
    EXPECT_EQ(addFillUp(log, fillUp("2024-05-01", 13000, 3)), 3u);
    // Moving the last fill-up before the first is checked without itself in the way.
    EXPECT_EQ(replaceFillUp(log, 3, fillUp("2024-02-01", 11000, 3)), 0u);
    // The edit moved the fill-up from the end to the front, since its new date is the earliest.
    EXPECT_EQ(log.front().odometer, 11000);
    // 12100 on 1 February is higher than the 12000 of 1 March that follows it.
    EXPECT_FALSE(replaceFillUp(log, 0, fillUp("2024-02-01", 12100, 3)));
    EXPECT_EQ(log.front().odometer, 11000) << "a refused edit leaves the log as it was";
}

// Three ways in must agree on each case: the check alone, placing into an empty log, and reading
// from a file. If they differed, a fill-up accepted on entry could turn up as an unread row the
// next time the log is opened.
TEST(FuelLog, RefusesNumbersBeyondTheirBoundsWhereverTheyAreRead)
{
    const char *odometer = "The odometer reading must be a number of 0 or more and below 10000000.";
    const char *quantity = "The quantity must be more than 0 and below 1000.";
    const char *cost = "The total cost must be a number of 0 or more and below 1000000000.";
    // The upper bounds are themselves refused, while values just below them pass, and a reading or
    // a cost may be 0. The value 9'999'999.999'999'999 is below the bound as a double but is
    // refused all the same, because the file would hold 10000000 and reading that back would fail.
    const struct {
        FillUp fillUp;
        const char *fault; // or nullptr
    } cases[] = {
        {fillUp("2024-05-01", 0, 3), nullptr},
        {fillUp("2024-05-01", -0.1, 3), odometer},
        {fillUp("2024-05-01", 9'999'999.9, 3), nullptr},
        {fillUp("2024-05-01", 10'000'000, 3), odometer},
        {fillUp("2024-05-01", 9'999'999.999'999'999, 3), odometer}, // written as 10000000
        {fillUp("2024-05-01", 1e20, 3), odometer},
        {fillUp("2024-05-01", 9'999'999.9, 3, DistanceUnit::Kilometres), nullptr},
        {fillUp("2024-05-01", 10'000'000, 3, DistanceUnit::Kilometres), odometer},
        {fillUp("2024-05-01", 100, 0.001), nullptr},
        {fillUp("2024-05-01", 100, 999.99), nullptr},
        {fillUp("2024-05-01", 100, 1000), quantity},
        {fillUp("2024-05-01", 100, 1e300), quantity},
        {costing(0, fillUp("2024-05-01", 100, 3)), nullptr},
        {costing(999'999'999.99, fillUp("2024-05-01", 100, 3)), nullptr},
        {costing(1e9, fillUp("2024-05-01", 100, 3)), cost},
    };
    TempFolder folder;
    const auto path = folder / fuelLogFileName;
    for (const auto &c : cases) {
        const std::string name = testing::PrintToString(c.fillUp);
        EXPECT_EQ(fillUpNumberFault(c.fillUp), c.fault ? std::optional<std::string>(c.fault) : std::nullopt) << name;
        EXPECT_EQ(placeFillUp({}, c.fillUp).has_value(), c.fault == nullptr) << name;
        // The file as another program may have written it.
        const std::string number = c.fillUp.odometer == 1e20 ? "100000000000000000000" : "";
        FuelLog log;
        // The fill-up is put in directly, past addFillUp and its checks, so that a bad number
        // reaches the file.
        log.logOf(bonneville).fillUps = {c.fillUp};
        std::string bytes = fuelLogCsv(log);
        // The writer puts 1e20 as 1e+20, five characters, which are swapped for the plain digits.
        // If that text were not found, replace would throw.
        if (!number.empty())
            bytes.replace(bytes.find("1e+20"), 5, number);
        writeBytes(path, bytes);
        const auto read = readFuelLog(path);
        ASSERT_TRUE(read) << name;
        // A bad number costs its own row and not the whole file.
        EXPECT_EQ(read->unread.size(), c.fault ? 1u : 0u) << name;
        // EXPECT_EQ lets the test go on after a failure, so front() needs its own guard against an
        // empty list.
        if (c.fault && !read->unread.empty()) {
            EXPECT_EQ(read->unread.front().reason, c.fault) << name;
        }
    }
}

TEST(FuelLog, TwoFillUpsOnOneDayGoByTheirReadings)
{
    TempFolder folder;
    // The file has the higher reading first; reading it puts 12000 before 12150, whatever the
    // order of the rows.
    writeBytes(folder / fuelLogFileName, header +
                                             ",2019,Triumph,Bonneville,2024-03-07,12150,mi,1,US gal,,yes,no,,\r\n"
                                             ",2019,Triumph,Bonneville,2024-03-07,12000,mi,3,US gal,,yes,no,,\r\n");
    const auto read = readFuelLog(folder / fuelLogFileName);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->bikes.at(0).fillUps.size(), 2u);
    EXPECT_EQ(read->bikes[0].fillUps[0].odometer, 12000);
    std::vector<FillUp> log = read->bikes[0].fillUps;
    // 12100 lies between the two readings, so it goes in at index 1. The date alone could not
    // settle its place.
    EXPECT_EQ(addFillUp(log, fillUp("2024-03-07", 12100, 1)), 1u);
}

TEST(FuelLog, KeepsWhereEachFillUpCameFrom)
{
    TempFolder folder;
    FuelLog log;
    FillUp imported = fillUp("2024-03-01", 11800, 3);
    imported.source = "tracker, \"old\".csv";
    log.logOf(roadKing).fillUps = {imported, fillUp("2024-03-07", 12000, 3.5)};
    ASSERT_TRUE(writeFuelLog(folder / fuelLogFileName, log));
    // One fill-up with a source brings the column in for the whole file, and the rider's own row
    // leaves it empty.
    EXPECT_EQ(readBytes(folder / fuelLogFileName),
              "vin,year,make,model,date,odometer,distance_unit,quantity,quantity_unit,total_cost,full,missed,station,"
              "notes,source\r\n"
              "1HD1FRW,2004,Harley-Davidson,Road King,2024-03-01,11800,mi,3,US gal,,yes,no,,,"
              "\"tracker, \"\"old\"\".csv\"\r\n"
              "1HD1FRW,2004,Harley-Davidson,Road King,2024-03-07,12000,mi,3.5,US gal,,yes,no,,,\r\n");
    const auto read = readFuelLog(folder / fuelLogFileName);
    ASSERT_TRUE(read);
    // Equal fill-ups here mean that the source came back too, and that an empty field came back as
    // no source.
    EXPECT_EQ(read->bikes[0].fillUps, log.bikes[0].fillUps);
}

TEST(FuelLog, FindsBikesAsTheServiceHistoryDoes)
{
    FuelLog log = sampleLog();
    // Case and blanks around the words make no difference. The addresses are compared because find
    // points to the bike inside the log, not to a copy; a bike that is not there gives nullptr.
    EXPECT_EQ(log.find({"", " 2019", "TRIUMPH ", "bonneville"}), &log.bikes[1]);
    EXPECT_EQ(log.find({"1hd1frw", "", "", ""}), &log.bikes[0]) << "the VIN alone names the bike";
    EXPECT_EQ(log.findVin(" 1hd1frw"), &log.bikes[0]);
    EXPECT_EQ(log.find({"", "2019", "Triumph", "Speed Twin"}), nullptr);
    EXPECT_EQ(roadKing.name(), "2004 Harley-Davidson Road King");
    // Without year, make and model the VIN serves as the name.
    EXPECT_EQ((FuelBike{"1HD1FRW", "", "", ""}.name()), "VIN 1HD1FRW");
}

TEST(FuelLog, OffersTheServiceFilesBikesThenThoseOnlyTheLogKnows)
{
    // The log's Road King, its VIN spelt otherwise.
    const ServiceRecord service = serviceFor("1hd1frw", "2004", "Harley-Davidson", "Road King");
    const ServiceRecord other = serviceFor("ZDM1", "2004", "Harley-Davidson", "Monster");
    const ServiceHistory history = buildServiceHistory({{"a.mrs", service}, {"b.mrs", other}});
    std::vector<std::string> names;
    for (const FuelBike &bike : fuelBikes(history, sampleLog()))
        names.push_back(bike.name());
    // There are three names, not four: 1hd1frw and 1HD1FRW are one bike, listed once. The two
    // bikes with service files come first, and the Bonneville, which has none, comes last.
    EXPECT_EQ(names, (std::vector<std::string>{"2004 Harley-Davidson Monster", "2004 Harley-Davidson Road King",
                                               "2019 Triumph Bonneville"}));
}

TEST(FuelLog, ALogLargerThanAnyRecordFileIsReadAgain)
{
    // What an import of a large export writes, every later command must read: here one fill-up whose notes alone
    // are over the 64 MiB a record file may hold.
    TempFolder folder;
    const auto path = folder / fuelLogFileName;
    FuelLog log = sampleLog();
    // 65 << 20 bytes are 65 MiB, one more than that limit.
    log.bikes[0].fillUps[0].notes = std::string((std::size_t{65} << 20), 'n');
    ASSERT_TRUE(writeFuelLog(path, log));
    const auto read = readFuelLog(path);
    ASSERT_TRUE(read) << describe(read.error());
    EXPECT_EQ(read->bikes.at(0).fillUps, log.bikes[0].fillUps);
}

TEST(FuelLog, ReadsEachFieldAsUtf8OrWindows1252OnItsOwn)
{
    // A spreadsheet saved one row as Windows-1252, with a byte order mark before it all.
    TempFolder folder;
    const auto path = folder / fuelLogFileName;
    // E8 followed by m is not valid UTF-8, so those notes are read as Windows-1252, while the
    // station in the other row is valid and stays. One decision for the whole file would garble
    // one of the two.
    writeBytes(path, "\xEF\xBB\xBF" + header +
                         ",2019,Triumph,Bonneville,2024-03-07,12000,mi,3.5,US gal,,yes,no,Caf\xC3\xA9 du Pont,\r\n"
                         ",2019,Triumph,Bonneville,2024-03-09,12100,mi,3.5,US gal,,yes,no,,cr\xE8me\r\n");
    const auto log = readFuelLog(path);
    ASSERT_TRUE(log) << describe(log.error());
    const auto &fillUps = log->bikes.at(0).fillUps;
    EXPECT_EQ(fillUps.at(0).station, "Caf\u00E9 du Pont");
    EXPECT_EQ(fillUps.at(1).notes, "cr\u00E8me");
    ASSERT_TRUE(writeFuelLog(path, *log));
    EXPECT_NE(readBytes(path).find("Caf\u00E9 du Pont"), std::string::npos) << "a save keeps the accent as it was";
}

TEST(FuelLog, ALinkThatLeadsNowhereIsNoEmptyLogAndIsNeverReplaced)
{
    // A sync folder not mounted: the log and its units are somewhere the program cannot see just now.
    TempFolder folder;
    // The log and the units file must both keep to this rule, and SCOPED_TRACE names the one that
    // failed.
    for (const std::string_view name : {fuelLogFileName, fuelUnitsFileName}) {
        SCOPED_TRACE(std::string(name));
        const auto link = folder / name;
        // The sync folder is never made, so the link exists and its target does not.
        std::filesystem::create_symlink(folder / "sync" / name, link);
        const std::string reason = "Is a link to " + (folder / "sync" / name).string() +
                                   ", which does not exist (is the folder it leads to mounted?)";
        // The error carries the path of the link, which is what the caller asked for; the target
        // appears in the reason.
        const FileError refused{link, reason};
        if (name == fuelLogFileName) {
            const auto read = readFuelLog(link);
            ASSERT_FALSE(read) << "not read as an empty log";
            EXPECT_EQ(read.error(), refused);
            // Writing is refused as well. A plain file in place of the link would hide the real
            // log once its folder is back.
            EXPECT_EQ(writeFuelLog(link, sampleLog()), std::unexpected(refused));
        } else {
            const auto read = readFuelUnits(link);
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error(), refused);
            EXPECT_EQ(writeFuelUnits(link, FuelUnitsTable{}), std::unexpected(refused));
        }
        // is_symlink looks at the link itself, where a test for existence would follow it and find
        // nothing.
        EXPECT_TRUE(std::filesystem::is_symlink(link));
    }
}

TEST(FuelLog, EmptyRowsAreNoRowsAndAnUnreadRowIsWrittenBackAsItStood)
{
    TempFolder folder;
    const auto path = folder / fuelLogFileName;
    // Spreadsheets save the empty rows below a table as separators alone.
    const std::string unreadable =
        "1HD1FRW,2004,Harley-Davidson,Road King,7/3/2024,12000,mi,3.5,US gal,,yes,no,\"Joe's, Main St\",\r\n";
    // The separators need not be as many as the header's: three, or a single one, make an empty
    // row too.
    writeBytes(path, header + ",,,,,,,,,,,,,\r\n" + unreadable + ",,,\r\n,\r\n");
    const auto log = readFuelLog(path);
    ASSERT_TRUE(log) << describe(log.error());
    ASSERT_EQ(log->unread.size(), 1u);
    EXPECT_EQ(log->unread[0].line, 3u);
    ASSERT_TRUE(writeFuelLog(path, *log));
    // The date stays as it was typed and the station keeps its quotes, while the empty rows are
    // gone.
    EXPECT_EQ(readBytes(path), header + unreadable);
}

// Address space limits and the sanitizers' shadow memory do not mix.
#if !defined(__SANITIZE_ADDRESS__)
TEST(FuelLog, RunningOutOfMemoryIsAnErrorNotTheEnd)
{
    // The file is made larger than the memory left for handling it, and reading must then return
    // an error instead of ending the program.
    TempFolder folder;
    const auto path = folder / fuelLogFileName;
    {
        // A piece at a time: memory this process freed and kept would give the child room beyond its limit.
        std::ofstream out(path, std::ios::binary);
        out << header << ",2019,Triumph,Bonneville,2024-03-07,12000,mi,3.5,US gal,,yes,no,,";
        const std::string piece(1 << 16, 'n');
        // 24 * 16 pieces of 64 KiB make 24 MiB of notes.
        for (int i = 0; i < 24 * 16; ++i)
            out << piece;
        out << "\r\n";
    }
    // The limit is set in a child process, so the test program itself keeps its memory.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Room to read the file, not to copy its notes twice more.
        rlim_t data = 0;
        std::ifstream status("/proc/self/status");
        // Goes through the words of the file up to the label VmData: and takes the number after
        // it, which is in kB.
        for (std::string key; status >> key;)
            if (key == "VmData:" && status >> data)
                break;
        // kB become bytes, and 40 MiB are added to what is in use already. One copy of the 24 MiB
        // of notes fits into that, but two need 48.
        const rlim_t room = (data << 10) + (40 << 20);
        const rlimit limit{room, room};
        ::setrlimit(RLIMIT_DATA, &limit);
        // The child answers through its exit status, 0 for exactly the error expected. _exit
        // leaves without running the exit handlers and buffered output it inherited from the
        // parent.
        const auto read = readFuelLog(path);
        ::_exit(!read && read.error() == FileError{path, "Cannot allocate memory"} ? 0 : 1);
    }
    int status = 0;
    // The child's process id comes back when it has ended, and `status` then tells how.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has not exited normally, so a crash is not mistaken for a pass.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}
#endif

} // namespace
