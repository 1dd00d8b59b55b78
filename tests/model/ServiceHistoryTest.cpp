/*
 * Covers the service history from typed text to finished output. The first tests check
 * readServiceDate and readOdometer alone, since grouping, sorting and summaries all rest on what
 * those two make of a field. The next ones pass in-memory services to buildServiceHistory and look
 * at the motorcycles, their order and their totals. The last ones read a real temporary folder,
 * pick one motorcycle by VIN and compare the CSV text byte for byte. A wrong date or odometer
 * reading can therefore fail several tests, and the first ones show where it started.
 */
#include "core/model/ServiceHistory.h"
#include "support/files/Bytes.h"
#include "support/files/SampleRecords.h"
#include "support/files/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace moltrax;
using namespace std::chrono;

namespace {

// Numeric dates are month first unless they begin with the year. With a month name, the day may
// stand on either side of it.
TEST(ServiceDate, ReadsTheFormsPeopleType)
{
    struct Case {
        const char *typed;
        year_month_day expected;
    };
    // Two-digit years turn at 30: 29 gives 2029 and 30 gives 1930. The padded "0003/0007/2012"
    // shows that four digits in front are not enough to make a year. March 7, 2012 was a
    // Wednesday, so the row with "Tue" also shows that the weekday is passed over unchecked, as is
    // a time after the date.
    const Case cases[] = {
        {"3/7/2012", 2012y / March / 7},
        {"03/07/2012", 2012y / March / 7},
        {"0003/0007/2012", 2012y / March / 7},
        {"3-7-12", 2012y / March / 7},
        {"3.7.99", 1999y / March / 7},
        {"12/31/29", 2029y / December / 31},
        {"1/1/30", 1930y / January / 1},
        {"1/1/5", 2005y / January / 1},
        {"2/29/2012", 2012y / February / 29},
        {"  3/7/2012  ", 2012y / March / 7},
        {"3/7/2012 10:30 am", 2012y / March / 7},
        {"2012-03-07", 2012y / March / 7},
        {"2012/3/7", 2012y / March / 7},
        {"2012-03-07 14:30:00", 2012y / March / 7},
        {"2012-03-07T14:30", 2012y / March / 7},
        {"March 7, 2012", 2012y / March / 7},
        {"mar 7 2012", 2012y / March / 7},
        {"SEPT 30 2011", 2011y / September / 30},
        {"7 March 2012", 2012y / March / 7},
        {"7th of March, 2012", 2012y / March / 7},
        {"Tue, Mar. 7th 2012", 2012y / March / 7},
        {"07-Mar-2012", 2012y / March / 7},
        {"7-Mar-12", 2012y / March / 7},
        {"2012-Mar-07", 2012y / March / 7},
    };
    // An unread date comes back empty and never equals the expected one, so it fails here with the
    // typed text in the message.
    for (const Case &c : cases)
        EXPECT_EQ(readServiceDate(c.typed), c.expected) << c.typed;
}

// A date that is not certain is left unread rather than guessed, because a wrong one would move
// the service to a wrong place in the history.
TEST(ServiceDate, LeavesWhatIsNoDateUnread)
{
    // "31/12/2012" is not turned round to day first, although it could only mean that. A year of
    // three or five digits, a missing part, a fourth part and a word in front each spoil the date.
    // "2/29/2013" fails on the calendar, as 2013 was no leap year.
    const char *cases[] = {
        "",           "   ",        "soon",       "2/30/2012",  "2/29/2013",      "13/1/2012",     "31/12/2012",
        "3/7",        "March 2012", "3/7/212",    "3/7/20120",  "about 3/7/2012", "Smarch 7 2012", "12345",
        "2012 7 Mar", "7 2012 Mar", "3/7/2012/4", "3rd/7/2012", "März 7 2012",
    };
    for (const char *typed : cases)
        EXPECT_EQ(readServiceDate(typed), std::nullopt) << typed;
}

// Units may follow the number but do not change it: "9,500 km." gives 9500, with no conversion to
// miles.
TEST(ServiceOdometer, ReadsNumbersWithThousandsAndUnits)
{
    struct Case {
        const char *typed;
        std::optional<double> expected;
    };
    // Commas count only as thousands marks: one to three digits first, then groups of exactly
    // three. So "1,234,567" reads, while "12,34", "1,2345" and "1234,567" do not. A range such as
    // "500 - 600" gives no reading, not its first number.
    const Case cases[] = {
        {"12345", 12345},           {"12,345", 12345},      {"1,234,567", 1234567},  {" 500 ", 500},
        {"12345.5", 12345.5},       {"8000 miles", 8000},   {"8000mi", 8000},        {"9,500 km.", 9500},
        {"", std::nullopt},         {"abc", std::nullopt},  {"12,34", std::nullopt}, {"1,2345", std::nullopt},
        {"1234,567", std::nullopt}, {",500", std::nullopt}, {"~500", std::nullopt},  {"500 - 600", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(readOdometer(c.typed), c.expected) << c.typed;
}

// Each pair of services is grouped twice over: by building a history and counting motorcycles, and
// by comparing keys directly.
TEST(ServiceHistoryGrouping, VinFirstElseYearMakeModelWithoutCaseOrBlanks)
{
    struct Case {
        const char *name;
        ServiceRecord a, b;
        bool same;
    };
    // Two cases show that the VIN outranks the rest: the same VIN joins services whose year, make
    // and model differ, and a VIN on one side only keeps them apart although all else matches.
    // Services with nothing typed share one blank key, so they form a single motorcycle.
    const Case cases[] = {
        {"same VIN", serviceFor("1HD1", "2004", "Harley", "Road King"),
         serviceFor("1HD1", "2004", "Harley", "Road King"), true},
        {"VIN in another case, with blanks", serviceFor("1hd1", "2004", "Harley", "Road King"),
         serviceFor(" 1HD1\t", "2004", "Harley", "Road King"), true},
        {"same VIN, year make and model typed differently", serviceFor("1HD1", "2004", "Harley", "Road King"),
         serviceFor("1HD1", "2005", "H-D", "Roadking"), true},
        {"other VIN, same year make and model", serviceFor("1HD1", "2004", "Harley", "Road King"),
         serviceFor("1HD2", "2004", "Harley", "Road King"), false},
        {"VIN against no VIN", serviceFor("1HD1", "2004", "Harley", "Road King"),
         serviceFor("", "2004", "Harley", "Road King"), false},
        {"no VIN, year make and model in other cases and blanks", serviceFor("", "2004", "Harley", "Road King"),
         serviceFor("  ", " 2004", "HARLEY ", " road king"), true},
        {"no VIN, other year", serviceFor("", "2004", "Harley", "Road King"),
         serviceFor("", "2005", "Harley", "Road King"), false},
        {"no VIN, other model", serviceFor("", "2004", "Harley", "Road King"),
         serviceFor("", "2004", "Harley", "Road Glide"), false},
        {"fields do not run together", serviceFor("", "2004", "Harley", "Road King"),
         serviceFor("", "2004", "Harley Road", "King"), false},
        {"nothing typed at all", serviceFor("", "", "", ""), serviceFor(" ", "", " ", ""), true},
    };
    for (const Case &c : cases) {
        const ServiceHistory history = buildServiceHistory({{"a.mrs", c.a}, {"b.mrs", c.b}});
        // One motorcycle means that the two services were joined, two that they were kept apart.
        EXPECT_EQ(history.motorcycles.size(), c.same ? 1u : 2u) << c.name;
        EXPECT_EQ(motorcycleKey(c.a) == motorcycleKey(c.b), c.same) << c.name;
    }
}

// Four rules apply in turn: dated before undated, then the earlier date, then the lower odometer
// with missing readings last, then the file name.
TEST(ServiceHistoryOrder, DatedByDateThenOdometerThenTheUndatedByOdometer)
{
    struct Service {
        const char *file, *date, *odometer;
    };
    struct Case {
        const char *name;
        std::vector<Service> services;
        std::vector<std::string> expected;
    };
    // Each case sets a lower rule against a higher one where it can. In the second, 100 is the
    // lower reading, but its 2013 date still puts a.mrs last. In the last, c.mrs has the highest
    // reading and comes first because it is the only one with a date.
    const Case cases[] = {
        {"dates in different forms",
         {{"a.mrs", "2012-03-07", "300"}, {"b.mrs", "March 1, 2012", "200"}, {"c.mrs", "12/25/11", "100"}},
         {"c.mrs", "b.mrs", "a.mrs"}},
        {"the date wins over the odometer",
         {{"a.mrs", "3/7/2013", "100"}, {"b.mrs", "3/7/2012", "900"}},
         {"b.mrs", "a.mrs"}},
        {"equal dates by odometer as a number, not as text",
         {{"a.mrs", "3/7/2012", "12,000"}, {"b.mrs", "2012-03-07", "9,500"}, {"c.mrs", "March 7, 2012", "100000"}},
         {"b.mrs", "a.mrs", "c.mrs"}},
        {"equal dates: a reading before none, then by file name",
         {{"z.mrs", "3/7/2012", ""}, {"y.mrs", "3/7/2012", "500"}, {"x.mrs", "3/7/2012", "n/a"}},
         {"y.mrs", "x.mrs", "z.mrs"}},
        {"unreadable dates after the dated ones, by odometer",
         {{"a.mrs", "soon", "300"}, {"b.mrs", "", "100"}, {"c.mrs", "3/7/2012", "5,000"}, {"d.mrs", "", ""}},
         {"c.mrs", "b.mrs", "a.mrs", "d.mrs"}},
    };
    for (const Case &c : cases) {
        std::vector<NamedService> services;
        // All visits carry the same VIN, so they land in one motorcycle and only their order is in
        // question.
        for (const Service &s : c.services)
            services.push_back({s.file, roadKingVisit(s.date, s.odometer)});
        const ServiceHistory history = buildServiceHistory(std::move(services));
        ASSERT_EQ(history.motorcycles.size(), 1u) << c.name;
        EXPECT_EQ(serviceFileNames(history.motorcycles[0]), c.expected) << c.name;
    }
}

// The three visits differ in spelling, plate and ticks so that each figure of the summary can go
// wrong by itself. The fourth service has no name at all and must form a motorcycle of its own.
TEST(ServiceHistorySummary, CountsDatesMileageAndWork)
{
    ServiceRecord first = roadKingVisit("6/1/2010", "1,000");
    first.oilChange = 1;
    first.airFilter = 1;
    ServiceRecord second = roadKingVisit("2011-05-02", "7,500");
    second.oilChange = 1;
    second.sparkPlugs = 2; // greyed: not work done
    second.make = " H-D ";
    first.licencePlate = "OLD 1";
    second.licencePlate = "NEW 2 ";
    // Without a readable date this service cannot move the first or last date, but its ticks and
    // its spelling of the make still count.
    ServiceRecord undated = roadKingVisit("spring", "4,000");
    undated.oilChange = 1;
    undated.transmission = std::nullopt; // a tick that did not read
    undated.regularService = 1;
    undated.model = "";
    undated.licencePlate = "LOOSE 3";
    const ServiceHistory history = buildServiceHistory(
        {{"b.mrs", second}, {"a.mrs", first}, {"c.mrs", undated}, {"other.mrs", serviceFor("", "", "", "")}},
        {{"z.mrs", "why"}, {"m.mrs", "because"}});

    ASSERT_EQ(history.motorcycles.size(), 2u);
    const MotorcycleHistory &bike = history.motorcycles[0];
    // The latest dated service says H-D, but the other two say Harley-Davidson, so the more
    // frequent spelling wins.
    EXPECT_EQ(bike.name(), "2004 Harley-Davidson Road King") << "as most services spell it, not the latest";
    // With three different plates there is no most frequent one, and the date settles it: May 2011
    // beats June 2010, and the undated plate does not come into it.
    EXPECT_EQ(bike.licencePlate, "NEW 2") << "between equals, the latest dated service";
    EXPECT_EQ(history.motorcycles[1].name(), "Motorcycle not named");
    const HistorySummary &s = bike.summary;
    EXPECT_EQ(s.services, 3u);
    EXPECT_EQ(s.firstDate, 2010y / June / 1);
    EXPECT_EQ(s.lastDate, 2011y / May / 2);
    // The distance between the lowest and the highest reading: 7,500 - 1,000 = 6,500.
    EXPECT_EQ(s.mileageCovered, 6500.0);
    // The greyed spark plugs and the transmission tick without a value both count as zero. Only a
    // tick of 1 is work done.
    EXPECT_EQ(s.workCounts, (std::array<std::size_t, 5>{3, 1, 0, 0, 1}));
    EXPECT_EQ(history.motorcycles[1].summary.mileageCovered, std::nullopt) << "no reading";
    EXPECT_EQ(history.unread, (std::vector<UnreadServiceFile>{{"m.mrs", "because"}, {"z.mrs", "why"}}));

    const ServiceHistory one = buildServiceHistory({{"a.mrs", first}});
    // A single reading gives no value at all, which keeps it apart from a distance of zero.
    EXPECT_EQ(one.motorcycles[0].summary.mileageCovered, std::nullopt) << "one reading covers no distance";
}

// One bad file must not cost the user the rest of the folder, so the call as a whole succeeds and
// names what it left out.
TEST(ServiceHistoryFolder, ListsEveryFileThatCannotBeReadAndGoesOn)
{
    TempFolder folder;
    ServiceRecord good = roadKingVisit("3/7/2012", "12,000");
    ASSERT_TRUE(writeServiceFile(folder / "Shadow.mrs", good));
    ASSERT_TRUE(writeServiceFile(folder / "UPPER.MRS", roadKingVisit("3/8/2012", "12,100")));
    // Saved with an old date first, so that the order below shows which of its two lines was used.
    ASSERT_TRUE(writeServiceFile(folder / "twice.mrs", roadKingVisit("1/1/2001", "1")));
    // Two saved lines: the last one counts, as in the service manager.
    writeBytes(folder / "twice.mrs", readBytes(folder / "twice.mrs") + readBytes(folder / "Shadow.mrs"));
    ASSERT_TRUE(createServiceFile(folder / "Empty.mrs"));
    // Five well-formed fields and a line end: the count alone gives the damage away.
    writeBytes(folder / "Cut.mrs", "\"12 Main St\",\"2004\",\"Harley\",\"Road King\",\"1HD1\"\r\n");
    writeBytes(
        folder / "BadTick.mrs",
        "\"\",\"2004\",\"Harley\",\"Road King\",\"1HD1\",\"\",1,yes,0,0,0,\"1\",\"3/7/2012\",\"\",\"\",\"\",\"\"\r\n");
    // Both of these have the right extension but are not regular files, and each gets its own
    // reason.
    std::filesystem::create_directory(folder / "Folder.mrs");
    ASSERT_EQ(::mkfifo((folder / "Pipe.mrs").c_str(), 0600), 0);
    // Without the .mrs extension a file is neither read nor listed as unread. UPPER.MRS above
    // shows that the case of the extension does not matter.
    writeBytes(folder / "notes.txt", "not a service file");

    const auto history = readServiceHistory(folder.path());
    ASSERT_TRUE(history);
    ASSERT_EQ(history->motorcycles.size(), 1u);
    EXPECT_EQ(serviceFileNames(history->motorcycles[0]),
              (std::vector<std::string>{"Shadow.mrs", "twice.mrs", "UPPER.MRS"}));
    // The record read back equals the one written, so writing and reading keep its fields.
    EXPECT_EQ(history->motorcycles[0].services[0].record, good);
    EXPECT_EQ(history->unread,
              (std::vector<UnreadServiceFile>{
                  {"BadTick.mrs", "the record is damaged: its air filter field holds \"yes\" where a tick belongs"},
                  {"Cut.mrs", "the record is damaged or cut short: it holds 5 fields where a service has 17"},
                  {"Empty.mrs", "it holds no service yet: it was created but never saved"},
                  {"Folder.mrs", "it is a folder, not a service file"},
                  {"Pipe.mrs", "it is not a regular file"},
              }));

    // Here there is nothing to go on with, so the call itself fails and reports the path and the
    // system's own reason.
    const auto missing = readServiceHistory(folder / "nowhere");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().path, folder / "nowhere");
    EXPECT_EQ(missing.error().reason, "No such file or directory");
}

// Unread files have no known VIN and might belong to the motorcycle asked for, so they stay in the
// result.
TEST(ServiceHistoryChoice, OneMotorcycleByVinKeepsTheUnreadFiles)
{
    const ServiceHistory history = buildServiceHistory({{"a.mrs", serviceFor("1HD1", "2004", "Harley", "Road King")},
                                                        {"b.mrs", serviceFor("JH2", "1999", "Honda", "Shadow")},
                                                        {"c.mrs", serviceFor("", "1999", "Honda", "Shadow")}},
                                                       {{"x.mrs", "damaged"}});
    const auto shadow = historyForVin(history, " jh2 ");
    ASSERT_TRUE(shadow);
    ASSERT_EQ(shadow->motorcycles.size(), 1u);
    EXPECT_EQ(serviceFileNames(shadow->motorcycles[0]), std::vector<std::string>{"b.mrs"});
    EXPECT_EQ(shadow->unread, history.unread);
    // An unknown VIN gives no history at all, not one without motorcycles.
    EXPECT_EQ(historyForVin(history, "JH3"), std::nullopt);
    EXPECT_EQ(historyForVin(history, " "), std::nullopt) << "a blank VIN picks no motorcycle";
}

TEST(ServiceHistoryCsv, OneRowAServiceQuotedWhereNeeded)
{
    ServiceRecord early = roadKingVisit("3/7/2012", "12,000");
    early.dealership = "Joe's \"Big\" Cycles";
    early.dealerAddress = "12 Main St\r\nSpringfield, IL";
    early.phone = "555-0101";
    early.oilChange = 1;
    early.regularService = 1;
    early.notes = "Oil 20W50, filter\r\nChecked the chain – all good. Ünïcode ✓";
    ServiceRecord undated = roadKingVisit("soon", "");
    // The plate belongs to this visit alone. The CSV shows it on this row only, and the dated row
    // keeps its plate field empty.
    undated.licencePlate = "ABC 123";
    const ServiceHistory history = buildServiceHistory({{"b.mrs", undated}, {"a.mrs", early}});

    // Date holds the date as read, 2012-03-07, with the typed 3/7/2012 beside it. The odometer
    // stays as typed, and its comma puts it in quotes. Line breaks within the address and the
    // notes are kept inside the quotes, so one service may run over several lines of text.
    EXPECT_EQ(serviceHistoryCsv(history),
              "Motorcycle,Year,Make,Model,VIN,Licence plate,Date,Date as typed,Odometer,Shop or dealership,Address,"
              "Phone,Fax,Oil change,Air filter,Spark plugs,Transmission,Regular service,Notes,File\r\n"
              "2004 Harley-Davidson Road King,2004,Harley-Davidson,Road King,1HD1,,2012-03-07,3/7/2012,\"12,000\","
              "\"Joe's \"\"Big\"\" Cycles\",\"12 Main St\r\nSpringfield, IL\",555-0101,,yes,no,no,no,yes,"
              "\"Oil 20W50, filter\r\nChecked the chain – all good. Ünïcode ✓\",a.mrs\r\n"
              "2004 Harley-Davidson Road King,2004,Harley-Davidson,Road King,1HD1,ABC 123,,soon,,,,,,no,no,no,no,no,,"
              "b.mrs\r\n");
    // An empty history still gives the header row, line end included.
    EXPECT_EQ(serviceHistoryCsv(ServiceHistory{}),
              "Motorcycle,Year,Make,Model,VIN,Licence plate,Date,Date as typed,Odometer,Shop or dealership,Address,"
              "Phone,Fax,Oil change,Air filter,Spark plugs,Transmission,Regular service,Notes,File\r\n");
}

} // namespace
