/*
 * Checks how a Value turns into display text and into a 16-bit integer. Both tests walk a table of
 * inputs and expected results, and the value printed after a mismatch tells which row failed.
 */
#include "ValueMakers.h"

#include <optional>

namespace moltrax {
namespace {

TEST(Value, DisplayText)
{
    struct Case {
        Value value;
        const char *shown;
    };
    // Fifteen significant digits are shown, so a third ends after fifteen threes, and negative
    // zero loses its sign.
    const Case cases[] = {
        {Value(), ""},
        {text(" as typed "), " as typed "},
        {num(1), "1"},
        {num(-3), "-3"},
        {num(99.5), "99.5"},
        {num(0.1), "0.1"},
        {num(-0.0), "0"},
        {num(1.0 / 3), "0.333333333333333"},
        {num(123456789012345), "123456789012345"},
        {date(2012, 8, 11), "2012-08-11"},
        {date(2012, 8, 11, 14, 3, 27), "2012-08-11 14:03:27"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(displayText(c.value), c.shown) << testing::PrintToString(c.value);
}

TEST(Value, ToInt16TakesOnlyWholeNumbersInRange)
{
    struct Case {
        Value value;
        std::optional<std::int16_t> result;
    };
    // Text counts when it spells a whole number, so " 1 " gives 1 and "2.0" gives 2. One past the
    // upper limit, 32768, gives nullopt and does not wrap round to -32768.
    const Case cases[] = {
        {num(1), 1},
        {num(-32768), -32768},
        {num(32767), 32767},
        {text(" 1 "), 1},
        {text("2.0"), 2},
        {num(32768), std::nullopt},
        {num(0.5), std::nullopt},
        {text("1e9"), std::nullopt},
        {text("yes"), std::nullopt},
        {text(""), std::nullopt},
        {Value(), std::nullopt},
        {date(2012, 8, 11), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(toInt16(c.value), c.result) << testing::PrintToString(c.value);
}

} // namespace
} // namespace moltrax
