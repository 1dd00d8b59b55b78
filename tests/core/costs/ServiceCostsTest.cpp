/*
 * Checks how the costs of services are kept in memory and in a CSV file. Lines are grouped by the
 * service file they belong to: replaceLinesOf swaps one group, writeServiceCosts and
 * readServiceCosts carry the whole table to disk and back, and linesOf with totalsByCurrency
 * answer for one service. Rows that cannot be read travel along in `unread`, so that writing the
 * table again does not lose them.
 */
#include "core/model/costs/ServiceCosts.h"
#include "support/files/Bytes.h"
#include "support/files/TempFolder.h"

#include <gtest/gtest.h>

using namespace moltrax;

namespace {

// Amounts are whole hundredths, so 4599 is written as 45.99. The comma and the quotes in the
// description force the CSV writer to quote the field and double the quotes inside it.
const ServiceCostLine oil{"Shadow.mrs", ServiceCostKind::Parts, "Oil, \"20W50\"", {4599, "USD"}};
const ServiceCostLine labour{"Shadow.mrs", ServiceCostKind::Labour, "1.5 h", {13500, "USD"}};
const ServiceCostLine tyre{"Road King.mrs", ServiceCostKind::Parts, "Rear tyre", {21000, "USD"}};

TEST(ServiceCosts, WritesEachServicesLinesAndReadsThemBack)
{
    TempFolder folder;
    ServiceCosts costs;
    costs.replaceLinesOf("Shadow.mrs", {oil, labour});
    costs.replaceLinesOf("Road King.mrs", {tyre});
    ASSERT_TRUE(writeServiceCosts(folder / serviceCostsFileName, costs));
    // Services stand in the order they were added, not by name: Shadow comes before Road King.
    EXPECT_EQ(readBytes(folder / serviceCostsFileName), "service_file,kind,description,amount,currency\r\n"
                                                        "Shadow.mrs,parts,\"Oil, \"\"20W50\"\"\",45.99,USD\r\n"
                                                        "Shadow.mrs,labour,1.5 h,135.00,USD\r\n"
                                                        "Road King.mrs,parts,Rear tyre,210.00,USD\r\n");
    const auto read = readServiceCosts(folder / serviceCostsFileName);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->lines, costs.lines);
    EXPECT_EQ(read->linesOf("Shadow.mrs"), (std::vector{oil, labour}));
    // 4599 + 13500 = 18099, in one entry because both lines are in USD.
    EXPECT_EQ(totalsByCurrency(read->linesOf("Shadow.mrs")), (std::vector<Money>{{18099, "USD"}}));
}

TEST(ServiceCosts, ReplacingAServicesLinesLeavesTheOthersWhereTheyStood)
{
    ServiceCosts costs;
    costs.replaceLinesOf("Shadow.mrs", {oil, labour});
    costs.replaceLinesOf("Road King.mrs", {tyre});
    // The service file is left empty to show that replaceLinesOf fills it in from its first
    // argument.
    ServiceCostLine tax{"", ServiceCostKind::Tax, "", {1450, "USD"}};
    costs.replaceLinesOf("Shadow.mrs", {tax});
    tax.serviceFile = "Shadow.mrs";
    // The tax line takes the place of the two Shadow lines, ahead of Road King, instead of going
    // to the end.
    EXPECT_EQ(costs.lines, (std::vector{tax, tyre}));
    costs.replaceLinesOf("Shadow.mrs", {});
    EXPECT_EQ(costs.lines, (std::vector{tyre}));
}

TEST(ServiceCosts, KeepsRowsItCannotReadAndWritesThemBack)
{
    TempFolder folder;
    // Columns are found by their header names, so another order reads as well. The first row is
    // good; each of the others has one fault: three decimals, an unknown kind, a currency in small
    // letters.
    writeBytes(folder / serviceCostsFileName, "currency,amount,kind,service_file,description,added_by\r\n"
                                              "USD,45.99,parts,Shadow.mrs,Oil,me\r\n"
                                              "USD,12.345,parts,Shadow.mrs,Filter,me\r\n"
                                              "USD,5.00,tip,Shadow.mrs,Coffee,me\r\n"
                                              "usd,5.00,other,Shadow.mrs,Rag,me\r\n");
    const auto read = readServiceCosts(folder / serviceCostsFileName);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->lines,
              (std::vector<ServiceCostLine>{{"Shadow.mrs", ServiceCostKind::Parts, "Oil", {4599, "USD"}}}));
    ASSERT_EQ(read->unread.size(), 3u);
    EXPECT_EQ(read->unread[0].line, 3u);
    EXPECT_EQ(read->unread[0].reason, "The amount \"12.345\" has more than 2 decimals.");
    EXPECT_EQ(read->unread[1].reason, "The kind \"tip\" is not parts, labour, tax or other.");
    EXPECT_EQ(read->unread[2].reason, "The currency \"usd\" is not a currency code.");
    // Unread rows follow the good one with their values as they stood, 12.345 and usd included,
    // but in our own column order. The added_by column has no place there and is dropped.
    EXPECT_EQ(serviceCostsCsv(*read), "service_file,kind,description,amount,currency\r\n"
                                      "Shadow.mrs,parts,Oil,45.99,USD\r\n"
                                      "Shadow.mrs,parts,Filter,12.345,USD\r\n"
                                      "Shadow.mrs,tip,Coffee,5.00,USD\r\n"
                                      "Shadow.mrs,other,Rag,5.00,usd\r\n");
}

TEST(ServiceCosts, AMissingFileHasNoCostsAndAnotherFileIsRefused)
{
    TempFolder folder;
    const auto missing = readServiceCosts(folder / serviceCostsFileName);
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->lines.empty());
    writeBytes(folder / "fuellog.csv", "vin,year,make,model,date\r\n");
    const auto other = readServiceCosts(folder / "fuellog.csv");
    ASSERT_FALSE(other);
    EXPECT_EQ(other.error().reason, "not a file of service costs: it has no service_file column");
}

TEST(ServiceCosts, ReadsAsOurOtherFilesDoAndNeverReplacesALinkThatLeadsNowhere)
{
    TempFolder folder;
    // A byte order mark, a spreadsheet's empty row, and one description in Windows-1252 beside one in UTF-8.
    writeBytes(folder / serviceCostsFileName, "\xEF\xBB\xBFservice_file,kind,description,amount,currency\r\n"
                                              ",,,,\r\n"
                                              "Shadow.mrs,parts,Caf\xE9 racer seat,45.99,USD\r\n"
                                              "Shadow.mrs,labour,Caf\xC3\xA9,10.00,USD\r\n");
    const auto read = readServiceCosts(folder / serviceCostsFileName);
    ASSERT_TRUE(read) << read.error().reason;
    ASSERT_EQ(read->lines.size(), 2u);
    // The lone byte E9 is not valid UTF-8, so this field is taken as Windows-1252 and comes out as
    // C3 A9.
    EXPECT_EQ(read->lines[0].description, "Caf\xC3\xA9 racer seat");
    EXPECT_EQ(read->lines[1].description, "Caf\xC3\xA9");
    EXPECT_TRUE(read->unread.empty());

    // The folder "unmounted" is never made, so the link dangles. That must not pass for a missing
    // file, which reads as an empty table: a save would then put a new file where the link was.
    std::filesystem::create_symlink(folder / "unmounted" / "servicecosts.csv", folder / "link.csv");
    EXPECT_FALSE(readServiceCosts(folder / "link.csv"));
    EXPECT_FALSE(saveServiceCostLines(folder / "link.csv", "Shadow.mrs", {oil}));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.csv"));
}

} // namespace
