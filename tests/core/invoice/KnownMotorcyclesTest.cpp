/*
 * Checks how service records and a fuel log merge into one list of motorcycles, each with its
 * earliest date and highest odometer reading. Small builders make the input in memory, so the
 * merging test touches no disk; the last test goes in by a folder path instead.
 */
#include "core/model/invoice/KnownMotorcycles.h"

#include <gtest/gtest.h>

using namespace moltrax;
using namespace std::chrono;

namespace {

NamedService service(const char *file, const char *vin, const char *date, const char *odometer)
{
    ServiceRecord record;
    record.year = "2019";
    record.make = "Honda";
    record.model = "CB500X";
    record.vin = vin;
    record.licencePlate = "7ABC123";
    record.date = date;
    record.odometer = odometer;
    return {file, record};
}

FillUp fillUp(year_month_day date, double odometer)
{
    FillUp made;
    made.date = date;
    made.odometer = odometer;
    return made;
}

TEST(KnownMotorcycles, TakeTheEarliestDateAndHighestReadingOfServicesAndFillUps)
{
    // The third record has neither date nor odometer, and must not disturb what the other two
    // give.
    const ServiceHistory history = buildServiceHistory({service("a.mrs", "1HGCM82633A004352", "3/4/2025", "12000"),
                                                        service("b.mrs", "1HGCM82633A004352", "6/1/2024", "9000"),
                                                        service("c.mrs", "1HGCM82633A004352", "", "")});
    FuelLog log;
    BikeFuelLog &bike = log.logOf(FuelBike::of(history.motorcycles.front()));
    // Made to beat the services at both ends: 2024-05-20 is before the service of 6/1/2024, and
    // the 12400 below is above the 12000 of the other service.
    bike.fillUps.push_back(fillUp(year_month_day{year(2024), month(5), day(20)}, 8800));
    bike.fillUps.push_back(fillUp(year_month_day{year(2025), month(5), day(1)}, 12400));
    // No VIN and no service: a motorcycle found in the fuel log alone still gets its own entry.
    BikeFuelLog &other = log.logOf(FuelBike{"", "2016", "Harley-Davidson", "Road King"});
    other.fillUps.push_back(fillUp(year_month_day{year(2023), month(7), day(2)}, 30100));

    const std::vector<KnownMotorcycle> known = knownMotorcycles(history, log);
    ASSERT_EQ(known.size(), 2u);
    EXPECT_EQ(known[0].vin, "1HGCM82633A004352");
    EXPECT_EQ(known[0].plate, "7ABC123");
    EXPECT_EQ(known[0].firstRecord, (year_month_day{year(2024), month(5), day(20)}));
    EXPECT_EQ(known[0].lastOdometer, 12400);
    EXPECT_EQ(known[1].make, "Harley-Davidson");
    EXPECT_EQ(known[1].firstRecord, (year_month_day{year(2023), month(7), day(2)}));
    EXPECT_EQ(known[1].lastOdometer, 30100);
}

TEST(KnownMotorcycles, AFolderThatCannotBeReadKnowsNone)
{
    EXPECT_TRUE(knownMotorcycles(std::filesystem::path("/nonexistent/moltrax")).empty());
}

} // namespace
