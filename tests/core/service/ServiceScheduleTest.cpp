/*
 * Checks the service schedule against the booklet's table, kept here as text. bookletRows() splits
 * the table into item names and short codes, and codeTexts turns a code into the wording the
 * schedule must give. The tests compare the outcome with items(), action() and workList(). Some
 * lines are also written out by hand, so they do not depend on the table being parsed correctly.
 */
#include "core/model/service/ServiceSchedule.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using namespace moltrax;

namespace {

// The schedule as the service booklet prints it, one row an item, one column a mileage.
const char *const bookletTable = R"(
Battery                                   | I  I  I  I  I  I  I  I  I  I  I
Engine Oil                                | R  R  R  R  R  R  R  R  R  R  R
Engine Oil Filter                         | R  R  R  R  R  R  R  R  R  R  R
Primary Chain Lubricant                   | R  R  R  R  R  R  R  R  R  R  R
Primary Chain Tension                     | I  I  I  I  I  I  I  I  I  I  I
Clutch Adjustment                         | PL PL PL PL PL PL PL PL PL PL PL
Transmission Lubricant                    | R  R  R  R  R  R  R  R  R  R  R
Tire Condition and Pressure               | I  I  I  I  I  I  I  I  I  I  I
Wheel Spokes                              | I  I  N2 N2 I  N2 N2 I  N2 N2 N2
Steering Head Bearings                    | L  N1 L  N1 L  I  L  N2 L  N2 D
Brake Fluid Reservoir Level and Condition | I  I  I  I  I  I  I  I  I  I  I
Brake Pad Linings and Discs               | I  I  I  I  I  I  I  I  I  I  I
Drive Belt                                | I  I  I  I  I  I  I  I  I  I  I
Rear Shock Absorbers                      | I  I  I  I  I  I  I  I  I  I  I
Air Cleaner                               | I  I  I  I  I  I  I  I  I  I  I
Fuel Valve, Lines and Fittings            | I  I  I  I  I  I  I  I  I  I  I
Fuel Tank Filter                          | N1 N1 N1 N1 N1 I  N1 N1 N1 N1 I
Enrichener Control                        | I  I  I  I  I  I  I  I  I  I  I
Throttle Cables                           | IL IL IL IL IL IL IL IL IL IL IL
Spark Plugs                               | I  I  R  I  R  I  R  I  R  I  R
Electrical Components                     | I  I  I  I  I  I  I  I  I  I  I
Engine Idle Speed                         | I  I  I  I  I  I  I  I  I  I  I
Critical Fastener Torque                  | T  N2 T  N2 T  N2 T  N2 T  N2 T
Stabilizer Links and Engine Mounts        | N1 N1 T  N2 T  N2 T  N2 T  N2 T
Front Fork Oil                            | N1 N1 N1 N1 N1 N1 N1 N1 N1 N1 D
)";

// The wording is compared exactly, so a change to a schedule text has to be made here too. PL and
// IL join a second verb to the text of L. N1 and N2 both mean that nothing is due, but they stay
// apart because the schedule words them differently.
const std::map<std::string, std::string> codeTexts{
    {"R", "Replace or Change"},
    {"I", "Inspect"},
    {"T", "Tighten to proper torque"},
    {"L", "Lubricate with specified lubricant"},
    {"D", "Disasemble lube and inspect as required"},
    {"PL", "Perform Lubricate with specified lubricant"},
    {"IL", "Inspect Lubricate with specified lubricant"},
    {"N1", "Not at this time"},
    {"N2", "Nothing at this time"},
};

// The position in codes is the column of the table, and it matches the same position in
// ServiceSchedule::mileages.
struct BookletRow {
    std::string item;
    std::vector<std::string> codes;
};

// Reads the table line by line and keeps the order of the rows, since the tests take an item's
// number from its position.
std::vector<BookletRow> bookletRows()
{
    std::vector<BookletRow> rows;
    std::istringstream in(bookletTable);
    for (std::string line; std::getline(in, line);) {
        const auto bar = line.find('|');
        // The raw string starts with a line break, so its first line is empty and has no bar to
        // split at.
        if (bar == std::string::npos)
            continue;
        // Searching backwards from just before the bar finds the last character of the name, which
        // cuts off the padding. For "Battery" that is index 6, and adding 1 gives the length 7.
        BookletRow row{line.substr(0, line.find_last_not_of(' ', bar - 1) + 1), {}};
        std::istringstream cells(line.substr(bar + 1));
        // Reading with >> skips runs of spaces, so one-letter and two-letter codes need no fixed
        // column width.
        for (std::string code; cells >> code;)
            row.codes.push_back(code);
        rows.push_back(row);
    }
    return rows;
}

TEST(ServiceSchedule, ItemsAndActionsInTheirNumberedOrder)
{
    const auto rows = bookletRows();
    // The loop below uses the row count to index items(), so a wrong count has to stop the test
    // first.
    ASSERT_EQ(rows.size(), 25u);
    // items() is indexed from 0, while action() numbers the items from 1, hence the i + 1 in the
    // message.
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(ServiceSchedule::items()[i], rows[i].item) << "item " << i + 1;
    // These six are the basic actions. The longer texts for PL and IL are not among them, being
    // built from two of the six.
    const std::array<std::string_view, 6> actions{"Replace or Change",
                                                  "Perform",
                                                  "Inspect",
                                                  "Tighten to proper torque",
                                                  "Lubricate with specified lubricant",
                                                  "Disasemble lube and inspect as required"};
    EXPECT_EQ(ServiceSchedule::actions(), actions);
}

TEST(ServiceSchedule, EveryWorkListMatchesTheBookletCellByCell)
{
    const auto rows = bookletRows();
    const std::string signature = "Service Department Signature:" + std::string(44, ' ') + "Date:";
    for (std::size_t column = 0; column < ServiceSchedule::mileages.size(); ++column) {
        const int mileage = ServiceSchedule::mileages[column];
        SCOPED_TRACE(mileage);
        const auto lines = ServiceSchedule::workList(mileage);
        // Three heading lines, 25 items and three closing lines make 31. The count is checked
        // first because the lines are then read by index.
        ASSERT_EQ(lines.size(), 31u);
        EXPECT_EQ(lines[0], "Service Department Work List: ");
        // The spacer lines hold one space and are not empty.
        EXPECT_EQ(lines[1], " ");
        EXPECT_EQ(lines[2], " ");
        for (std::size_t item = 1; item <= 25; ++item) {
            const BookletRow &row = rows[item - 1];
            // at() throws for a row with too few codes or a code without a text, so a slip in the
            // table fails the test and is not read out of bounds.
            const std::string &expected = codeTexts.at(row.codes.at(column));
            // Item numbers start at 1 and three heading lines come first, so item 1 is at index 3
            // and item 25 at index 27.
            EXPECT_EQ(lines[2 + item], row.item + " you need to:  " + expected) << "item " << item;
            // action() must agree with the list, giving the bare action text without the item's
            // name.
            EXPECT_EQ(ServiceSchedule::action(item, mileage), expected) << "item " << item;
        }
        EXPECT_EQ(lines[28], " ");
        EXPECT_EQ(lines[29], " ");
        EXPECT_EQ(lines[30], signature);
    }
}

TEST(ServiceSchedule, TheRowsThatChangeWithMileage)
{
    struct Case {
        std::size_t item;
        int mileage;
        const char *line; // as the list shows it
    };
    // For example, item 10 at 25000 uses the sixth code of the Steering Head Bearings row, I, and
    // so reads "Inspect". At 35000 the eighth code is N2, which reads "Nothing at this time".
    const Case cases[] = {
        {6, 1000, "Clutch Adjustment you need to:  Perform Lubricate with specified lubricant"},
        {25, 50000, "Front Fork Oil you need to:  Disasemble lube and inspect as required"},
        {10, 5000, "Steering Head Bearings you need to:  Not at this time"},
        {10, 25000, "Steering Head Bearings you need to:  Inspect"},
        {10, 35000, "Steering Head Bearings you need to:  Nothing at this time"},
        {10, 50000, "Steering Head Bearings you need to:  Disasemble lube and inspect as required"},
        {9, 50000, "Wheel Spokes you need to:  Nothing at this time"},
        {17, 25000, "Fuel Tank Filter you need to:  Inspect"},
        {17, 30000, "Fuel Tank Filter you need to:  Not at this time"},
        {20, 10000, "Spark Plugs you need to:  Replace or Change"},
        {20, 15000, "Spark Plugs you need to:  Inspect"},
        {23, 5000, "Critical Fastener Torque you need to:  Nothing at this time"},
        {24, 5000, "Stabilizer Links and Engine Mounts you need to:  Not at this time"},
        {24, 15000, "Stabilizer Links and Engine Mounts you need to:  Nothing at this time"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ServiceSchedule::workList(c.mileage).at(2 + c.item), c.line) << c.item << " at " << c.mileage;
}

TEST(ServiceSchedule, MileagesAndItemsOutsideTheScheduleGiveNothing)
{
    EXPECT_TRUE(ServiceSchedule::workList(0).empty());
    // 7500 lies between the listed mileages 5000 and 10000 and is not rounded to either.
    EXPECT_TRUE(ServiceSchedule::workList(7500).empty());
    // Items run from 1 to 25, so 0 and 26 are the nearest numbers outside on each side.
    EXPECT_EQ(ServiceSchedule::action(0, 1000), std::nullopt);
    EXPECT_EQ(ServiceSchedule::action(26, 1000), std::nullopt);
    EXPECT_EQ(ServiceSchedule::action(1, 60000), std::nullopt);
}

} // namespace
