/*
 * Checks the table of what each motorcycle was bought and sold for, and its CSV file. set adds or
 * replaces an entry, ownershipFault names what is wrong with one, and find looks one up by
 * motorcycle. A row that fails the check on reading is kept as unread and written back.
 */
#include "core/model/costs/Ownership.h"
#include "support/files/Bytes.h"
#include "support/files/TempFolder.h"

#include <gtest/gtest.h>

using namespace moltrax;
using namespace std::chrono;

namespace {

const FuelBike roadKing{"1HD1FRW", "2004", "Harley-Davidson", "Road King"};

TEST(Ownership, KeepsEachBikesPricesAndReadsThemBack)
{
    TempFolder folder;
    OwnershipTable table;
    table.set({roadKing, "USD", 2020y / May / 2d, 1450000, std::nullopt, std::nullopt});
    table.set({{"", "1999", "Honda", "Shadow"}, "EUR", std::nullopt, 300000, 2026y / June / 1d, 250000});
    // The same motorcycle again replaces its entry where it stands, so the file has 14000.00 in
    // the first row and no third row.
    table.set({roadKing, "USD", 2020y / May / 2d, 1400000, std::nullopt, std::nullopt});
    ASSERT_TRUE(writeOwnership(folder / ownershipFileName, table));
    EXPECT_EQ(readBytes(folder / ownershipFileName),
              "vin,year,make,model,bought_on,bought_for,sold_on,sold_for,currency\r\n"
              "1HD1FRW,2004,Harley-Davidson,Road King,2020-05-02,14000.00,,,USD\r\n"
              ",1999,Honda,Shadow,,3000.00,2026-06-01,2500.00,EUR\r\n");
    const auto read = readOwnership(folder / ownershipFileName);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->bikes, table.bikes);
    // The VIN is matched without regard to case or the space after it, and the other fields may be
    // empty.
    ASSERT_NE(read->find({"1hd1frw ", "", "", ""}), nullptr);
    EXPECT_EQ(read->find({"", "1999", "Honda", "Shadow"})->soldFor, 250000);
}

TEST(Ownership, RefusesPricesNoSaleHas)
{
    EXPECT_EQ(ownershipFault({roadKing, "USD", 2020y / May / 2d, 100, 2020y / May / 1d, 50}),
              "The motorcycle was sold on 2020-05-01, before it was bought on 2020-05-02.");
    EXPECT_EQ(ownershipFault({roadKing, "USD", std::nullopt, 100, std::nullopt, 50}),
              "A sale price needs the day of the sale.");
    EXPECT_EQ(ownershipFault({roadKing, "USD", std::nullopt, -100, std::nullopt, std::nullopt}),
              "A price is not below 0.");
    // A sale on the day of purchase for a price of 0 is allowed: the date may be equal, and 0 is
    // not below 0.
    EXPECT_EQ(ownershipFault({roadKing, "USD", 2020y / May / 2d, 100, 2020y / May / 2d, 0}), std::nullopt);

    TempFolder folder;
    // Sold the day before it was bought. The row is well formed, so it is the check of its
    // contents that makes it unread.
    writeBytes(folder / ownershipFileName, "vin,year,make,model,bought_on,bought_for,sold_on,sold_for,currency\r\n"
                                           "1HD1,,,,2020-05-02,100.00,2020-05-01,50.00,USD\r\n");
    const auto read = readOwnership(folder / ownershipFileName);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->bikes.empty());
    ASSERT_EQ(read->unread.size(), 1u);
    EXPECT_EQ(ownershipCsv(*read), readBytes(folder / ownershipFileName));
}

} // namespace
