/*
 * Builds a service history from named records in memory and compares the CSV text made from it.
 * The path runs from ServiceRecord through buildServiceHistory to serviceHistoryCsv, without any
 * file on disk. One test fixes the columns and the quoting, the other the encoding of texts and
 * file names.
 */
#include "core/model/history/ServiceHistoryCsv.h"
#include "core/records/TextEncoding.h"
#include "support/files/SampleRecords.h"

#include <gtest/gtest.h>
#include <string>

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
    // b.mrs is passed in first, but its row comes out after that of a.mrs.
    const ServiceHistory history = buildServiceHistory({{"b.mrs", undated}, {"a.mrs", early}});

    // Fields with a comma, a quote or a line break are quoted, and quotes inside them doubled;
    // plain spaces need none. The typed date 3/7/2012 is read month first and becomes 2012-03-07.
    // "soon" is no date, so the Date column stays empty and the text is kept under "Date as
    // typed".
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

TEST(ServiceHistoryCsv, IsValidUtf8WhateverTheFolderAndTheTextsHold)
{
    ServiceRecord visit = roadKingVisit("3/7/2012", "12,000");
    // A lone E9 byte is not valid UTF-8, so copying it through unchanged would spoil the whole
    // file.
    visit.notes = "Caf\xE9";
    const ServiceHistory history = buildServiceHistory({{"Shadow\n\x1B[2J\xE9.mrs", visit}});
    const std::string csv = serviceHistoryCsv(history);
    EXPECT_TRUE(isValidUtf8(csv));
    // The same byte E9 takes two routes: in the notes it becomes the letter é, in the file name
    // the four characters \xE9.
    EXPECT_TRUE(csv.ends_with(",no,no,no,no,no,Caf\u00E9,Shadow\\n\\x1B[2J\\xE9.mrs\r\n"))
        << "a name spelt out on one line, a stray byte in a text as its Windows-1252 character; got " << csv;
}

} // namespace
