/*
 * Turns the motorcycles' maintenance plans into CSV text and back, and changes the file that holds
 * them. Reading matches the header to our columns and hands each row to readRow, which makes it an
 * item, a done mark or a reason for refusal; refused rows are carried along as text and written
 * out again after the rest. Motorcycles are matched by key and items by folded name. A change to
 * the stored file goes through changeMaintenancePlan, which takes the lock before it reads.
 */
#include "core/model/plan/MaintenancePlan.h"

#include "core/model/common/AsciiText.h"
#include "core/model/service/ServiceDate.h"
#include "core/model/service/ServiceOdometer.h"
#include "core/model/service/ServiceSchedule.h"
#include "core/records/Csv.h"
#include "core/records/FileLock.h"
#include "core/records/OwnFile.h"
#include "core/records/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <system_error>

namespace moltrax {

namespace {

// The values index both columnNames and Fields, and maintenancePlanCsv writes its rows by hand in
// this order, so a new column has to be added in all of these places. Count stays last, since it
// sizes the arrays.
enum Column {
    Vin,
    Year,
    Make,
    Model,
    Item,
    Kind,
    On,
    EveryMiles,
    EveryMonths,
    Action,
    DoneDate,
    DoneMiles,
    DoneReading,
    Count
};

constexpr std::array<std::string_view, Count> columnNames{
    "vin",         "year",         "make",   "model",     "item",       "kind",        "on",
    "every_miles", "every_months", "action", "done_date", "done_miles", "done_reading"};
// Files written before done_reading was added lack it: every mark of theirs is a reading, as it was then.
constexpr std::size_t requiredColumns = DoneReading;

using Fields = std::array<std::string, Count>;

bool sameName(std::string_view a, std::string_view b)
{
    return ascii::folded(a) == ascii::folded(b);
}

// Miles as people and spreadsheets write them ("12,000", "12000.0"), rounded to whole miles.
std::optional<long> wholeMiles(std::string_view text)
{
    const auto miles = readOdometer(text);
    if (!miles)
        return std::nullopt;
    return std::lround(*miles);
}

// Takes digits alone, so "12.0" gives nullopt, while "012" gives 12. Four digits at most keep the
// sum far from overflowing an int; whether the number is a sensible interval is left to the
// caller.
std::optional<int> wholeMonths(std::string_view text)
{
    text = ascii::trimmed(text);
    if (text.empty() || text.size() > 4 || !std::ranges::all_of(text, ascii::isDigit))
        return std::nullopt;
    int months = 0;
    for (const char c : text)
        months = months * 10 + (c - '0');
    return months;
}

std::string milesText(std::optional<long> miles)
{
    return miles ? std::to_string(*miles) : std::string();
}

// The row's meaning, or why it has none.
struct ReadRow {
    // Neither item nor done is set when error has text, else exactly one of them is;
    // parseMaintenancePlan tests error first and then takes done as given when item is empty.
    std::optional<PlanItem> item;
    std::optional<DoneMark> done;
    std::string error;
};

// Returns at the first field that fails, so a row carries one reason even when several fields are
// wrong. Fields the row's kind does not use are not looked at: an item row with text in done_date
// is still read, and the next save leaves that field empty.
ReadRow readRow(const Fields &f, std::chrono::year_month_day today)
{
    const std::string name(ascii::trimmed(f[Item]));
    if (name.empty())
        return {{}, {}, "no item name"};
    const std::string kind = ascii::folded(f[Kind]);
    if (kind == "item") {
        PlanItem item{name, true, {}, {}, f[Action]};
        const std::string on = ascii::folded(f[On]);
        // An empty field counts as yes, so only "no" switches the item off; any other word refuses
        // the row.
        if (on == "no")
            item.on = false;
        else if (!on.empty() && on != "yes")
            return {{}, {}, "on is neither yes nor no: " + f[On]};
        // Blank means no interval and is sorted out first, so a nullopt from wholeMiles can only
        // mean text that is no number, which refuses the row. The range is checked after rounding.
        if (!ascii::trimmed(f[EveryMiles]).empty()) {
            item.everyMiles = wholeMiles(f[EveryMiles]);
            if (!item.everyMiles || *item.everyMiles < 1 || *item.everyMiles > maxIntervalMiles)
                return {{}, {}, "every_miles is not a number of miles from 1 to 1000000: " + f[EveryMiles]};
        }
        if (!ascii::trimmed(f[EveryMonths]).empty()) {
            item.everyMonths = wholeMonths(f[EveryMonths]);
            if (!item.everyMonths || *item.everyMonths < 1 || *item.everyMonths > maxIntervalMonths)
                return {{}, {}, "every_months is not a number of months from 1 to 1200: " + f[EveryMonths]};
        }
        return {std::move(item), {}, {}};
    }
    if (kind == "done") {
        const auto date = readServiceDate(f[DoneDate]);
        if (!date)
            return {{}, {}, "done_date is not a date: " + f[DoneDate]};
        if (*date > today)
            return {{}, {}, "done_date is after today: " + f[DoneDate]};
        const auto miles = wholeMiles(f[DoneMiles]);
        if (!miles)
            return {{}, {}, "done_miles is not an odometer reading: " + f[DoneMiles]};
        const std::string reading = ascii::folded(f[DoneReading]);
        if (!reading.empty() && reading != "yes" && reading != "no")
            return {{}, {}, "done_reading is neither yes nor no: " + f[DoneReading]};
        return {{}, DoneMark{name, *date, *miles, reading != "no"}, {}};
    }
    return {{}, {}, "kind is neither item nor done: " + f[Kind]};
}

} // namespace

std::optional<std::size_t> scheduleItemNumber(std::string_view name)
{
    // Folded once: a plan of many items of one's own asks this of every one of them.
    static const std::map<std::string, std::size_t, std::less<>> numbers = [] {
        std::map<std::string, std::size_t, std::less<>> byName;
        const auto &items = ServiceSchedule::items();
        for (std::size_t i = 0; i < items.size(); ++i)
            byName.try_emplace(ascii::folded(items[i]), i + 1);
        return byName;
    }();
    const auto found = numbers.find(ascii::folded(name));
    return found == numbers.end() ? std::nullopt : std::optional(found->second);
}

bool isScheduleItem(std::string_view name)
{
    return scheduleItemNumber(name).has_value();
}

std::string MotorcyclePlan::key() const
{
    return motorcycleKey(vin, year, make, model);
}

const PlanItem *MotorcyclePlan::item(std::string_view name) const
{
    const std::string wanted = ascii::folded(name);
    const auto found = std::ranges::find_if(items, [&](const PlanItem &i) { return ascii::folded(i.name) == wanted; });
    return found == items.end() ? nullptr : &*found;
}

// The new item takes over the old one's place but brings its own spelling and settings, so the
// caller passes a complete item: an interval left empty in `changed` is empty afterwards.
void MotorcyclePlan::setItem(PlanItem changed)
{
    const auto found = std::ranges::find_if(items, [&](const PlanItem &i) { return sameName(i.name, changed.name); });
    if (found == items.end())
        items.push_back(std::move(changed));
    else
        *found = std::move(changed);
}

bool MotorcyclePlan::removeItem(std::string_view name)
{
    return std::erase_if(items, [&](const PlanItem &i) { return sameName(i.name, name); }) > 0;
}

void MotorcyclePlan::markDone(DoneMark mark)
{
    done.push_back(std::move(mark));
}

namespace {

// The plan of the motorcycle with the same key as the services of `bike`, in a plan that may or may not be const.
template <class Plans> auto findPlan(Plans &motorcycles, const MotorcycleHistory &bike) -> decltype(&motorcycles[0])
{
    const std::string key = MotorcyclePlan{bike.vin, bike.year, bike.make, bike.model, {}, {}}.key();
    const auto found = std::ranges::find_if(motorcycles, [&](const MotorcyclePlan &p) { return p.key() == key; });
    return found == motorcycles.end() ? nullptr : &*found;
}

} // namespace

const MotorcyclePlan *MaintenancePlan::find(const MotorcycleHistory &bike) const
{
    return findPlan(motorcycles, bike);
}

// The reference points into the motorcycles vector, so a later call that adds a plan can leave it
// dangling; finish with it before asking for another motorcycle.
MotorcyclePlan &MaintenancePlan::of(const MotorcycleHistory &bike)
{
    MotorcyclePlan *plan = findPlan(motorcycles, bike);
    if (!plan)
        plan = &motorcycles.emplace_back();
    plan->vin = bike.vin;
    plan->year = bike.year;
    plan->make = bike.make;
    plan->model = bike.model;
    return *plan;
}

std::string maintenancePlanCsv(const MaintenancePlan &plan)
{
    std::string out;
    appendCsvRow(out, std::vector<std::string>(columnNames.begin(), columnNames.end()));
    // A motorcycle with neither items nor marks writes no row, so a plan that `of` added and
    // nothing filled is gone at the next reading.
    for (const MotorcyclePlan &bike : plan.motorcycles) {
        for (const PlanItem &item : bike.items) {
            appendCsvRow(out, {bike.vin, bike.year, bike.make, bike.model, item.name, "item", item.on ? "yes" : "no",
                               milesText(item.everyMiles),
                               item.everyMonths ? std::to_string(*item.everyMonths) : std::string(), item.action, "",
                               "", ""});
        }
        for (const DoneMark &mark : bike.done) {
            appendCsvRow(out, {bike.vin, bike.year, bike.make, bike.model, mark.item, "done", "", "", "", "",
                               isoDate(mark.date), std::to_string(mark.miles), mark.reading ? "yes" : "no"});
        }
    }
    // The text is CSV already; passing it through appendCsvRow again would quote the whole row as
    // a single field.
    for (const UnreadPlanRow &row : plan.unread)
        out.append(row.text).append("\r\n");
    return out;
}

std::expected<MaintenancePlan, std::string> parseMaintenancePlan(std::string_view text,
                                                                 std::chrono::year_month_day today)
{
    CsvScanner scanner(text);
    const auto quoteLeftOpen = [&] { return std::unexpected(csvErrorText(*scanner.error())); };
    MaintenancePlan plan;
    if (!scanner.next()) {
        if (scanner.error())
            return quoteLeftOpen();
        return plan;
    }
    // Where each of our columns stands in this file; a spreadsheet may have moved them.
    std::array<std::optional<std::size_t>, Count> at;
    const auto header = scanner.fields();
    // The first column of a name wins when the header has it twice, and headers we do not know are
    // passed over. With "item,vin" at the start, at[Item] is 0 and at[Vin] is 1.
    for (std::size_t i = 0; i < header.size(); ++i)
        for (std::size_t c = 0; c < Count; ++c)
            if (!at[c] && ascii::folded(header[i]) == columnNames[c])
                at[c] = i;
    for (std::size_t c = 0; c < requiredColumns; ++c)
        if (!at[c]) {
            // Built before skipToCsvError moves the scanner on, while line() still gives the
            // header's line. A quote left open further down is reported in place of the missing
            // column.
            const std::string reason = "line " + std::to_string(scanner.line()) +
                                       ": not a maintenance plan, no column " + std::string(columnNames[c]);
            const auto open = skipToCsvError(scanner);
            return std::unexpected(open ? csvErrorText(*open) : reason);
        }
    // True when the file has exactly our columns in our order. An older file without done_reading,
    // or one with an extra column, makes it false, and its refused rows are then put into our
    // order.
    bool ourOrder = header.size() == Count;
    for (std::size_t c = 0; c < Count; ++c)
        ourOrder = ourOrder && at[c] && *at[c] == c;

    // Holds indexes into plan.motorcycles, with itemsOf running parallel to it; indexes stay good
    // when the vectors grow, where pointers would not.
    std::map<std::string, std::size_t> byKey;
    // Each bike's items by folded name: a plan of many items of one's own must not look each one up in a list.
    std::vector<std::map<std::string, std::size_t>> itemsOf;
    Fields f;
    while (scanner.next()) {
        const auto fields = scanner.fields();
        if (std::ranges::all_of(fields, [](std::string_view field) { return field.empty(); }))
            continue; // a spreadsheet's empty row
        // A column the file lacks, or a row shorter than the header, gives an empty field. Every
        // slot is assigned for each row, so nothing of the row before stays in `f`.
        for (std::size_t c = 0; c < Count; ++c)
            f[c] = at[c] && *at[c] < fields.size() ? decodeText(fields[*at[c]]) : std::string();
        // Nothing in our columns: nothing a save could keep.
        if (!ourOrder && std::ranges::all_of(f, [](const std::string &field) { return field.empty(); }))
            continue;
        ReadRow read = readRow(f, today);
        if (!read.error.empty()) {
            // Kept as one line of text, the row as it stood when its columns are ours.
            std::vector<std::string> kept;
            // In our order the row keeps its own number of fields, so one with more than 13 loses
            // none; otherwise fields outside our columns are dropped.
            if (ourOrder)
                for (const std::string_view field : fields)
                    kept.push_back(decodeText(field));
            else
                kept.assign(f.begin(), f.end());
            std::string rowText;
            appendCsvRow(rowText, kept);
            rowText.resize(rowText.size() - 2); // the line end
            plan.unread.push_back({scanner.line(), std::move(rowText), std::move(read.error)});
            continue;
        }
        MotorcyclePlan named{f[Vin], f[Year], f[Make], f[Model], {}, {}};
        // The size is the index a new motorcycle will get. For a known key the map keeps the old
        // index, `named` is dropped and the first row's spelling stands.
        const auto [slot, added] = byKey.try_emplace(named.key(), plan.motorcycles.size());
        if (added) {
            plan.motorcycles.push_back(std::move(named));
            itemsOf.emplace_back();
        }
        MotorcyclePlan &bike = plan.motorcycles[slot->second];
        if (read.item) {
            // As setItem does: a later row of the same item replaces the earlier one in its place.
            const auto [item, first] =
                itemsOf[slot->second].try_emplace(ascii::folded(read.item->name), bike.items.size());
            if (first)
                bike.items.push_back(std::move(*read.item));
            else
                bike.items[item->second] = std::move(*read.item);
        } else {
            bike.markDone(std::move(*read.done));
        }
    }
    // The loop ends in the same way at the end of the text and at a quote left open, so the error
    // is looked at afterwards. The rows read so far are then given up, since saving a partial plan
    // would lose the rest.
    if (scanner.error())
        return quoteLeftOpen();
    return plan;
}

std::expected<MaintenancePlan, FileError> readMaintenancePlan(const std::filesystem::path &file,
                                                              std::chrono::year_month_day today)
{
    return readOwnFile<MaintenancePlan>(file, [&](std::string_view text) -> std::expected<MaintenancePlan, FileError> {
        auto plan = parseMaintenancePlan(text, today);
        if (!plan)
            return std::unexpected(FileError{file, plan.error()});
        return std::move(*plan);
    });
}

std::expected<void, FileError> writeMaintenancePlan(const std::filesystem::path &file, const MaintenancePlan &plan)
{
    return replaceOwnFile(file, maintenancePlanCsv(plan));
}

std::expected<MaintenancePlan, FileError> changeMaintenancePlan(const std::filesystem::path &file,
                                                                std::chrono::year_month_day today,
                                                                const std::function<void(MaintenancePlan &)> &change)
{
    const auto lock = FileLock::acquire(file);
    if (!lock)
        return std::unexpected(lock.error());
    // A file that cannot be read ends the call here, before `change` runs, so it is not replaced
    // by a plan that lacks its rows.
    auto plan = readMaintenancePlan(file, today);
    if (!plan)
        return std::unexpected(plan.error());
    change(*plan);
    if (auto written = writeMaintenancePlan(file, *plan); !written)
        return std::unexpected(written.error());
    return std::move(*plan);
}

} // namespace moltrax
