/*
 * Pins down how buildServiceHistory turns service records, each named by its file, into
 * motorcycles with ordered services and a summary. Records whose motorcycleKey is equal are
 * expected to land together; within a motorcycle they are put in order, and the summary draws its
 * dates, mileage and work counts from them. Files that could not be read travel beside them as a
 * separate list. historyForVin then narrows a finished history to one motorcycle. Two of the tests
 * run a table of cases through one loop and print the case's name on failure.
 */
#include "core/model/history/ServiceHistoryGrouping.h"
#include "support/files/SampleRecords.h"

#include <gtest/gtest.h>
#include <string>

using namespace moltrax;
using namespace std::chrono;

namespace {

// A VIN alone decides when both records have one, so a different year, make or model does not
// split them. Without VINs the other three fields decide together. A record with a VIN and one
// without stay apart even when the rest agrees.
TEST(ServiceHistoryGrouping, VinFirstElseYearMakeModelWithoutCaseOrBlanks)
{
    struct Case {
        const char *name;
        ServiceRecord a, b;
        bool same;
    };
    // Blanks include the tab after a VIN, and a VIN of two spaces counts as none. The case about
    // fields running together needs the key to keep its fields apart: "Harley" with "Road King"
    // and "Harley Road" with "King" give the same text once simply joined.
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
        // Grouping and key are checked separately, since they must agree: equal keys go with one
        // motorcycle, different keys with two.
        EXPECT_EQ(history.motorcycles.size(), c.same ? 1u : 2u) << c.name;
        EXPECT_EQ(motorcycleKey(c.a) == motorcycleKey(c.b), c.same) << c.name;
    }
}

TEST(ServiceHistoryGrouping, DatedByDateThenOdometerThenTheUndatedByOdometer)
{
    struct Service {
        const char *file, *date, *odometer;
    };
    struct Case {
        const char *name;
        std::vector<Service> services;
        std::vector<std::string> expected;
    };
    // Compared as text, "100000" would come before "12,000" and that before "9,500", while the
    // numbers run 9500, 12000, 100000. A reading such as "n/a" counts as none, so x.mrs and z.mrs
    // tie on date and odometer and the file name decides.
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
        for (const Service &s : c.services)
            services.push_back({s.file, roadKingVisit(s.date, s.odometer)});
        const ServiceHistory history = buildServiceHistory(std::move(services));
        // This must be an assertion, because the next line indexes the first motorcycle and an
        // empty history has none.
        ASSERT_EQ(history.motorcycles.size(), 1u) << c.name;
        EXPECT_EQ(serviceFileNames(history.motorcycles[0]), c.expected) << c.name;
    }
}

TEST(ServiceHistoryGrouping, SummaryCountsDatesMileageAndWork)
{
    // The three visits differ in make, model or plate yet must stay one motorcycle, so the
    // expectations below show which record wins for each field.
    ServiceRecord first = roadKingVisit("6/1/2010", "1,000");
    first.oilChange = 1;
    first.airFilter = 1;
    ServiceRecord second = roadKingVisit("2011-05-02", "7,500");
    second.oilChange = 1;
    second.sparkPlugs = 2; // greyed: not work done
    second.make = " H-D ";
    first.licencePlate = "OLD 1";
    second.licencePlate = "NEW 2 ";
    // Its reading lies between the other two, so it cannot widen the mileage, but its work still
    // counts although it has no readable date.
    ServiceRecord undated = roadKingVisit("spring", "4,000");
    undated.oilChange = 1;
    undated.transmission = std::nullopt; // a tick that did not read
    undated.regularService = 1;
    undated.model = "";
    undated.licencePlate = "LOOSE 3";
    // Records and unread files are handed over out of order, so the sorted results below cannot
    // come from the input order.
    const ServiceHistory history = buildServiceHistory(
        {{"b.mrs", second}, {"a.mrs", first}, {"c.mrs", undated}, {"other.mrs", serviceFor("", "", "", "")}},
        {{"z.mrs", "why"}, {"m.mrs", "because"}});

    ASSERT_EQ(history.motorcycles.size(), 2u);
    const MotorcycleHistory &bike = history.motorcycles[0];
    // "Harley-Davidson" stands in two of the three records and "H-D" in one; "Road King" stands in
    // two, and the blank model does not displace it.
    EXPECT_EQ(bike.name(), "2004 Harley-Davidson Road King") << "as most services spell it, not the latest";
    // Each plate occurs once, so frequency cannot decide. The undated service does not count as
    // the latest; the plate comes from 2011-05-02, with its trailing blank removed.
    EXPECT_EQ(bike.licencePlate, "NEW 2") << "between equals, the latest dated service";
    EXPECT_EQ(history.motorcycles[1].name(), "Motorcycle not named");
    const HistorySummary &s = bike.summary;
    EXPECT_EQ(s.services, 3u);
    EXPECT_EQ(s.firstDate, 2010y / June / 1);
    EXPECT_EQ(s.lastDate, 2011y / May / 2);
    // The highest reading less the lowest: 7500 - 1000 = 6500.
    EXPECT_EQ(s.mileageCovered, 6500.0);
    // The oil change is ticked on three visits, the air filter and the regular service on one
    // each. The greyed spark plugs and the transmission without a value add nothing, which leaves
    // the two zeros.
    EXPECT_EQ(s.workCounts, (std::array<std::size_t, 5>{3, 1, 0, 0, 1}));
    EXPECT_EQ(history.motorcycles[1].summary.mileageCovered, std::nullopt) << "no reading";
    EXPECT_EQ(history.unread, (std::vector<UnreadServiceFile>{{"m.mrs", "because"}, {"z.mrs", "why"}}));

    const ServiceHistory one = buildServiceHistory({{"a.mrs", first}});
    EXPECT_EQ(one.motorcycles[0].summary.mileageCovered, std::nullopt) << "one reading covers no distance";
    const ServiceHistory two = buildServiceHistory({{"a.mrs", first}, {"b.mrs", second}});
    EXPECT_EQ(two.motorcycles[0].summary.mileageCovered, 6500.0) << "two readings are the fewest that cover one";
    // The first and the last day are those of any dated service, with a reading or without.
    const ServiceHistory ends = buildServiceHistory(
        {{"a.mrs", roadKingVisit("2010-05-31", "")}, {"b.mrs", first}, {"c.mrs", roadKingVisit("2011-05-03", "")}});
    EXPECT_EQ(ends.motorcycles[0].summary.firstDate, 2010y / May / 31);
    EXPECT_EQ(ends.motorcycles[0].summary.lastDate, 2011y / May / 3);
}

TEST(ServiceHistoryGrouping, OneMotorcycleByVinKeepsTheUnreadFiles)
{
    const ServiceHistory history = buildServiceHistory({{"a.mrs", serviceFor("1HD1", "2004", "Harley", "Road King")},
                                                        {"b.mrs", serviceFor("JH2", "1999", "Honda", "Shadow")},
                                                        {"c.mrs", serviceFor("", "1999", "Honda", "Shadow")}},
                                                       {{"x.mrs", "damaged"}});
    // c.mrs is also a 1999 Honda Shadow, but without a VIN it forms its own motorcycle and stays
    // out of this result.
    const auto shadow = historyForVin(history, " jh2 ");
    ASSERT_TRUE(shadow);
    ASSERT_EQ(shadow->motorcycles.size(), 1u);
    EXPECT_EQ(serviceFileNames(shadow->motorcycles[0]), std::vector<std::string>{"b.mrs"});
    EXPECT_EQ(shadow->unread, history.unread);
    EXPECT_EQ(historyForVin(history, "JH3"), std::nullopt);
    // The history does hold a motorcycle without a VIN, from c.mrs, so a blank must be turned away
    // rather than matched with it.
    EXPECT_EQ(historyForVin(history, " "), std::nullopt) << "a blank VIN picks no motorcycle";
}

TEST(ServiceHistoryGrouping, ReadingsNoOdometerCanShowCoverNoMileage)
{
    // 400 nines go beyond the largest double, about 1.8e308. Taken as infinity, two such readings
    // would differ by NaN. The 20-digit reading does fit a double, so being finite is not enough
    // for a reading to be kept.
    const std::string huge(400, '9');
    const ServiceHistory history = buildServiceHistory({{"a.mrs", roadKingVisit("3/7/2012", huge.c_str())},
                                                        {"b.mrs", roadKingVisit("3/8/2012", huge.c_str())},
                                                        {"c.mrs", roadKingVisit("3/9/2012", "12345678901234567890")}});
    ASSERT_EQ(history.motorcycles.size(), 1u);
    for (const HistoryService &s : history.motorcycles[0].services)
        EXPECT_EQ(s.odometer, std::nullopt) << s.fileName;
    EXPECT_EQ(history.motorcycles[0].summary.mileageCovered, std::nullopt);
}

} // namespace
