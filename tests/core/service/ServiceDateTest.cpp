/*
 * Checks which typed texts readServiceDate turns into a calendar date and which it answers with
 * nullopt. The first table holds accepted spellings, the second holds refused ones, and the third
 * tries the edges of the number ranges. The typed text is printed on a mismatch, so a failing row
 * can be found at once.
 */
#include "core/model/service/ServiceDate.h"

#include <gtest/gtest.h>

using namespace moltrax;
using namespace std::chrono;

namespace {

TEST(ServiceDate, ReadsTheFormsPeopleType)
{
    struct Case {
        const char *typed;
        year_month_day expected;
    };
    // Numeric dates are read month first unless the year leads, and a time after the date is
    // dropped. A year of one or two digits gets its century from a split at 30: 29 gives 2029, 30
    // gives 1930 and 5 gives 2005.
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
    for (const Case &c : cases)
        EXPECT_EQ(readServiceDate(c.typed), c.expected) << c.typed;
}

TEST(ServiceDate, LeavesWhatIsNoDateUnread)
{
    // A day-first date is not swapped into shape: "31/12/2012" fails because 31 is no month. Years
    // of three or five digits are refused too, as are days the month does not have, such as
    // February 29 in 2013.
    const char *cases[] = {
        "",           "   ",        "soon",       "2/30/2012",  "2/29/2013",      "13/1/2012",     "31/12/2012",
        "3/7",        "March 2012", "3/7/212",    "3/7/20120",  "about 3/7/2012", "Smarch 7 2012", "12345",
        "2012 7 Mar", "7 2012 Mar", "3/7/2012/4", "3rd/7/2012", "März 7 2012",
    };
    for (const char *typed : cases)
        EXPECT_EQ(readServiceDate(typed), std::nullopt) << typed;
}

TEST(ServiceDate, NumbersAreCheckedBeforeTheyBecomeADate)
{
    struct Case {
        const char *typed;
        std::optional<year_month_day> expected;
    };
    // Four typed digits are taken as the year itself, so "0001" is year 1, whereas "1/1/5" above
    // is 2005. Year zero is refused, which leaves 1 to 9999.
    const Case cases[] = {
        {"1/1/0001", 1y / January / 1},
        {"12/31/9999", 9999y / December / 31},
        {"9999-12-31", 9999y / December / 31},
        {"1/1/0000", std::nullopt},
        {"0000-01-01", std::nullopt},
        {"March 7, 0000", std::nullopt},
        {"0/7/2012", std::nullopt},
        {"3/0/2012", std::nullopt},
        // A month or day that a byte would wrap round to a real one: 257 is 1, 520 is 8.
        {"0257/0007/2012", std::nullopt},
        {"520/001/0", std::nullopt},
        {"1/0257/2012", std::nullopt},
        {"2012-0257-01", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(readServiceDate(c.typed), c.expected) << c.typed;
}

} // namespace
