#include "core/model/common/BoxNumber.h"

#include <gtest/gtest.h>

using namespace moltrax;

namespace {

TEST(BoxNumber, ReadsTheNumberAtTheStartOfTheText)
{
    struct Case {
        const char *text;
        double number;
    };
    const Case cases[] = {
        {"65000", 65000},
        {"10.38", 10.38},
        {"65,000", 65}, // "." is the only decimal point, and "," ends the number
        {"1,5", 1},
        {"1e3", 1000},
        {"1E3", 1000},
        {"2.5e+2", 250},
        {"1e-2", 0.01},
        {" 6 5 0 0 0 ", 65000},
        {"\t1\n2", 12},
        {"1 e 3", 1000},
        {"- 1 0", -10},
        {"1\r2", 1}, // a carriage return is not one of the ignored characters
        {"-100", -100},
        {"+5", 5},
        {".5", 0.5},
        {"5.", 5},
        {"007", 7},
        {"1.2.3", 1.2},
        {"12abc", 12},
        {"1e", 1}, // an exponent without digits is no exponent
        {"1e+", 1},
        {"1e3e4", 1000},
        {"123456789012345678901234567890", 1.2345678901234568e29},
        // No number at the start.
        {"abc", 0},
        {"", 0},
        {"   ", 0},
        {"abc12", 0},
        {".", 0},
        {"-", 0},
        {"--5", 0},
        {"+-5", 0},
        {"e5", 0},
        {"$5", 0},
        {"\xc2\xa0"
         "5",
         0}, // a no-break space is not a blank
        // Beyond a double: the read fails and leaves 0.
        {"1e400", 0},
        {"-1e400", 0},
        {"1e-400", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(readBoxNumber(c.text), c.number) << '"' << c.text << '"';
}

TEST(BoxNumber, WritesTheShortestGeneralForm)
{
    struct Case {
        double number;
        const char *separator;
        const char *text;
    };
    const Case cases[] = {
        {100, ".", "100"},
        {99.5, ".", "99.5"},
        {99.5, ",", "99,5"},
        {99.5, "\u066B", "99\u066B5"}, // the Arabic decimal separator, two bytes in UTF-8
        {-10, ".", "-10"},
        {0, ".", "0"},
        {-0.0, ".", "0"},
        {10.38, ".", "10.38"},
        {0.1 + 0.2, ".", "0.3"},                    // 15 significant digits hide the binary noise
        {65100.1 - 65000, ".", "100.099999999999"}, // but not all of it
        {1.0 / 3, ".", "0.333333333333333"},
        {123456789012345, ".", "123456789012345"},
        {1e15, ".", "1e+15"},
        {-2.5e20, ",", "-2,5e+20"},
        {0.0001, ".", "0.0001"},
        {0.00001, ".", "1e-05"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatBoxNumber(c.number, c.separator), c.text) << c.number;
}

} // namespace
