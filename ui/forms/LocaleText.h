#pragma once

#include <QDate>
#include <QString>

#include <chrono>
#include <concepts>
#include <optional>

namespace moltrax {

// The one rule for dates and numbers in the laid-out windows (the plan, the fuel log, the costs), the history
// report and their messages: shown as the user's locale (QLocale's default) writes them, typed as the locale writes
// them or as the files keep them. The files themselves keep ISO 8601 dates and "." decimals, and are never written
// through here.

// A calendar day in the locale's short date format, but always with the year in full ("1/2/2027" in the United
// States, "02.01.2027" in Germany): a date with two year digits could be read as another century.
QString dayText(const QDate &day);
QString dayText(std::chrono::year_month_day day);
// Whether the locale's short date puts the day before the month ("02.01.2027", "2/1/2027" in Britain): how a
// printed 03/04/2026 is read where nothing else tells.
bool dayBeforeMonth();
// A calendar day in the locale's long date format ("Saturday, January 2, 2027").
QString longDayText(const QDate &day);
// A calendar day as the files keep it, ISO 8601 ("2027-01-02"): what a message offers beside the locale's form.
QString isoDayText(std::chrono::year_month_day day);

// A day typed into a box: in the locale's short date format, with the year in two digits or four and the day
// and month with or without a leading zero ("6/5/2024", "06/05/24" in the United States, "5.6.2024" in Germany),
// or as ISO 8601 ("2024-06-05") in any locale. A year of two digits is 2000 to 2029 or 1930 to 1999, as the
// service files read it. nullopt for anything else and for a day the month does not have.
std::optional<std::chrono::year_month_day> typedDay(const QString &typed);

// A number rounded to a whole one, with the locale's digit grouping ("31,240", "31.240").
QString wholeText(double value);
QString wholeText(long long value);
template <std::integral Whole> QString wholeText(Whole value)
{
    return wholeText(static_cast<long long>(value));
}

// A number with exactly `places` decimals, grouped and with the locale's decimal mark ("1,234.50", "1.234,50").
QString decimalText(double value, int places);

// A number with as many decimals as it has, up to `maxPlaces`, grouped ("31,240", "3.5", "3,84").
QString numberText(double value, int maxPlaces = 6);

// A number as an entry box holds it for changing: as many decimals as it has, the locale's decimal mark and no
// grouping ("12150", "3,5"), so that typedNumber reads back exactly the number that was shown.
QString boxNumberText(double value);

// A number typed into a box: as the locale writes it, grouping allowed ("12,150.5" in the United States,
// "12.150,5" in Germany), or else with "." as the decimal mark ("3.5" in Germany too). A text that reads both ways
// is read the locale's way: "1.234" in Germany is 1234. nullopt for anything else and for infinity or NaN.
std::optional<double> typedNumber(const QString &typed);

} // namespace moltrax
