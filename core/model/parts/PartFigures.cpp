/*
 * Works out how far each part has travelled, how old it is, how long it should last and when it is
 * due. partFigures drives this in two passes: the first measures distance, age and tread and
 * collects the parts removed as worn, the second chooses a life, fits the tread wear and derives
 * the due figures. The first must be finished before the second, as a part's life may come from
 * the others. Readings must be sorted by date and already be in `unit`, since they are searched
 * and used without conversion.
 */
#include "core/model/parts/PartFigures.h"

#include "core/model/common/AsciiText.h"
#include "core/model/common/RidingRate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace moltrax {

namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

long daysBetween(year_month_day from, year_month_day to)
{
    return (sys_days(to) - sys_days(from)).count();
}

year_month_day plusDays(year_month_day day, double days)
{
    // Past the calendar's end, the last day it holds: the estimate is then "never" in all but name.
    constexpr double most = 3'000'000;
    // A part of a day counts as a whole one: 2.1 days becomes 3, and -2.1 becomes -2. The clamp
    // has to come before the cast, as a tiny riding rate can give a quotient too large for a long.
    const double whole = std::ceil(std::clamp(days, -most, most));
    const sys_days later = sys_days(day) + std::chrono::days(static_cast<long>(whole));
    const sys_days last{std::chrono::year(9999) / 12 / 31};
    return year_month_day(std::min(later, last));
}

// Counts calendar months, not days: 31 January 2026 plus one month is 28 February 2026. A result
// past the year 9999 is no date, and the part then gets no age limit.
std::optional<year_month_day> plusMonths(year_month_day day, int months)
{
    const auto month = std::chrono::year_month(day.year(), day.month()) + std::chrono::months(months);
    if (static_cast<int>(month.year()) > 9999)
        return std::nullopt;
    // The 31st of a month without one is that month's last day.
    const std::chrono::year_month_day_last last(month.year(), std::chrono::month_day_last(month.month()));
    return year_month_day(month.year(), month.month(), std::min(day.day(), last.day()));
}

std::optional<double> typedIn(const PartOdometer &at, DistanceUnit unit)
{
    if (!at.odometer)
        return std::nullopt;
    return distanceInUnit(*at.odometer, at.unit, unit);
}

// One end of a stretch: the odometer the rider typed, else the readings'.
std::optional<OdometerAt> endOf(const PartOdometer &at, std::span<const DistanceReading> readings,
                                std::optional<double> perDay, DistanceUnit unit)
{
    if (const auto typed = typedIn(at, unit))
        return OdometerAt{*typed, false};
    // Without a typed figure the result may be an estimate, or nothing at all when there are no
    // readings; callers then mark the distance as not known.
    return odometerOn(at.date, readings, perDay);
}

// The odometer of the bike now, for a stretch still open since `start`: its latest reading, or the riding rate
// carried on to today when nothing was read after the fit's day. The day it stands for.
struct Now {
    OdometerAt at;
    year_month_day day;
};
Now nowOf(year_month_day startDay, double start, std::span<const DistanceReading> readings,
          std::optional<double> perDay, year_month_day today)
{
    // A reading of the fit's own day says nothing of the riding since.
    if (!readings.empty() && readings.back().date > startDay) {
        // Several readings may share the last day in any order, so the highest of them counts, not
        // simply the last one.
        double highest = readings.back().odometer;
        for (auto it = readings.rbegin(); it != readings.rend() && it->date == readings.back().date; ++it)
            highest = std::max(highest, it->odometer);
        // The fit's odometer is the floor: with 10,200 typed at the fit and 10,150 read later, the
        // bike stands at 10,200 and the stretch is 0, not negative.
        return {{std::max(highest, start), false}, readings.back().date};
    }
    // From 10,000 at the fit and 20 a day, 30 days on gives 10,600, marked as estimated.
    if (perDay && today > startDay)
        return {{start + *perDay * static_cast<double>(daysBetween(startDay, today)), true}, today};
    // With no later reading and no rate the stretch is 0 long. A fit dated after today stands for
    // its own day.
    return {{start, false}, std::max(startDay, today)};
}

struct Travel {
    PartDistance distance;
    std::optional<Now> now; // for a part on the bike
};

// Adds up the stretches a part spent on the bike: 10,000 to 14,000 and 20,000 to 23,000 make
// 7,000. A stretch with an unknown end clears `known` but the others still count, so the sum is
// then only what could be measured.
Travel travel(std::span<const Fitment> fitments, std::span<const DistanceReading> readings,
              std::optional<double> perDay, DistanceUnit unit, year_month_day today)
{
    Travel result;
    for (const Fitment &fitment : fitments) {
        const auto start = endOf(fitment.on, readings, perDay, unit);
        if (!start) {
            result.distance.known = false;
            continue;
        }
        std::optional<OdometerAt> end;
        if (fitment.off) {
            end = endOf(*fitment.off, readings, perDay, unit);
        } else {
            // Only an open stretch sets `now`, and only when its start is known; dueOf relies on
            // it for due odometers and for dates by the riding rate.
            result.now = nowOf(fitment.on.date, start->odometer, readings, perDay, today);
            end = result.now->at;
        }
        if (!end) {
            result.distance.known = false;
            continue;
        }
        result.distance.estimated = result.distance.estimated || start->estimated || end->estimated;
        // A removal odometer below the fitting one counts as 0, so that it cannot eat into the
        // other stretches.
        result.distance.distance += std::max(0.0, end->odometer - start->odometer);
    }
    return result;
}

// The kind a history is kept under: a built-in kind by its symbol, the rider's own without case.
std::string kindKey(std::string_view kind)
{
    return builtInPartKind(kind) ? std::string(kind) : ascii::folded(kind);
}

// The id lets historyOf leave a part out of the history it is itself judged by.
struct Removed {
    std::uint64_t id;
    double distance;
};

// Sums up the parts other than `besides`, so that a worn part is not measured against its own
// distance. It gives nothing when fewer than ownHistoryMinParts remain, and the kind's default
// then applies unless the rider set a life.
std::optional<LifeHistory> historyOf(const std::vector<Removed> &removed, std::uint64_t besides)
{
    LifeHistory history;
    double sum = 0;
    for (const Removed &part : removed) {
        if (part.id == besides)
            continue;
        // The first part counted sets the shortest outright, as there is nothing earlier to
        // compare it with.
        history.shortest = history.parts == 0 ? part.distance : std::min(history.shortest, part.distance);
        history.longest = std::max(history.longest, part.distance);
        sum += part.distance;
        ++history.parts;
    }
    if (history.parts < ownHistoryMinParts)
        return std::nullopt;
    history.mean = sum / static_cast<double>(history.parts);
    return history;
}

// A straight line through depth over distance, by least squares: wear needs two readings at two distances at
// least, and the tread going down.
std::optional<TreadWear> wearOf(const Part &part, const std::vector<PartDistance> &at, double minimumMm,
                                LifeRule minimumRule)
{
    // `at` runs parallel to the part's treads: at[i] is the distance at which treads[i] was
    // measured. Readings with an unknown distance are left out here, not in the caller, so that
    // the indexes stay in step.
    std::vector<std::pair<double, double>> points;
    for (std::size_t i = 0; i < part.treads.size(); ++i)
        if (at[i].known)
            points.emplace_back(at[i].distance, treadMillimetres(part.treads[i].depth, part.treads[i].unit));
    if (points.size() < 2)
        return std::nullopt;
    double meanX = 0, meanY = 0;
    for (const auto &[x, y] : points) {
        meanX += x;
        meanY += y;
    }
    meanX /= static_cast<double>(points.size());
    meanY /= static_cast<double>(points.size());
    double sxx = 0, sxy = 0;
    for (const auto &[x, y] : points) {
        sxx += (x - meanX) * (x - meanX);
        sxy += (x - meanX) * (y - meanY);
    }
    // Readings all taken at one distance have no spread, and the slope would divide by zero.
    if (sxx <= 0)
        return std::nullopt;
    const double slope = sxy / sxx;
    // Written as a negation so that NaN is turned away along with a level or rising line.
    if (!(slope < 0))
        return std::nullopt;
    TreadWear wear;
    wear.readings = points.size();
    wear.mmPer1000 = -slope * 1000;
    // The depth last measured, not the line's value there; dueOf checks it against the minimum
    // directly.
    wear.lastMm = points.back().second;
    wear.minimumMm = minimumMm;
    wear.minimumRule = minimumRule;
    // The line passes through the two means, so it is followed from there to the minimum. With 8
    // mm at 0 and 6 mm at 4,000 the slope is -0.0005 and the means are 2,000 and 7 mm; a minimum
    // of 1.6 mm is reached at 2,000 + 10,800 = 12,800. The result can be 0 or less when the line
    // starts at or below the minimum.
    wear.distanceAtMinimum = meanX + (minimumMm - meanY) / slope;
    return wear;
}

// Handed back beside the ExpectedLife because the tread limit is needed by wearOf, which
// partFigures calls after lifeOf.
struct Limits {
    std::optional<double> minTreadMm;
    LifeRule minTreadRule = LifeRule::None;
};

// Distance, months and tread are each chosen on their own, so a part may have the rider's distance
// with the default months. Only distance can come from the bike's own history. Each value is
// stored with its rule, and the two must change together.
ExpectedLife lifeOf(const Part &part, const KindLife *kindLife, const std::optional<LifeHistory> &history,
                    DistanceUnit unit, Limits &limits)
{
    ExpectedLife life;
    const std::optional<PartKind> builtIn = builtInPartKind(part.kind);
    // A kind of the rider's own has no defaults, so without typed figures or a history it ends up
    // with no limit.
    const DefaultLife defaults = builtIn ? defaultLife(*builtIn) : DefaultLife{};
    life.history = history;
    // What the rider typed comes first, then what the bike's own parts did, then the kind's default.
    if (part.life.distance) {
        life.distance = distanceInUnit(*part.life.distance, part.life.distanceUnit, unit);
        life.distanceRule = LifeRule::RiderPart;
    } else if (kindLife && kindLife->life.distance) {
        life.distance = distanceInUnit(*kindLife->life.distance, kindLife->life.distanceUnit, unit);
        life.distanceRule = LifeRule::RiderKind;
    } else if (history) {
        life.distance = history->mean;
        life.distanceRule = LifeRule::OwnHistory;
    } else if (defaults.km) {
        life.distance = fromKilometres(*defaults.km, unit);
        life.distanceRule = LifeRule::KindDefault;
    }
    if (part.life.months) {
        life.months = part.life.months;
        life.monthsRule = LifeRule::RiderPart;
    } else if (kindLife && kindLife->life.months) {
        life.months = kindLife->life.months;
        life.monthsRule = LifeRule::RiderKind;
    } else if (defaults.months) {
        life.months = defaults.months;
        life.monthsRule = LifeRule::KindDefault;
    }
    life.ageFromDateCode = dateCodeDay(part.dateCode).has_value();
    if (part.life.minTread) {
        limits.minTreadMm = treadMillimetres(*part.life.minTread, part.life.treadUnit);
        limits.minTreadRule = LifeRule::RiderPart;
    } else if (kindLife && kindLife->life.minTread) {
        limits.minTreadMm = treadMillimetres(*kindLife->life.minTread, kindLife->life.treadUnit);
        limits.minTreadRule = LifeRule::RiderKind;
    } else if (defaults.minTreadMm) {
        limits.minTreadMm = defaults.minTreadMm;
        limits.minTreadRule = LifeRule::KindDefault;
    }
    return life;
}

void dueOf(PartFigures &figures, const Part &part, const Travel &travelled, std::optional<double> perDay,
           DistanceUnit unit, year_month_day today)
{
    const ExpectedLife &life = figures.life;
    const double done = figures.distance.distance;
    struct Share {
        LifeMeasure measure;
        double used;
    };
    std::vector<Share> shares;
    std::optional<double> left; // the nearer of the distance limits, from the odometer now
    std::optional<year_month_day> estimated, byRate;
    // Records the share even for a part no longer on the bike, but what remains needs the odometer
    // now. With a limit of 9,000, 8,000 done and 50 a day, 1,000 remain and the date is 20 days
    // on. Past the limit the remainder is negative and the date goes back accordingly.
    const auto byDistance = [&](LifeMeasure measure, double limit, double used) {
        shares.push_back({measure, used});
        if (!travelled.now)
            return;
        const double remaining = limit - done;
        left = left ? std::min(*left, remaining) : remaining;
        if (perDay && *perDay > 0) {
            // Counted from the day the odometer stands for, not from today: if the last reading is
            // ten days old, those ten days are already part of the 20.
            const year_month_day day = plusDays(travelled.now->day, remaining / *perDay);
            byRate = byRate ? std::min(*byRate, day) : day;
            estimated = estimated ? std::min(*estimated, day) : day;
        }
    };
    if (figures.distance.known && life.distance)
        byDistance(LifeMeasure::Distance, *life.distance, done / *life.distance);
    if (figures.distance.known && life.tread) {
        const TreadWear &wear = *life.tread;
        // A line that meets the minimum at 0 or before gives no usable divisor, so the life counts
        // as fully used.
        double used = wear.distanceAtMinimum > 0 ? done / wear.distanceAtMinimum : 1;
        // A depth measured at or below the minimum uses up the life, even where the fitted line
        // would still allow some distance.
        if (wear.lastMm <= wear.minimumMm)
            used = std::max(used, 1.0);
        byDistance(LifeMeasure::Tread, wear.distanceAtMinimum, used);
    }
    // The date code comes before the first fitting, as rubber kept on a shelf ages too. A part
    // with neither has no age share.
    const auto start = life.ageFromDateCode ? dateCodeDay(part.dateCode)
                       : part.firstFitted() ? std::optional(part.firstFitted()->date)
                                            : std::nullopt;
    if (life.months && start)
        if (const auto limit = plusMonths(*start, *life.months)) {
            // Ageing stops at the last removal; a part never fitted goes on ageing until today.
            const year_month_day end = part.fitted() || part.fitments.empty() ? today : part.fitments.back().off->date;
            // At least one day, so that a life of 0 months does not divide by zero.
            const double span = static_cast<double>(std::max(1L, daysBetween(*start, *limit)));
            // Age goes in behind the first share, giving distance, age, tread when all three
            // exist. The order matters for ties: at 0.8 by distance and 0.8 by age, distance is
            // named.
            shares.insert(shares.begin() + (shares.empty() ? 0 : 1),
                          {LifeMeasure::Age, static_cast<double>(daysBetween(*start, end)) / span});
            if (part.fitted()) {
                figures.ageLimitDate = *limit;
                estimated = estimated ? std::min(*estimated, *limit) : *limit;
            }
        }
    if (shares.empty())
        return;
    const auto furthest = std::ranges::max_element(shares, {}, &Share::used); // the first of equals
    figures.lifeUsed = furthest->used;
    figures.lifeUsedBy = furthest->measure;
    if (!part.fitted())
        return;
    // `left` is set only when `now` exists, so the dereference holds. At 20,000 with 1,000 left,
    // the part is due at 21,000.
    if (left)
        figures.dueOdometer = travelled.now->at.odometer + *left;
    // distanceDate comes from the riding rate alone, while estimatedDate may be the age limit if
    // that falls earlier.
    figures.distanceDate = byRate;
    figures.estimatedDate = estimated;
    const double soon = distanceInUnit(static_cast<double>(dueSoonMiles), DistanceUnit::Miles, unit);
    // Tested first, because a limit already passed would also meet the conditions for due soon.
    if (*figures.lifeUsed >= 1)
        figures.state = DueState::Overdue;
    else if ((left && *left <= soon) || (estimated && daysBetween(today, *estimated) <= dueSoonDays))
        figures.state = DueState::DueSoon;
}

} // namespace

// Each entry gives kilometres, months and millimetres of tread in that order; an empty one sets no
// limit. lifeOf converts the kilometres to the unit in use.
DefaultLife defaultLife(PartKind kind)
{
    // Middle-of-the-road figures for a road bike; a rider whose tyres last longer says so once, or lets the
    // bike's own history take over after two sets.
    switch (kind) {
    case PartKind::FrontTyre:
        return {12'000, 60, 1.6};
    case PartKind::RearTyre:
        return {9'000, 60, 1.6};
    case PartKind::Chain:
    case PartKind::FrontSprocket:
        return {25'000, std::nullopt, std::nullopt};
    case PartKind::RearSprocket:
        return {40'000, std::nullopt, std::nullopt};
    case PartKind::FrontBrakePads:
        return {20'000, std::nullopt, std::nullopt};
    case PartKind::RearBrakePads:
        return {16'000, std::nullopt, std::nullopt};
    case PartKind::Battery:
        return {std::nullopt, 48, std::nullopt};
    }
    return {};
}

// Only the two ends chosen by rateEnds count, not the readings between them: 10,000 to 13,650 over
// 365 days is 10 a day. Without a rate, estimates beyond the readings stand still.
std::optional<double> ridingRate(std::span<const DistanceReading> readings)
{
    const auto ends = rateEnds(readings, &DistanceReading::odometer);
    if (!ends.rate)
        return std::nullopt;
    return (ends.last->odometer - ends.first->odometer) / static_cast<double>(ends.days);
}

std::optional<OdometerAt> odometerOn(year_month_day day, std::span<const DistanceReading> readings,
                                     std::optional<double> perDay)
{
    // The two searches enclose the readings of that very day, and both need the readings sorted by
    // date. One or more such readings give the highest of them, and that is no estimate.
    const auto from = std::ranges::lower_bound(readings, day, {}, &DistanceReading::date);
    const auto to = std::ranges::upper_bound(from, readings.end(), day, {}, &DistanceReading::date);
    if (from != to)
        return OdometerAt{std::ranges::max(std::ranges::subrange(from, to), {}, &DistanceReading::odometer).odometer,
                          false};
    const DistanceReading *before = from == readings.begin() ? nullptr : &*std::prev(from);
    const DistanceReading *after = to == readings.end() ? nullptr : &*to;
    if (before && after) {
        // A straight line between them: the riding rate of those days.
        const double share = static_cast<double>(daysBetween(before->date, day)) /
                             static_cast<double>(daysBetween(before->date, after->date));
        // With 10,000 on the 1st and 10,300 on the 31st, the 11th has a share of 10/30 and gives
        // 10,100. If the later reading is lower, the earlier one is held. The divisor is at least
        // two days, as the day lies strictly between both.
        return OdometerAt{before->odometer + std::max(0.0, after->odometer - before->odometer) * share, true};
    }
    // After the last reading the rate is carried forward, and before the first one it is carried
    // back, there stopping at 0. With no rate the nearest reading is held, still marked as an
    // estimate.
    if (before)
        return OdometerAt{before->odometer + perDay.value_or(0) * static_cast<double>(daysBetween(before->date, day)),
                          true};
    if (after)
        return OdometerAt{
            std::max(0.0, after->odometer - perDay.value_or(0) * static_cast<double>(daysBetween(day, after->date))),
            true};
    return std::nullopt;
}

PartDistance partDistance(std::span<const Fitment> fitments, std::span<const DistanceReading> readings,
                          std::optional<double> perDay, DistanceUnit unit, year_month_day today)
{
    return travel(fitments, readings, perDay, unit, today).distance;
}

// The distance a part had done by a given day, used for its tread readings. With a stretch of
// 10,000 to 14,000 and another open from 20,000, a day at 21,500 gives 4,000 + 1,500 = 5,500.
PartDistance partDistanceUntil(std::span<const Fitment> fitments, const PartOdometer &day,
                               std::span<const DistanceReading> readings, std::optional<double> perDay,
                               DistanceUnit unit)
{
    PartDistance result;
    for (const Fitment &fitment : fitments) {
        // Stopping here relies on the fitments being in order of date.
        if (fitment.on.date > day.date)
            break;
        const auto start = endOf(fitment.on, readings, perDay, unit);
        // A stretch that ended on or before the day counts whole; otherwise it is cut off at the
        // day's odometer, where a typed figure again comes before the readings.
        const bool whole = fitment.off && fitment.off->date <= day.date;
        const auto end = endOf(whole ? *fitment.off : day, readings, perDay, unit);
        if (!start || !end) {
            result.known = false;
            continue;
        }
        result.estimated = result.estimated || start->estimated || end->estimated;
        result.distance += std::max(0.0, end->odometer - start->odometer);
    }
    return result;
}

std::string_view lifeRuleSymbol(LifeRule rule)
{
    switch (rule) {
    case LifeRule::None:
        return "none";
    case LifeRule::KindDefault:
        return "default";
    case LifeRule::RiderKind:
        return "rider's kind";
    case LifeRule::RiderPart:
        return "rider's part";
    case LifeRule::OwnHistory:
        return "own history";
    case LifeRule::Tread:
        return "tread";
    }
    return {};
}

std::string lifeRuleText(LifeRule rule, std::string_view kind, std::size_t historyParts)
{
    // In the order of partKinds.
    constexpr std::array<std::string_view, partKinds.size()> plurals = {
        "front tyres",    "rear tyres",       "chains",          "front sprockets",
        "rear sprockets", "front brake pads", "rear brake pads", "batteries"};
    const auto builtIn = builtInPartKind(kind);
    // A built-in kind is looked up by its enum value, so the values must run from 0 in the order
    // of the table. The rider's own kind is printed as given, with no plural made.
    const std::string plural(builtIn ? plurals[static_cast<std::size_t>(*builtIn)] : kind);
    switch (rule) {
    case LifeRule::None:
        return "no life set";
    case LifeRule::KindDefault:
        return "the default for " + plural;
    case LifeRule::RiderKind:
        return "your own for " + plural + " on this motorcycle";
    case LifeRule::RiderPart:
        return "your own for this part";
    case LifeRule::OwnHistory:
        return "what " + std::to_string(historyParts) + " earlier " + plural + " did";
    case LifeRule::Tread:
        return "the tread readings";
    }
    return {};
}

std::string_view lifeMeasureSymbol(LifeMeasure measure)
{
    switch (measure) {
    case LifeMeasure::Distance:
        return "distance";
    case LifeMeasure::Age:
        return "age";
    case LifeMeasure::Tread:
        return "tread";
    }
    return {};
}

// The result has one entry per part, in the same order, which removedBestFirst depends on. The
// readings and the rate drawn from them are applied to every part alike, so the parts must belong
// to the motorcycle the readings are from.
std::vector<PartFigures> partFigures(std::span<const Part *const> parts, std::span<const KindLife> lives,
                                     std::span<const DistanceReading> readings, DistanceUnit unit, year_month_day today)
{
    const std::optional<double> perDay = ridingRate(readings);
    std::vector<PartFigures> figures(parts.size());
    std::vector<Travel> travels(parts.size());
    std::unordered_map<std::string, std::vector<Removed>> removedWorn;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Part &part = *parts[i];
        PartFigures &f = figures[i];
        f.part = part.id;
        travels[i] = travel(part.fitments, readings, perDay, unit, today);
        f.distance = travels[i].distance;
        if (const auto first = part.firstFitted()) {
            // Age runs from the first fitting to today or the last removal, and includes time
            // spent off the bike in between.
            const year_month_day end = part.fitted() ? today : part.fitments.back().off->date;
            f.ageDays = std::max(0L, daysBetween(first->date, end));
        }
        if (const auto made = dateCodeDay(part.dateCode))
            f.dateCodeAgeDays = std::max(0L, daysBetween(*made, today));
        // One entry per tread reading, even when its distance is unknown, because wearOf pairs
        // them by index.
        for (const TreadReading &reading : part.treads)
            f.treadDistances.push_back(partDistanceUntil(part.fitments, reading.at, readings, perDay, unit));
        // Only parts that were worn out say how long a kind lasts; one taken off for another
        // reason, or with an unknown distance, would distort the mean.
        if (!part.fitted() && !part.fitments.empty() && part.fitments.back().why == RemovalReason::Worn &&
            f.distance.known)
            removedWorn[kindKey(part.kind)].push_back({part.id, f.distance.distance});
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Part &part = *parts[i];
        PartFigures &f = figures[i];
        const KindLife *kindLife = nullptr;
        // There is no early exit, so of several entries for the same kind and bike the last one
        // applies.
        for (const KindLife &life : lives)
            if (samePartKind(life.kind, part.kind) && life.bike.key() == part.bike.key())
                kindLife = &life;
        const auto removed = removedWorn.find(kindKey(part.kind));
        const auto history = removed == removedWorn.end() ? std::nullopt : historyOf(removed->second, part.id);
        Limits limits;
        f.life = lifeOf(part, kindLife, history, unit, limits);
        // Fitted after lifeOf, which supplies the minimum, and before dueOf, which reads the wear.
        if (limits.minTreadMm)
            f.life.tread = wearOf(part, f.treadDistances, *limits.minTreadMm, limits.minTreadRule);
        dueOf(f, part, travels[i], perDay, unit, today);
    }
    return figures;
}

// Lists removed parts of a kind whatever the reason for removal, the longest distance first and
// the greater age first among equals. The pointers lead into `figures`, so its storage must
// outlive the result.
std::vector<const PartFigures *> removedBestFirst(std::span<const Part *const> parts,
                                                  std::span<const PartFigures> figures, std::string_view kind)
{
    std::vector<const PartFigures *> removed;
    for (std::size_t i = 0; i < parts.size() && i < figures.size(); ++i)
        if (!parts[i]->fitted() && !parts[i]->fitments.empty() && samePartKind(parts[i]->kind, kind))
            removed.push_back(&figures[i]);
    // Stable, so that parts equal in distance and age keep the order they were passed in.
    std::ranges::stable_sort(removed, [](const PartFigures *a, const PartFigures *b) {
        if (a->distance.distance != b->distance.distance)
            return a->distance.distance > b->distance.distance;
        return a->ageDays > b->ageDays;
    });
    return removed;
}

} // namespace moltrax
