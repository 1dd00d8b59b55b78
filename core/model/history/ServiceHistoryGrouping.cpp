/*
 * Sorts loose service records into motorcycles and puts each one's services in order.
 * buildServiceHistory reads the typed dates and odometers, collects the records under their
 * motorcycleKey, lets motorcycleFrom sort, name and sum up each group, and then orders the
 * motorcycles by name. historyForVin and historyOf copy a single motorcycle out of a finished
 * history and leave that history unchanged.
 */
#include "core/model/history/ServiceHistoryGrouping.h"

#include "core/model/common/AsciiText.h"
#include "core/model/service/ServiceDate.h"
#include "core/model/service/ServiceOdometer.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace moltrax {

namespace {

using std::chrono::year_month_day;

// Dated before undated, then by date, then by odometer (a reading before none), then by file name.
bool comesBefore(const HistoryService &a, const HistoryService &b)
{
    // False sorts before true, so the negated flags put a present value ahead of a missing one.
    // The default date and the 0.0 are only compared with each other, because the flag before them
    // has already parted present from missing: on one date, a reading of 1200 comes before no
    // reading, although 0.0 is less.
    const auto rank = [](const HistoryService &s) {
        return std::tuple(!s.date.has_value(), s.date.value_or(year_month_day{}), !s.odometer.has_value(),
                          s.odometer.value_or(0.0));
    };
    const auto ra = rank(a), rb = rank(b);
    if (ra != rb)
        return ra < rb;
    return a.fileName < b.fileName;
}

// Does not rely on the order of the services: dates and readings are kept as running lowest and
// highest values.
HistorySummary summarize(const std::vector<HistoryService> &services)
{
    HistorySummary summary;
    summary.services = services.size();
    std::optional<double> lowest, highest;
    std::size_t readings = 0;
    for (const HistoryService &service : services) {
        if (service.date) {
            if (!summary.firstDate || *service.date < *summary.firstDate)
                summary.firstDate = service.date;
            if (!summary.lastDate || *service.date > *summary.lastDate)
                summary.lastDate = service.date;
        }
        if (service.odometer) {
            ++readings;
            // For the first reading value_or supplies the reading itself, so it becomes both
            // lowest and highest. Readings of 1200, 900 and 1500 end as 900 and 1500, a mileage of
            // 600.
            lowest = std::min(lowest.value_or(*service.odometer), *service.odometer);
            highest = std::max(highest.value_or(*service.odometer), *service.odometer);
        }
        for (std::size_t i = 0; i < allServiceWork.size(); ++i)
            if (didWork(service.record, allServiceWork[i]))
                ++summary.workCounts[i];
    }
    if (readings >= 2)
        summary.mileageCovered = *highest - *lowest;
    return summary;
}

MotorcycleHistory motorcycleFrom(std::vector<HistoryService> services)
{
    // The sort has to come first: the search below takes the first undated service as the end of
    // the dated ones.
    std::ranges::sort(services, comesBefore);
    MotorcycleHistory bike;
    // Each box is named as most services spell it, so that one invoice typed in a hurry does not rename the
    // motorcycle; between equals the later dated service wins. Services without a date count least.
    const auto undated = std::ranges::find_if(services, [](const HistoryService &s) { return !s.date; });
    // Holds pointers into services, so that vector must not be sorted, grown or moved until the
    // naming loop is done.
    std::vector<const HistoryService *> oldestFirst;
    for (auto it = undated; it != services.end(); ++it)
        oldestFirst.push_back(&*it);
    for (auto it = services.begin(); it != undated; ++it)
        oldestFirst.push_back(&*it);
    // Each box is counted on its own, so the name may join a year from one service with a model
    // from another.
    for (const auto &[target, field] :
         {std::pair{&bike.year, &ServiceRecord::year}, std::pair{&bike.make, &ServiceRecord::make},
          std::pair{&bike.model, &ServiceRecord::model}, std::pair{&bike.vin, &ServiceRecord::vin},
          std::pair{&bike.licencePlate, &ServiceRecord::licencePlate}}) {
        std::map<std::string, std::size_t, std::less<>> uses;
        std::size_t most = 0;
        for (const HistoryService *service : oldestFirst) {
            const std::string_view text = ascii::trimmed(service->record.*field);
            if (text.empty())
                continue;
            const std::size_t count = ++uses[std::string(text)];
            // Reaching the highest count again also takes the name, which lets the later service
            // win a tie. Honda, HONDA, Honda, HONDA, oldest first, count 1, 1, 2, 2 and end as
            // HONDA; spellings that differ in case are counted apart.
            if (count >= most) {
                most = count;
                *target = text;
            }
        }
    }
    // Must run before the move on the next line empties the vector.
    bike.summary = summarize(services);
    bike.services = std::move(services);
    return bike;
}

} // namespace

std::string MotorcycleHistory::name() const
{
    std::string result;
    for (const std::string *part : {&year, &make, &model}) {
        if (part->empty())
            continue;
        if (!result.empty())
            result += ' ';
        result += *part;
    }
    if (result.empty() && !vin.empty())
        return "VIN " + vin;
    if (result.empty())
        return "Motorcycle not named";
    return result;
}

std::string motorcycleKey(std::string_view vin, std::string_view year, std::string_view make, std::string_view model)
{
    // The prefixes keep a VIN from matching a year, make and model, and the line breaks keep
    // neighbouring parts from running together. A blank VIN counts as none. Records with all four
    // boxes blank share one key and so form a single motorcycle.
    if (std::string folded = ascii::folded(vin); !folded.empty())
        return "vin\n" + folded;
    return "ymm\n" + ascii::folded(year) + "\n" + ascii::folded(make) + "\n" + ascii::folded(model);
}

std::string motorcycleKey(const ServiceRecord &record)
{
    return motorcycleKey(record.vin, record.year, record.make, record.model);
}

ServiceHistory buildServiceHistory(std::vector<NamedService> services, std::vector<UnreadServiceFile> unread)
{
    std::map<std::string, std::vector<HistoryService>> groups;
    for (NamedService &named : services) {
        HistoryService service{std::move(named.fileName), std::move(named.record), {}, {}};
        // Read from service.record, since named.record has just been moved from.
        service.date = readServiceDate(service.record.date);
        service.odometer = readOdometer(service.record.odometer);
        groups[motorcycleKey(service.record)].push_back(std::move(service));
    }
    struct Named {
        std::string name;
        // Points at the key inside groups. A map's keys stay where they are, so this holds as long
        // as groups lives.
        const std::string *key;
        MotorcycleHistory bike;
    };
    std::vector<Named> named;
    for (auto &[key, group] : groups) {
        MotorcycleHistory bike = motorcycleFrom(std::move(group));
        // The braces are evaluated from left to right, so the name is taken before the motorcycle
        // is moved.
        named.push_back({ascii::folded(bike.name()), &key, std::move(bike)});
    }
    // By name, equal names by key: the order never depends on how the folder lists its files.
    std::ranges::sort(
        named, [](const Named &a, const Named &b) { return std::tie(a.name, *a.key) < std::tie(b.name, *b.key); });
    ServiceHistory history;
    for (Named &n : named)
        history.motorcycles.push_back(std::move(n.bike));
    std::ranges::sort(unread, {}, &UnreadServiceFile::fileName);
    history.unread = std::move(unread);
    return history;
}

std::optional<ServiceHistory> historyForVin(const ServiceHistory &history, std::string_view vin)
{
    const std::string wanted = ascii::folded(vin);
    // Without this a blank VIN would match the first motorcycle that has none.
    if (wanted.empty())
        return std::nullopt;
    for (std::size_t i = 0; i < history.motorcycles.size(); ++i)
        if (ascii::folded(history.motorcycles[i].vin) == wanted)
            return historyOf(history, i);
    return std::nullopt;
}

ServiceHistory historyOf(const ServiceHistory &history, std::size_t motorcycle)
{
    ServiceHistory one;
    // An index past the end throws std::out_of_range here.
    one.motorcycles.push_back(history.motorcycles.at(motorcycle));
    one.unread = history.unread;
    return one;
}

} // namespace moltrax
