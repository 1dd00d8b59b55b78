/*
 * Checks the conversion between written amounts and whole minor units, whose number of decimals
 * depends on the currency: 2 for USD, none for JPY, 3 for KWD. readAmount turns text into an
 * integer or a reason for refusing it, amountText goes the other way, and minorUnitsOf rounds a
 * double. Sums are made in the integers, which is why they stay exact.
 */
#include "core/model/costs/Money.h"

#include <gtest/gtest.h>

#include <limits>

using namespace moltrax;

namespace {

TEST(Money, ReadsAmountsInTheCurrencysMinorUnits)
{
    struct Case {
        const char *text;
        const char *currency;
        std::int64_t minor;
    } cases[] = {
        {"12.50", "USD", 1250}, {"12.5", "USD", 1250},
        {"12", "USD", 1200},    {"0.01", "EUR", 1},
        {"-3.05", "USD", -305}, {"0012.00", "USD", 1200},
        {"1200", "JPY", 1200},  {"1.234", "KWD", 1234},
        {"0.5", "BHD", 500},    {"999999999.99", "USD", 99999999999},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = readAmount(c.text, c.currency);
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(*read, c.minor);
        // Reads back what amountText writes, which need not be the text first read: \"0012.00\"
        // gives 1200, is written \"12.00\" and gives 1200 again.
        EXPECT_EQ(readAmount(amountText(*read, c.currency), c.currency), read);
    }
}

TEST(Money, RefusesWhatIsNoAmountWithTheReason)
{
    struct Case {
        const char *text;
        const char *currency;
        const char *reason;
    } cases[] = {
        {"", "USD", "The amount \"\" is not a number written like 12.50."},
        {"12.", "USD", "The amount \"12.\" is not a number written like 12.50."},
        {".5", "USD", "The amount \".5\" is not a number written like 12.50."},
        {"1,200.00", "USD", "The amount \"1,200.00\" is not a number written like 12.50."},
        {"1e3", "USD", "The amount \"1e3\" is not a number written like 12.50."},
        {"+5", "USD", "The amount \"+5\" is not a number written like 12.50."},
        {"12.345", "USD", "The amount \"12.345\" has more than 2 decimals."},
        {"12.5", "JPY", "The amount \"12.5\" has decimals, which JPY has not."},
        {"1000000000", "USD", "The amount \"1000000000\" is too large to be a cost."},
        {"99999999999999999999999", "USD", "The amount \"99999999999999999999999\" is too large to be a cost."},
    };
    // The last text has more digits than 64 bits can hold and must still be refused as too large,
    // not wrap round to some other amount.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = readAmount(c.text, c.currency);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error(), c.reason);
    }
}

TEST(Money, WritesEveryAmountWithTheCurrencysDecimals)
{
    EXPECT_EQ(amountText(5, "USD"), "0.05");
    EXPECT_EQ(amountText(-5, "USD"), "-0.05");
    EXPECT_EQ(amountText(0, "USD"), "0.00");
    EXPECT_EQ(amountText(1200, "JPY"), "1200");
    EXPECT_EQ(amountText(1, "KWD"), "0.001");
    // The lowest 64-bit value has no positive counterpart, so a sign handled by plain negation
    // would overflow here.
    EXPECT_EQ(amountText(std::numeric_limits<std::int64_t>::min(), "JPY"), "-9223372036854775808");
}

TEST(Money, AddsCentsExactlyWhereDoublesDrift)
{
    std::int64_t sum = 0;
    double drifting = 0;
    for (int i = 0; i < 1000; ++i) {
        sum += *readAmount("0.10", "USD");
        drifting += 0.10;
    }
    EXPECT_EQ(amountText(sum, "USD"), "100.00");
    EXPECT_NE(drifting, 100.0);
    // Half a cent is rounded away from zero on both sides: 349.5 becomes 350 and -349.5 becomes
    // -350. A value too large for the integer, or not a number, gives no result.
    EXPECT_EQ(minorUnitsOf(3.495, "USD"), 350);
    EXPECT_EQ(minorUnitsOf(-3.495, "USD"), -350);
    EXPECT_FALSE(minorUnitsOf(1e300, "USD"));
    EXPECT_FALSE(minorUnitsOf(std::numeric_limits<double>::quiet_NaN(), "USD"));
}

TEST(Money, KnowsCurrencyCodesByTheirForm)
{
    EXPECT_TRUE(isCurrencyCode("USD"));
    // Form means exactly three capital letters; one too few, one too many, small letters or
    // another sign are refused.
    for (const char *code : {"", "usd", "US", "USDX", "U$D"})
        EXPECT_FALSE(isCurrencyCode(code)) << code;
}

} // namespace
