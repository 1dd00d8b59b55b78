/*
 * Turns a PartsStatus that is already worked out into CSV or terminal text, without reading files
 * or changing the status. Both exports walk the motorcycles in the status's order and pair each
 * part with the figures at the same index, so the two lists must stay the same length and order.
 * The small helpers above them decide how a number, date, rule or life is worded. The CSV gives
 * every part one row, while the text sorts parts into those fitted and those taken off.
 */
#include "core/model/plan/PartsExport.h"

#include "core/model/plan/TextTable.h"
#include "core/model/service/ServiceDate.h"
#include "core/records/Csv.h"
#include "core/records/PrintableText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace moltrax {

namespace {

using std::chrono::year_month_day;

// No date gives empty text, which leaves a blank CSV field or table cell.
std::string dateText(const std::optional<year_month_day> &date)
{
    return date ? isoDate(*date) : std::string();
}

std::string whole(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", std::round(value));
    return text;
}

// Keeps trailing zeros, so 0.5 with two places is "0.50".
std::string decimals(double value, int places)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", places, value);
    return text;
}

std::string wholeOrEmpty(const std::optional<double> &value)
{
    return value ? whole(*value) : std::string();
}

// LifeRule::None gives empty text rather than a symbol, so a limit that no rule set leaves its
// rule blank.
std::string ruleOrEmpty(LifeRule rule)
{
    return rule == LifeRule::None ? std::string() : std::string(lifeRuleSymbol(rule));
}

// The result points into `part`, so it holds only while that part's fitments stay unchanged. It is
// nullptr when there is no fitment at all.
const Fitment *lastStretch(const Part &part)
{
    return part.fitments.empty() ? nullptr : &part.fitments.back();
}

// "1 year 3 months", "5 months", "12 days": an age as a rider says it.
std::string ageText(long days)
{
    // Below 31 days the months would come out as 0 (30 * 12 / 365), so short ages stay in days.
    if (days < 31)
        return std::to_string(days) + (days == 1 ? " day" : " days");
    // Whole months, rounded down, from a 365-day year: 457 days give 5484 / 365 = 15, so "1 year 3
    // months", while 456 days still give 14.
    const long months = days * 12 / 365;
    const long years = months / 12, rest = months % 12;
    std::string text;
    if (years > 0)
        text = std::to_string(years) + (years == 1 ? " year" : " years");
    if (rest > 0)
        text += (text.empty() ? "" : " ") + std::to_string(rest) + (rest == 1 ? " month" : " months");
    return text.empty() ? "1 month" : text;
}

// Joins the distance and age limits with a comma when both are set. Months that fill whole years
// are told in years, others stay months: 24 is "2 years", 18 is "18 months".
std::string lifeText(const ExpectedLife &life, std::string_view unit)
{
    std::string text;
    if (life.distance)
        text = whole(*life.distance) + " " + std::string(unit);
    if (life.months) {
        const int months = *life.months;
        text += (text.empty() ? "" : ", ") +
                (months % 12 == 0 ? std::to_string(months / 12) + (months == 12 ? " year" : " years")
                                  : std::to_string(months) + (months == 1 ? " month" : " months")) +
                (life.ageFromDateCode ? " from its date code" : "");
    }
    return text.empty() ? "none set" : text;
}

} // namespace

// The header and the row below are matched by position alone, so a column added, dropped or moved
// in one needs the same change in the other. Text that people type goes through spreadsheetText;
// numbers, dates and fixed words are written as they are.
std::string partsStatusCsv(const PartsStatus &status)
{
    std::string out;
    appendCsvRow(out, {"motorcycle",
                       "vin",
                       "kind",
                       "part",
                       "on_bike",
                       "fitted",
                       "removed",
                       "removal_reason",
                       "distance",
                       "distance_unit",
                       "distance_estimated",
                       "age_days",
                       "date_code",
                       "date_code_age_days",
                       "expected_distance",
                       "expected_distance_rule",
                       "expected_months",
                       "expected_months_rule",
                       "tread_mm_per_1000",
                       "tread_distance_at_minimum",
                       "life_used_percent",
                       "life_used_by",
                       "due_odometer",
                       "age_limit_date",
                       "estimated_date",
                       "state"});
    for (const BikeParts &bike : status.bikes)
        for (std::size_t i = 0; i < bike.parts.size(); ++i) {
            const Part &part = bike.parts[i];
            const PartFigures &f = bike.figures[i];
            const Fitment *last = lastStretch(part);
            // The removal fields need a part that is off and has a fitment, which leaves them
            // empty for a part never fitted. They read `off` without a check, so the last fitment
            // of a part that isn't fitted must have its removal set.
            const bool on = part.fitted();
            const auto &tread = f.life.tread;
            // `fitted` is the date of the first fitting, while `removed` and its reason come from
            // the last, so a part refitted in between spans several stretches. Life used is a
            // fraction turned into a percentage and not capped: 0.874 gives "87" and 1.2 gives
            // "120". The state is written only for a part on the motorcycle.
            appendCsvRow(out, {spreadsheetText(bike.name),
                               spreadsheetText(bike.bike.vin),
                               spreadsheetText(part.kind),
                               spreadsheetText(part.name),
                               on ? "yes" : "no",
                               part.firstFitted() ? isoDate(part.firstFitted()->date) : std::string(),
                               !on && last ? isoDate(last->off->date) : std::string(),
                               !on && last ? std::string(removalReasonSymbol(last->why)) : std::string(),
                               f.distance.known ? whole(f.distance.distance) : std::string(),
                               std::string(unitSymbol(bike.unit)),
                               f.distance.estimated ? "yes" : "no",
                               part.fitments.empty() ? std::string() : std::to_string(f.ageDays),
                               spreadsheetText(part.dateCode),
                               f.dateCodeAgeDays ? std::to_string(*f.dateCodeAgeDays) : std::string(),
                               wholeOrEmpty(f.life.distance),
                               ruleOrEmpty(f.life.distanceRule),
                               f.life.months ? std::to_string(*f.life.months) : std::string(),
                               ruleOrEmpty(f.life.monthsRule),
                               tread ? decimals(tread->mmPer1000, 2) : std::string(),
                               tread ? whole(tread->distanceAtMinimum) : std::string(),
                               f.lifeUsed ? whole(*f.lifeUsed * 100) : std::string(),
                               f.lifeUsed ? std::string(lifeMeasureSymbol(f.lifeUsedBy)) : std::string(),
                               wholeOrEmpty(f.dueOdometer),
                               dateText(f.ageLimitDate),
                               dateText(f.estimatedDate),
                               on ? std::string(dueStateName(f.state)) : std::string()});
        }
    return out;
}

// Rows that could not be read and files not counted are not mentioned in this text; a caller that
// wants them shown has to write them itself.
std::string partsStatusText(const PartsStatus &status)
{
    std::string out;
    if (status.bikes.empty())
        return "No parts are recorded yet.\n";
    for (std::size_t b = 0; b < status.bikes.size(); ++b) {
        const BikeParts &bike = status.bikes[b];
        const std::string unit(unitSymbol(bike.unit));
        if (b > 0)
            out += "\n";
        out += printableName(bike.name) + "\n";
        if (bike.lastReading) {
            out += "  Last reading " + whole(bike.lastReading->odometer) + " " + unit + " on " +
                   isoDate(bike.lastReading->date);
            if (bike.perDay)
                out += ", about " + decimals(*bike.perDay, 1) + " " + unit + " a day";
            out += "\n";
        } else {
            out += "  No odometer reading yet\n";
        }
        // The heading is row 0, and each row added below must have its cells in this order.
        std::vector<std::vector<std::string>> fitted{
            {"State", "Part", "Fitted", "Distance", "Age", "Life", "By", "Used", "Estimated"}};
        // Kinds with at least one part taken off, each once as samePartKind compares them, in the
        // order and spelling first met. A part with no fitment is neither on nor taken off, so it
        // appears in neither table.
        std::vector<std::string> kinds;
        for (std::size_t i = 0; i < bike.parts.size(); ++i) {
            const Part &part = bike.parts[i];
            const PartFigures &f = bike.figures[i];
            if (!part.fitted() && !part.fitments.empty() &&
                std::ranges::none_of(kinds, [&](const std::string &kind) { return samePartKind(kind, part.kind); }))
                kinds.push_back(part.kind);
            if (!part.fitted())
                continue;
            // "~" marks a distance that went by the riding rate where no reading was.
            const std::string distance =
                f.distance.known ? (f.distance.estimated ? "~" : "") + whole(f.distance.distance) : "?";
            // One column serves both limits: the distance rule is shown when there is one, and the
            // months rule only in its absence.
            std::string rule(
                ruleOrEmpty(f.life.distanceRule != LifeRule::None ? f.life.distanceRule : f.life.monthsRule));
            // A life learned from earlier parts also shows the range it came from, such as "
            // (4800-6200)".
            if (f.life.distanceRule == LifeRule::OwnHistory && f.life.history)
                rule += " (" + whole(f.life.history->shortest) + "-" + whole(f.life.history->longest) + ")";
            // Without a life used there is nothing to judge the state by, so "-" stands in its
            // place. The date is that of the current fitting, unlike the CSV's first one.
            fitted.push_back(
                {f.lifeUsed ? std::string(dueStateName(f.state)) : "-", printableName(part.title()),
                 isoDate(part.fitments.back().on.date), distance, ageText(f.ageDays), lifeText(f.life, unit), rule,
                 f.lifeUsed ? whole(*f.lifeUsed * 100) + "% " + std::string(lifeMeasureSymbol(f.lifeUsedBy))
                            : std::string(),
                 dateText(f.estimatedDate)});
        }
        // More than one row means at least one part besides the heading; otherwise the whole
        // section is left out.
        if (fitted.size() > 1) {
            out += "  On the motorcycle (distances in " + unit + ")\n";
            // One flag a column, in the heading's order: Distance and Used are set to the right.
            appendTextTable(out, fitted, {false, false, false, true, false, false, false, true, false});
        }
        if (!kinds.empty()) {
            std::vector<std::vector<std::string>> removed{{"Part", "Distance", "Days", "Came off", "Why"}};
            // Holds every part, not just those taken off, so that its positions match those of
            // bike.figures.
            const std::vector<const Part *> parts = [&] {
                std::vector<const Part *> all;
                for (const Part &part : bike.parts)
                    all.push_back(&part);
                return all;
            }();
            for (const std::string &kind : kinds)
                for (const PartFigures *f : removedBestFirst(parts, bike.figures, kind)) {
                    // The part is found from where its figures lie in bike.figures: a pointer to
                    // the third element gives index 2. This works only because removedBestFirst
                    // hands back pointers into that vector, so passing it a copy would break the
                    // lookup.
                    const Part &part = bike.parts[static_cast<std::size_t>(f - bike.figures.data())];
                    removed.push_back(
                        {printableName(part.title()),
                         f->distance.known ? (f->distance.estimated ? "~" : "") + whole(f->distance.distance) : "?",
                         std::to_string(f->ageDays), isoDate(part.fitments.back().off->date),
                         std::string(removalReasonSymbol(part.fitments.back().why))});
                }
            out += "  Taken off, best first\n";
            appendTextTable(out, removed, {false, true, true, false, false});
        }
    }
    return out;
}

} // namespace moltrax
