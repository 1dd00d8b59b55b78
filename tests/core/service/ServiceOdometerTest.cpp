/*
 * Checks how readOdometer turns typed mileage into a number, and that it gives nullopt for text it
 * cannot take as a whole or for a value out of range.
 */
#include "core/model/service/ServiceOdometer.h"

#include <gtest/gtest.h>
#include <string>

using namespace moltrax;

namespace {

TEST(ServiceOdometer, ReadsNumbersWithThousandsAndUnits)
{
    struct Case {
        const char *typed;
        std::optional<double> expected;
    };
    // Commas must split the digits into proper groups of three, so "12,34" and "1234,567" are
    // refused. A unit is dropped without conversion: "9,500 km." stays 9500.
    const Case cases[] = {
        {"12345", 12345},           {"12,345", 12345},      {"1,234,567", 1234567},  {" 500 ", 500},
        {"12345.5", 12345.5},       {"8000 miles", 8000},   {"8000mi", 8000},        {"9,500 km.", 9500},
        {"", std::nullopt},         {"abc", std::nullopt},  {"12,34", std::nullopt}, {"1,2345", std::nullopt},
        {"1234,567", std::nullopt}, {",500", std::nullopt}, {"~500", std::nullopt},  {"500 - 600", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(readOdometer(c.typed), c.expected) << c.typed;
}

TEST(ServiceOdometer, ReadsOnlyWhatAnOdometerCanShow)
{
    struct Case {
        const char *name;
        std::string typed;
        std::optional<double> expected;
    };
    // The upper limit is ten million, itself excluded. Four hundred nines would overflow a double,
    // and "inf", "nan" and "1e400" are spellings that standard number parsers know, so they need
    // refusing on purpose.
    const Case cases[] = {
        {"just under ten million", "9,999,999.9", 9999999.9},
        {"ten million", "10,000,000", std::nullopt},
        {"twenty digits", "12345678901234567890", std::nullopt},
        {"four hundred digits", std::string(400, '9'), std::nullopt},
        {"infinity", "inf", std::nullopt},
        {"not a number", "nan", std::nullopt},
        {"an exponent", "1e400", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(readOdometer(c.typed), c.expected) << c.name;
}

} // namespace
