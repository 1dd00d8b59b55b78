#include "core/model/alert/AlertDate.h"

#include <gtest/gtest.h>
#include <string>

using namespace moltrax;
using namespace std::chrono;

namespace {

constexpr year_month_day ymd(int y, unsigned m, unsigned d)
{
    return {year(y), month(m), day(d)};
}

// g++ 12 has no stream output for calendar dates.
std::string iso(year_month_day date)
{
    return std::to_string(int(date.year())) + "-" + std::to_string(unsigned(date.month())) + "-" +
           std::to_string(unsigned(date.day()));
}

TEST(AlertDate, ReadsMonthDayYear)
{
    struct Case {
        const char *text;
        std::optional<year_month_day> date;
    };
    const Case cases[] = {
        {"03/15/2013", ymd(2013, 3, 15)},
        {"12/31/2032", ymd(2032, 12, 31)},
        {"01/01/2012", ymd(2012, 1, 1)},
        // One-digit month and day, as a user may type them into the boxes.
        {"3/5/2013", ymd(2013, 3, 5)},
        {"03/5/2013", ymd(2013, 3, 5)},
        {"3/05/2013", ymd(2013, 3, 5)},
        {"02/29/2012", ymd(2012, 2, 29)},
        {"02/29/2000", ymd(2000, 2, 29)},
        {"01/01/0001", ymd(1, 1, 1)},
        {"12/31/9999", ymd(9999, 12, 31)},
        {"01/01/0000", std::nullopt},
        {"02/29/2013", std::nullopt},
        {"02/29/2100", std::nullopt},
        {"02/30/2013", std::nullopt},
        {"04/31/2013", std::nullopt},
        {"13/01/2013", std::nullopt},
        {"00/10/2013", std::nullopt},
        {"01/00/2013", std::nullopt},
        {"01/32/2013", std::nullopt},
        // Untouched boxes, all or some of them.
        {"Month/Day/Year", std::nullopt},
        {"03/Day/2013", std::nullopt},
        {"Month/15/2013", std::nullopt},
        {"03/15/Year", std::nullopt},
        // Only month first, only "/", only a four-digit year, and nothing around it.
        {"15/03/2013", std::nullopt},
        {"2013/03/15", std::nullopt},
        {"03-15-2013", std::nullopt},
        {"03/15/13", std::nullopt},
        {"03/15/02013", std::nullopt},
        {"003/15/2013", std::nullopt},
        {" 03/15/2013", std::nullopt},
        {"03/15/2013 ", std::nullopt},
        {"03/15/2013/", std::nullopt},
        {"+3/15/2013", std::nullopt},
        {"03//2013", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(readAlertDate(c.text), c.date) << c.text;
}

TEST(AlertDate, DueOnlyOnTheStoredDay)
{
    struct Case {
        const char *stored;
        year_month_day today;
        bool due;
    };
    const Case cases[] = {
        {"03/15/2013", ymd(2013, 3, 15), true},
        {"03/15/2013", ymd(2013, 3, 14), false},
        {"03/15/2013", ymd(2013, 3, 16), false}, // a past alert is never shown by itself again
        {"03/15/2013", ymd(2014, 3, 15), false},
        {"03/15/2013", ymd(2013, 4, 15), false},
        {"03/15/2013", ymd(2013, 15, 3), false},
        {"3/15/2013", ymd(2013, 3, 15), true},
        {"02/29/2012", ymd(2012, 2, 29), true},
        {"02/29/2012", ymd(2012, 3, 1), false},
        // No date is never due, not even on the day it would roll over to.
        {"02/30/2013", ymd(2013, 3, 2), false},
        {"02/29/2013", ymd(2013, 3, 1), false},
        {"Month/Day/Year", ymd(2013, 3, 15), false},
        {"", ymd(2013, 3, 15), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isAlertDue(c.stored, c.today), c.due) << c.stored << " on " << iso(c.today);
}

} // namespace
