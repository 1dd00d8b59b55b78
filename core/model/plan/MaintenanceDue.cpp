#include "core/model/plan/MaintenanceDue.h"

#include "core/model/common/AsciiText.h"
#include "core/model/common/RidingRate.h"
#include "core/model/service/ServiceSchedule.h"
#include "core/model/service/ServiceWork.h"
#include "core/records/PrintableText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace moltrax {

namespace {

using std::chrono::year_month_day;

constexpr int firstStep = 1000;   // the schedule's first mileage
constexpr int stepMiles = 5000;   // the schedule's mileages after the first are its multiples
constexpr int cycleMiles = 50000; // past the last mileage, the steps from 5000 to 50000 repeat

// The schedule's own mileage that a step stands for: 55000 is done as 5000, 100000 as 50000.
int scheduleColumn(long step)
{
    if (step <= cycleMiles)
        return static_cast<int>(step);
    return static_cast<int>((step - stepMiles) % cycleMiles + stepMiles);
}

// The schedule's words for the item at that step, or nullopt when it asks no work there.
std::optional<std::string> workAt(std::size_t item, long step)
{
    auto words = ServiceSchedule::action(item, scheduleColumn(step));
    if (!words || *words == "Not at this time" || *words == "Nothing at this time")
        return std::nullopt;
    return words;
}

struct Step {
    long miles;
    std::string action;
};

// The first step strictly above `above` where the schedule asks work of the item. Every item has work somewhere
// in each cycle, so a cycle and a step are enough to look at.
std::optional<Step> nextWorkStep(std::size_t item, long above)
{
    long step = above < firstStep ? firstStep : (above / stepMiles + 1) * stepMiles;
    for (int tries = 0; tries <= cycleMiles / stepMiles + 1; ++tries) {
        if (auto words = workAt(item, step))
            return Step{step, std::move(*words)};
        step = step < stepMiles ? stepMiles : step + stepMiles;
    }
    return std::nullopt;
}

// The step a regular service at that odometer stands for: the nearest, the lower one between two equally near.
long nearestStep(long miles)
{
    const long lower = miles / stepMiles * stepMiles;
    long best = firstStep;
    for (const long candidate : {lower, lower + stepMiles})
        if (candidate >= stepMiles && std::labs(candidate - miles) < std::labs(best - miles))
            best = candidate;
    return best;
}

// The work the schedule asks of the item most often, for an item done by an interval of its own.
std::string usualAction(std::size_t item)
{
    std::map<std::string, int> uses;
    std::string usual;
    int most = 0;
    for (const int mileage : ServiceSchedule::mileages)
        if (auto words = workAt(item, mileage); words && ++uses[*words] > most) {
            most = uses[*words];
            usual = *words;
        }
    return usual;
}

std::optional<year_month_day> addMonths(year_month_day date, int months)
{
    const auto month = std::chrono::year_month(date.year(), date.month()) + std::chrono::months(months);
    if (static_cast<int>(month.year()) > 9999)
        return std::nullopt;
    // The 31st of a month without one is that month's last day.
    const auto last = std::chrono::year_month_day_last(month.year(), std::chrono::month_day_last(month.month()));
    return year_month_day(month.year(), month.month(), std::min(date.day(), last.day()));
}

std::optional<year_month_day> addDays(year_month_day date, long days)
{
    if (days > 9999L * 366)
        return std::nullopt;
    const year_month_day later{std::chrono::sys_days(date) + std::chrono::days(days)};
    if (static_cast<int>(later.year()) > 9999)
        return std::nullopt;
    return later;
}

long daysBetween(year_month_day from, year_month_day to)
{
    return (std::chrono::sys_days(to) - std::chrono::sys_days(from)).count();
}

// A time an item was done; a regular service is done as the schedule's step it stands for.
struct Done {
    OdometerReading at;
    std::optional<long> step;
};

bool doneBefore(const Done &a, const Done &b)
{
    return std::tuple(a.at.date, a.at.miles, a.step.value_or(0)) <
           std::tuple(b.at.date, b.at.miles, b.step.value_or(0));
}

// The schedule items a service counts for.
std::vector<std::size_t> itemsOf(ServiceWork work)
{
    switch (work) {
    case ServiceWork::OilChange:
        return {2, 3};
    case ServiceWork::AirFilter:
        return {15};
    case ServiceWork::SparkPlugs:
        return {20};
    case ServiceWork::Transmission:
        return {7};
    case ServiceWork::RegularService:
        return {};
    }
    return {};
}

struct Bike {
    std::vector<OdometerReading> readings;
    std::array<std::vector<Done>, ServiceSchedule::itemCount + 1> scheduleDone; // by item number
};

Bike bikeFrom(const MotorcycleHistory &history, const MotorcyclePlan *plan)
{
    Bike bike;
    for (const HistoryService &service : history.services) {
        if (!service.date || !service.odometer)
            continue;
        const OdometerReading at{*service.date, std::lround(*service.odometer)};
        bike.readings.push_back(at);
        for (const ServiceWork work : allServiceWork) {
            if (!didWork(service.record, work))
                continue;
            for (const std::size_t item : itemsOf(work))
                bike.scheduleDone[item].push_back({at, std::nullopt});
            if (work == ServiceWork::RegularService) {
                const long step = nearestStep(at.miles);
                for (std::size_t item = 1; item <= ServiceSchedule::itemCount; ++item)
                    if (workAt(item, step))
                        bike.scheduleDone[item].push_back({at, step});
            }
        }
    }
    // Only miles read off the odometer: the last reading offered again on a later day would lower the riding rate.
    if (plan)
        for (const DoneMark &mark : plan->done)
            if (mark.reading)
                bike.readings.push_back({mark.date, mark.miles});
    return bike;
}

// What the plan says of its items, by folded name, so that a plan of many items of one's own is looked up by key.
struct PlanByName {
    std::unordered_map<std::string, const PlanItem *> items; // the first of a name, as MotorcyclePlan::item finds
    std::unordered_map<std::string, std::vector<Done>> marks;

    explicit PlanByName(const MotorcyclePlan *plan)
    {
        if (!plan)
            return;
        for (const PlanItem &item : plan->items)
            items.try_emplace(ascii::folded(item.name), &item);
        for (const DoneMark &mark : plan->done)
            marks[ascii::folded(mark.item)].push_back({{mark.date, mark.miles}, std::nullopt});
    }

    const PlanItem *item(const std::string &folded) const
    {
        const auto found = items.find(folded);
        return found == items.end() ? nullptr : found->second;
    }
};

std::optional<Done> latest(std::vector<Done> done, const PlanByName &plan, const std::string &folded)
{
    if (const auto marks = plan.marks.find(folded); marks != plan.marks.end())
        done.insert(done.end(), marks->second.begin(), marks->second.end());
    if (done.empty())
        return std::nullopt;
    return *std::ranges::max_element(done, doneBefore);
}

struct Rate {
    std::optional<OdometerReading> first;
    std::optional<OdometerReading> last;
    // Miles over days between the first and the last reading; zero days when there is no rate.
    long miles = 0;
    long days = 0;
};

Rate rateOf(const std::vector<OdometerReading> &readings)
{
    Rate rate;
    const auto ends = rateEnds(std::span(readings), &OdometerReading::miles);
    if (!ends.first)
        return rate;
    rate.first = *ends.first;
    rate.last = *ends.last;
    if (ends.rate) {
        rate.miles = rate.last->miles - rate.first->miles;
        rate.days = ends.days;
    }
    return rate;
}

void estimateAndRate(DueItem &due, const Rate &rate, year_month_day today)
{
    // In whole numbers, rounded up to the day the miles are reached: no rounding error moves a date. Readings stay
    // below ten million miles and days below four million, so the product fits.
    if (due.dueMiles && rate.last && rate.days > 0 && *due.dueMiles >= rate.last->miles)
        due.estimatedDate =
            addDays(rate.last->date, ((*due.dueMiles - rate.last->miles) * rate.days + rate.miles - 1) / rate.miles);

    // A distance not known is never near: LONG_MAX stands for it (GCC 12 warns, wrongly, on optionals here).
    constexpr long unknown = std::numeric_limits<long>::max();
    const auto daysTo = [&](const std::optional<year_month_day> &date) {
        return date ? daysBetween(today, *date) : unknown;
    };
    const long milesLeft = due.dueMiles && rate.last ? *due.dueMiles - rate.last->miles : unknown;
    const long dueDays = daysTo(due.dueDate), estimatedDays = daysTo(due.estimatedDate);
    if (milesLeft < 0 || dueDays < 0)
        due.state = DueState::Overdue;
    else if (milesLeft <= dueSoonMiles || dueDays <= dueSoonDays || estimatedDays <= dueSoonDays)
        due.state = DueState::DueSoon;
    else
        due.state = DueState::Later;
}

// An item with an interval of its own: from when it was last done, else from the bike's first reading.
void dueByInterval(DueItem &due, const PlanItem &own, const std::optional<Done> &done, const Rate &rate)
{
    const std::optional<OdometerReading> from = done ? std::optional(done->at) : rate.first;
    if (!from)
        return;
    if (own.everyMiles)
        due.dueMiles = from->miles + *own.everyMiles;
    if (own.everyMonths)
        due.dueDate = addMonths(from->date, *own.everyMonths);
}

// A schedule item on the schedule's mileages. Work done within dueSoonMiles below a step is that step's work, as
// a regular service near a step is: an oil change at 9,800 miles is next due at 15,000, not 200 miles later. Never
// done, it is due at the first step above the bike's first reading: the steps below it were the earlier owner's.
void dueBySchedule(DueItem &due, std::size_t item, const std::optional<Done> &done, const Rate &rate)
{
    const long above = done         ? done->step ? *done->step : done->at.miles + dueSoonMiles
                       : rate.first ? rate.first->miles
                                    : 0;
    if (auto step = nextWorkStep(item, above)) {
        due.dueMiles = step->miles;
        if (due.action.empty())
            due.action = std::move(step->action);
    }
}

auto urgency(const DueItem &due)
{
    std::optional<year_month_day> earliest = due.dueDate;
    if (due.estimatedDate && (!earliest || *due.estimatedDate < *earliest))
        earliest = due.estimatedDate;
    return std::tuple(due.state, !earliest.has_value(), earliest.value_or(year_month_day{}), !due.dueMiles.has_value(),
                      due.dueMiles.value_or(0));
}

} // namespace

MotorcycleDue motorcycleDue(const MotorcycleHistory &history, const MotorcyclePlan *plan, year_month_day today)
{
    MotorcycleDue result;
    result.name = history.name();
    if (!history.services.empty())
        result.key = motorcycleKey(history.services.front().record);
    const Bike bike = bikeFrom(history, plan);
    const Rate rate = rateOf(bike.readings);
    result.lastReading = rate.last;
    if (rate.days > 0)
        result.milesPerDay = static_cast<double>(rate.miles) / static_cast<double>(rate.days);

    const PlanByName byName(plan);
    for (std::size_t item = 1; item <= ServiceSchedule::itemCount; ++item) {
        const std::string_view name = ServiceSchedule::items()[item - 1];
        const std::string folded = ascii::folded(name);
        const PlanItem *own = byName.item(folded);
        if (own && !own->on)
            continue;
        DueItem due{
            std::string(name), own ? own->action : std::string(), true, {}, {}, {}, {}, DueState::Later, false, false};
        const auto done = latest(bike.scheduleDone[item], byName, folded);
        if (done)
            due.lastDone = done->at;
        if (own && (own->everyMiles || own->everyMonths)) {
            dueByInterval(due, *own, done, rate);
            if (due.action.empty())
                due.action = usualAction(item);
        } else {
            dueBySchedule(due, item, done, rate);
        }
        estimateAndRate(due, rate, today);
        result.items.push_back(std::move(due));
    }
    if (plan)
        for (const PlanItem &own : plan->items) {
            if (isScheduleItem(own.name) || !own.on)
                continue;
            DueItem due{own.name, own.action, false, {}, {}, {}, {}, DueState::Later, false, false};
            const auto done = latest({}, byName, ascii::folded(own.name));
            if (done)
                due.lastDone = done->at;
            dueByInterval(due, own, done, rate);
            estimateAndRate(due, rate, today);
            result.items.push_back(std::move(due));
        }
    // Stable: between equals, schedule order and the rider's own items last stay.
    std::ranges::stable_sort(result.items, [](const DueItem &a, const DueItem &b) { return urgency(a) < urgency(b); });
    return result;
}

void sortDueItems(std::vector<DueItem> &items)
{
    std::ranges::stable_sort(items, [](const DueItem &a, const DueItem &b) { return urgency(a) < urgency(b); });
}

std::vector<UnreadServiceFile> serviceFilesNotCounted(const ServiceHistory &history)
{
    std::vector<UnreadServiceFile> notCounted = history.unread;
    for (const MotorcycleHistory &bike : history.motorcycles)
        for (const HistoryService &service : bike.services) {
            if (!service.date)
                notCounted.push_back(
                    {service.fileName, service.record.date.empty()
                                           ? "it has no date"
                                           : "its date \"" + printableName(service.record.date) + "\" cannot be read"});
            else if (!service.odometer)
                notCounted.push_back(
                    {service.fileName,
                     service.record.odometer.empty()
                         ? "it has no odometer reading"
                         : "its odometer reading \"" + printableName(service.record.odometer) + "\" cannot be read"});
        }
    return notCounted;
}

DueList dueList(const ServiceHistory &history, const MaintenancePlan &plan, year_month_day today)
{
    DueList list{today, {}, serviceFilesNotCounted(history), plan.unread};
    // By key: a plan of many motorcycles is not searched once for each of them.
    std::unordered_map<std::string, const MotorcyclePlan *> plans;
    for (const MotorcyclePlan &bike : plan.motorcycles)
        plans.try_emplace(bike.key(), &bike);
    std::map<std::string, int> names;
    for (const MotorcycleHistory &bike : history.motorcycles) {
        const auto own = plans.find(motorcycleKey(bike.vin, bike.year, bike.make, bike.model));
        list.motorcycles.push_back(motorcycleDue(bike, own == plans.end() ? nullptr : own->second, today));
        ++names[bike.name()];
    }
    // Two motorcycles of the same year, make and model are told apart by their VINs.
    for (std::size_t i = 0; i < list.motorcycles.size(); ++i)
        if (names[history.motorcycles[i].name()] > 1 && !history.motorcycles[i].vin.empty())
            list.motorcycles[i].name += " (VIN " + history.motorcycles[i].vin + ")";
    return list;
}

void addRenewals(MotorcycleDue &due, std::span<const ExpenseRenewal> renewals, year_month_day today)
{
    for (const ExpenseRenewal &renewal : renewals) {
        if (renewal.bike.key() != due.key)
            continue;
        DueItem item{renewal.title, "Renew", false, {}, {}, renewal.due, {}, DueState::Later, true, false};
        const long days = daysBetween(today, renewal.due);
        item.state = days < 0 ? DueState::Overdue : days <= dueSoonDays ? DueState::DueSoon : DueState::Later;
        due.items.push_back(std::move(item));
    }
    sortDueItems(due.items);
}

void addRenewals(DueList &list, std::span<const ExpenseRenewal> renewals)
{
    std::unordered_map<std::string, std::vector<ExpenseRenewal>> byBike;
    for (const ExpenseRenewal &renewal : renewals)
        byBike[renewal.bike.key()].push_back(renewal);
    std::unordered_set<std::string> listed;
    for (const MotorcycleDue &due : list.motorcycles)
        listed.insert(due.key);
    // A motorcycle known only to the costs has no readings and no plan: its renewals alone.
    for (const ExpenseRenewal &renewal : renewals)
        if (listed.insert(renewal.bike.key()).second)
            list.motorcycles.push_back({renewal.bike.name(), renewal.bike.key(), {}, {}, {}});
    for (MotorcycleDue &due : list.motorcycles)
        if (const auto found = byBike.find(due.key); found != byBike.end())
            addRenewals(due, found->second, list.today);
}

void addExpenseRenewals(DueList &list, const std::filesystem::path &folder, const std::optional<std::string> &onlyVin)
{
    const auto expenses = readExpenses(folder / expensesFileName);
    if (!expenses) {
        list.notCounted.push_back({std::string(expensesFileName), expenses.error().reason});
        return;
    }
    std::vector<ExpenseRenewal> renewals = expenseRenewals(expenses->expenses);
    if (onlyVin)
        std::erase_if(renewals, [key = motorcycleKey(*onlyVin, "", "", "")](const ExpenseRenewal &renewal) {
            return renewal.bike.key() != key;
        });
    addRenewals(list, renewals);
}

} // namespace moltrax
