/*
 * Checks how days and numbers are turned into text and read back for different locales. The
 * functions under test take no locale and follow the program's default, so each case sets that
 * default before it makes or reads a text. Tables list a locale, an input and the expected result,
 * and the shown helpers turn results, missing ones included, into strings that can be compared and
 * printed. The last test sends numbers through both directions.
 */
#include "ui/forms/LocaleText.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

using namespace moltrax;
using namespace std::chrono_literals;

namespace {

// Fixed locales, so the expected texts do not depend on the language of the desktop the tests run
// on.
const QLocale unitedStates(QLocale::English, QLocale::UnitedStates);
const QLocale germany(QLocale::German, QLocale::Germany);
const QLocale britain(QLocale::English, QLocale::UnitedKingdom);

// Each case runs with its locale as the default, as a window would see it, and gives the default back after.
class LocaleTextTest : public ::testing::Test {
protected:
    // saved was built before the test body and so holds the default of that time. Restoring it in
    // the destructor works even when an ASSERT ends the test early.
    ~LocaleTextTest() override { QLocale::setDefault(saved); }

    static void use(const QLocale &locale) { QLocale::setDefault(locale); }

    QLocale saved;
};

std::string shown(const QString &text)
{
    return text.toStdString();
}

std::string shown(const std::optional<std::chrono::year_month_day> &day)
{
    // The ISO form is the same in each locale, so the tables can give their expected days in one
    // notation.
    return day ? isoDayText(*day).toStdString() : "(none)";
}

std::string shown(const std::optional<double> &number)
{
    // std::to_string writes six decimals, so 0.089 becomes "0.089000" and numbers compared through
    // this helper agree to that precision, not to the last bit.
    return number ? std::to_string(*number) : "(none)";
}

TEST_F(LocaleTextTest, DaysAreShownInTheShortFormatWithTheYearInFull)
{
    // The year keeps its four digits, so 1999 cannot be mistaken for another century. The C
    // locale's form has a month name and spaces, which the reading below must cope with too.
    const struct {
        QLocale locale;
        std::chrono::year_month_day day;
        const char *text;
    } cases[] = {
        {unitedStates, 2027y / 1 / 2, "1/2/2027"},   {unitedStates, 2026y / 12 / 31, "12/31/2026"},
        {germany, 2027y / 1 / 2, "02.01.2027"},      {britain, 2027y / 1 / 2, "02/01/2027"},
        {QLocale::c(), 2027y / 1 / 2, "2 Jan 2027"}, {unitedStates, 1999y / 7 / 4, "7/4/1999"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " " + c.text);
        use(c.locale);
        EXPECT_EQ(shown(dayText(c.day)), c.text);
        // The same day as a QDate, to hold both overloads of dayText to one result. Month and day
        // convert to unsigned first because std::chrono offers no direct conversion to int.
        const QDate day(int(c.day.year()), int(unsigned(c.day.month())), int(unsigned(c.day.day())));
        EXPECT_EQ(shown(dayText(day)), c.text);
        EXPECT_EQ(typedDay(dayText(c.day)), c.day) << "what is shown reads back";
    }
    use(unitedStates);
    EXPECT_EQ(shown(longDayText(QDate(2027, 1, 2))), "Saturday, January 2, 2027");
    EXPECT_EQ(shown(isoDayText(2027y / 1 / 2)), "2027-01-02");
    use(germany);
    EXPECT_EQ(shown(isoDayText(2027y / 1 / 2)), "2027-01-02") << "the files' form is the same everywhere";
}

// A printed 03/04/2026 is read the way the desktop's language writes days.
TEST_F(LocaleTextTest, TheDayComesBeforeTheMonthWhereTheLocaleWritesItSo)
{
    // Japan writes year, month, day: the month still comes before the day, hence false.
    const struct {
        QLocale locale;
        bool dayFirst;
    } cases[] = {
        {unitedStates, false}, {germany, true}, {britain, true}, {QLocale(QLocale::Japanese, QLocale::Japan), false}};
    for (const auto &c : cases) {
        use(c.locale);
        EXPECT_EQ(dayBeforeMonth(), c.dayFirst) << c.locale.name().toStdString();
    }
}

TEST_F(LocaleTextTest, DaysAreTypedAsTheLocaleWritesThemOrAsIso)
{
    // Two-digit years turn at 30: "6/5/29" is 2029 and "6/5/30" is 1930. ISO days are taken beside
    // the locale's own order, with or without leading zeros. A day that does not exist, such as
    // 2/30 or 31.4, gives none, and 13/1/2024 is not turned round into 13 January for the United
    // States.
    const struct {
        QLocale locale;
        const char *typed;
        const char *day; // ISO, or "(none)"
    } cases[] = {
        {unitedStates, "6/5/2024", "2024-06-05"},   {unitedStates, "06/05/2024", "2024-06-05"},
        {unitedStates, " 6/5/2024 ", "2024-06-05"}, {unitedStates, "6/5/24", "2024-06-05"},
        {unitedStates, "6/5/29", "2029-06-05"},     {unitedStates, "6/5/30", "1930-06-05"},
        {unitedStates, "6/5/95", "1995-06-05"},     {unitedStates, "2024-06-05", "2024-06-05"},
        {unitedStates, "2024-6-5", "2024-06-05"},   {unitedStates, "2/29/2024", "2024-02-29"},
        {unitedStates, "2/30/2024", "(none)"},      {unitedStates, "13/1/2024", "(none)"},
        {unitedStates, "2024-13-01", "(none)"},     {unitedStates, "0000-01-01", "(none)"},
        {unitedStates, "yesterday", "(none)"},      {unitedStates, "", "(none)"},
        {unitedStates, "6/5/2024 10:00", "(none)"}, {germany, "5.6.2024", "2024-06-05"},
        {germany, "05.06.2024", "2024-06-05"},      {germany, "05.06.24", "2024-06-05"},
        {germany, "2024-06-05", "2024-06-05"},      {germany, "6/5/2024", "(none)"},
        {germany, "31.4.2024", "(none)"},           {britain, "5/6/2024", "2024-06-05"},
        {britain, "05/06/24", "2024-06-05"},        {QLocale::c(), "5 Jun 2024", "2024-06-05"},
        {QLocale::c(), "2024-06-05", "2024-06-05"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " \"" + c.typed + "\"");
        use(c.locale);
        EXPECT_EQ(shown(typedDay(QString::fromLatin1(c.typed))), c.day);
    }
}

TEST_F(LocaleTextTest, NumbersAreShownWithTheLocalesGroupingAndDecimalMark)
{
    // Each text is made once its locale is the default, as a window makes it.
    const struct {
        QLocale locale;
        // A function and not a finished text: the table is built before any case sets its locale,
        // so a text made here would follow the wrong one.
        std::function<QString()> make;
        const char *text;
    } cases[] = {
        {unitedStates, [] { return wholeText(31240.0); }, "31,240"},
        {unitedStates, [] { return wholeText(31240.5); }, "31,241"},
        {unitedStates, [] { return wholeText(std::size_t(1234567)); }, "1,234,567"},
        {unitedStates, [] { return wholeText(-1234); }, "-1,234"},
        {unitedStates, [] { return wholeText(7); }, "7"},
        {unitedStates, [] { return decimalText(1234.5, 2); }, "1,234.50"},
        {unitedStates, [] { return decimalText(0.0894, 3); }, "0.089"},
        {unitedStates, [] { return decimalText(-0.004, 2); }, "0.00"},
        {unitedStates, [] { return numberText(12150); }, "12,150"},
        {unitedStates, [] { return numberText(3.5); }, "3.5"},
        {unitedStates, [] { return numberText(3.84); }, "3.84"},
        {unitedStates, [] { return numberText(0.1 + 0.2); }, "0.3"},
        {unitedStates, [] { return numberText(1234.56789, 2); }, "1,234.57"},
        {unitedStates, [] { return numberText(12150.04, 1); }, "12,150"},
        {unitedStates, [] { return numberText(-0.0); }, "0"},
        {unitedStates, [] { return boxNumberText(12150.5); }, "12150.5"},
        {unitedStates, [] { return boxNumberText(3.0); }, "3"},
        {germany, [] { return wholeText(31240.0); }, "31.240"},
        {germany, [] { return wholeText(std::size_t(1234567)); }, "1.234.567"},
        {germany, [] { return decimalText(1234.5, 2); }, "1.234,50"},
        {germany, [] { return decimalText(0.0894, 3); }, "0,089"},
        {germany, [] { return numberText(12150); }, "12.150"},
        {germany, [] { return numberText(3.5); }, "3,5"},
        {germany, [] { return numberText(1234.56789, 2); }, "1.234,57"},
        {germany, [] { return boxNumberText(12150.5); }, "12150,5"},
        {germany, [] { return boxNumberText(3.84); }, "3,84"},
        {QLocale::c(), [] { return wholeText(31240.0); }, "31240"},
        {QLocale::c(), [] { return decimalText(1234.5, 2); }, "1234.50"},
        {QLocale::c(), [] { return numberText(3.5); }, "3.5"},
    };
    // The cases set the three number forms apart. decimalText keeps its decimals (1,234.50),
    // numberText drops trailing zeros (12150.04 to one decimal is 12,150), and boxNumberText
    // leaves out the grouping (12150.5). A half rounds up in 31240.5, and a value that rounds to
    // zero loses its minus sign, as -0.004 does.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " " + c.text);
        // Must come before make() in the check below, which reads the default locale.
        use(c.locale);
        EXPECT_EQ(shown(c.make()), c.text);
    }
}

TEST_F(LocaleTextTest, NumbersAreTypedAsTheLocaleWritesThemOrWithAPoint)
{
    // The locale's reading is tried first and a decimal point is the fallback. In Germany "3.5" is
    // no properly grouped number and so means 3.5, while "1.234" is one and means 1234. Words for
    // infinity or not-a-number are refused, and so is 1e999, which is too large for a double.
    const struct {
        QLocale locale;
        const char *typed;
        std::optional<double> number;
    } cases[] = {
        {unitedStates, "12150", 12150},
        {unitedStates, "12,150", 12150},
        {unitedStates, "12,150.5", 12150.5},
        {unitedStates, "3.5", 3.5},
        {unitedStates, " 7 ", 7},
        {unitedStates, "-2", -2},
        {unitedStates, "12k", std::nullopt},
        {unitedStates, "$9", std::nullopt},
        {unitedStates, "", std::nullopt},
        {unitedStates, "   ", std::nullopt},
        {unitedStates, "inf", std::nullopt},
        {unitedStates, "nan", std::nullopt},
        {unitedStates, "1e999", std::nullopt},
        {germany, "12150", 12150},
        {germany, "12.150", 12150},
        {germany, "12.150,5", 12150.5},
        {germany, "3,5", 3.5},
        {germany, "3.5", 3.5},
        {germany, "0,089", 0.089},
        // Read both ways, the locale's wins: the window shows 1234 as "1.234" in Germany.
        {germany, "1.234", 1234},
        {germany, "12,15", 12.15},
        {germany, "drei", std::nullopt},
        {QLocale::c(), "3.5", 3.5},
        {QLocale::c(), "3,5", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " \"" + c.typed + "\"");
        use(c.locale);
        // Both sides go through shown, so a missing number prints as "(none)" and cannot pass for
        // zero.
        EXPECT_EQ(shown(typedNumber(QString::fromLatin1(c.typed))), shown(c.number));
    }
}

TEST_F(LocaleTextTest, WhatABoxShowsReadsBackAsTheSameNumber)
{
    // The C locale is included because it groups no thousands, unlike the other three.
    for (const QLocale &locale : {unitedStates, germany, britain, QLocale::c()}) {
        use(locale);
        // Numbers of up to 15 significant digits, as every reading and quantity typed is.
        for (const double number : {0.0, 3.5, 3.84, 12150.0, 12150.25, 0.3, 1234567.891, 1e-7, 1e20}) {
            SCOPED_TRACE(locale.name().toStdString() + " " + std::to_string(number));
            // Exact equality: opening a box and saving it untouched must not alter the stored
            // number.
            EXPECT_EQ(typedNumber(boxNumberText(number)), number) << boxNumberText(number).toStdString();
            // A shown figure reads back too, to its decimals.
            const auto read = typedNumber(numberText(number));
            ASSERT_TRUE(read.has_value()) << numberText(number).toStdString();
            // The tolerance grows with the number but not below 5e-7: for 1234567.891 it is about
            // 0.6, and 1e-7 would still pass if it were shown as 0.
            EXPECT_NEAR(*read, number, 5e-7 * std::max(1.0, std::abs(number)));
        }
    }
}

} // namespace
