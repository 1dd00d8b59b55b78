/*
 * Pins the exact text of the service history as CSV: a header row, one row a service, CRLF line
 * ends and quotes only where a cell needs them.
 */
#include "core/model/ServiceHistoryCsv.h"
#include "support/files/SampleRecords.h"

#include <gtest/gtest.h>

using namespace moltrax;

namespace {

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
    undated.licencePlate = "ABC 123";
    // Given as b.mrs then a.mrs but expected the other way round, so the rows do not simply follow
    // the input.
    const ServiceHistory history = buildServiceHistory({{"b.mrs", undated}, {"a.mrs", early}});

    // The comma in 12,000 and the line break in the address each force quotes, and inner quotes
    // are doubled. "soon" is no date, so Date stays empty while the typed text is kept.
    EXPECT_EQ(serviceHistoryCsv(history),
              "Motorcycle,Year,Make,Model,VIN,Licence plate,Date,Date as typed,Odometer,Shop or dealership,Address,"
              "Phone,Fax,Oil change,Air filter,Spark plugs,Transmission,Regular service,Notes,File\r\n"
              "2004 Harley-Davidson Road King,2004,Harley-Davidson,Road King,1HD1,,2012-03-07,3/7/2012,\"12,000\","
              "\"Joe's \"\"Big\"\" Cycles\",\"12 Main St\r\nSpringfield, IL\",555-0101,,yes,no,no,no,yes,"
              "\"Oil 20W50, filter\r\nChecked the chain – all good. Ünïcode ✓\",a.mrs\r\n"
              "2004 Harley-Davidson Road King,2004,Harley-Davidson,Road King,1HD1,ABC 123,,soon,,,,,,no,no,no,no,no,,"
              "b.mrs\r\n");
    // An empty history still gives the header row.
    EXPECT_EQ(serviceHistoryCsv(ServiceHistory{}),
              "Motorcycle,Year,Make,Model,VIN,Licence plate,Date,Date as typed,Odometer,Shop or dealership,Address,"
              "Phone,Fax,Oil change,Air filter,Spark plugs,Transmission,Regular service,Notes,File\r\n");
}

} // namespace
