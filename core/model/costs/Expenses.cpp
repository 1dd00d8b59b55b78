/*
 * Turns rows of the expenses file into Expense records and back, keeps them in date order, and
 * works out when repeating ones fall due again. Reading passes each row through expenseFrom, which
 * ends in expenseFault; a row refused there is collected as unread beside the good ones. Adding,
 * replacing and deleting all go through changeExpenses, which reads, changes and writes the file
 * under one lock. The ordering in before is shared by sorting, insertion and the renewals, so a
 * list must already be in that order when an expense is inserted.
 */
#include "core/model/costs/Expenses.h"

#include "core/model/common/BoxNumber.h"
#include "core/model/service/ServiceDate.h"
#include "core/model/service/ServiceOdometer.h"
#include "core/records/FileLock.h"
#include "core/records/PrintableText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <unordered_set>

namespace moltrax {

namespace {

// These values index both the row arrays and columnNames, so the two lists must keep the same
// order; ColumnCount stays last because it sizes the arrays.
enum Column {
    Id,
    Vin,
    Year,
    Make,
    Model,
    Date,
    Category,
    Description,
    Amount,
    Currency,
    Odometer,
    DistanceUnitColumn,
    RepeatMonths,
    ColumnCount
};
constexpr std::array<std::string_view, ColumnCount> columnNames = {
    "id",          "vin",    "year",     "make",     "model",         "date",         "category",
    "description", "amount", "currency", "odometer", "distance_unit", "repeat_months"};

// Date first, then id, so that two expenses of one day still have a fixed order.
bool before(const Expense &a, const Expense &b)
{
    return a.date != b.date ? a.date < b.date : a.id < b.id;
}

std::string inQuotes(std::string_view text)
{
    return "\"" + printableName(text) + "\"";
}

// Stops at the first cell that is wrong and gives the reason in words, quoting the cell where that
// helps. Empty odometer and repeat cells are allowed and leave the defaults: no reading, and an
// expense that comes once.
std::expected<Expense, std::string> expenseFrom(const std::array<std::string, ColumnCount> &row)
{
    Expense e;
    const auto id = wholeNumber<std::uint64_t>(row[Id]);
    if (!id || *id == 0)
        return std::unexpected("The id " + inQuotes(row[Id]) + " is not a whole number above 0.");
    e.id = *id;
    e.bike = {row[Vin], row[Year], row[Make], row[Model]};
    if (namesNoMotorcycle(row[Vin], row[Year], row[Make], row[Model]))
        return std::unexpected(std::string("The row names no motorcycle."));
    const auto date = readIsoDate(row[Date]);
    if (!date)
        return std::unexpected("The date " + inQuotes(row[Date]) + " is not a date written YYYY-MM-DD.");
    e.date = *date;
    e.category = row[Category];
    e.description = row[Description];
    // The currency is checked before the amount, because readAmount takes the number of decimals
    // from it: "12.50" is good in USD and refused in JPY.
    if (!isCurrencyCode(row[Currency]))
        return std::unexpected("The currency " + inQuotes(row[Currency]) + " is not a currency code.");
    const auto amount = readAmount(row[Amount], row[Currency]);
    if (!amount)
        return std::unexpected(amount.error());
    e.amount = {*amount, row[Currency]};
    if (!row[Odometer].empty()) {
        double odometer = 0;
        const auto [end, error] =
            std::from_chars(row[Odometer].data(), row[Odometer].data() + row[Odometer].size(), odometer);
        // The number must fill the whole cell: "120km" parses as 120 but stops before the end, so
        // it is refused.
        if (error != std::errc() || end != row[Odometer].data() + row[Odometer].size())
            return std::unexpected("The odometer " + inQuotes(row[Odometer]) + " is not a number.");
        e.odometer = odometer;
        // The unit is looked at only beside a reading; without an odometer the cell is ignored,
        // whatever it holds.
        const auto unit = distanceUnitFromSymbol(row[DistanceUnitColumn]);
        if (!unit)
            return std::unexpected("The distance unit " + inQuotes(row[DistanceUnitColumn]) + " is not mi or km.");
        e.distanceUnit = *unit;
    }
    if (!row[RepeatMonths].empty()) {
        const auto months = wholeNumber<int>(row[RepeatMonths]);
        if (!months)
            return std::unexpected("The repeat " + inQuotes(row[RepeatMonths]) + " is not a number of months.");
        e.repeatMonths = *months;
    }
    // The cells are well formed by now; this applies the limits on their values. It also catches
    // an odometer of "nan" or "inf", which from_chars accepts as a number.
    if (const auto fault = expenseFault(e))
        return std::unexpected(*fault);
    return e;
}

// The inverse of expenseFrom, with the cells in the order of Column. A missing odometer empties
// its unit cell too, and a repeat of 0 is written as an empty cell, which reads back as 0. The
// odometer is written with "." because from_chars reads no other decimal mark.
std::vector<std::string> rowOf(const Expense &e)
{
    return {std::to_string(e.id),
            e.bike.vin,
            e.bike.year,
            e.bike.make,
            e.bike.model,
            isoDate(e.date),
            e.category,
            e.description,
            amountText(e.amount.minor, e.amount.currency),
            e.amount.currency,
            e.odometer ? formatBoxNumber(*e.odometer, ".") : std::string(),
            e.odometer ? std::string(unitSymbol(e.distanceUnit)) : std::string(),
            e.repeatMonths ? std::to_string(e.repeatMonths) : std::string()};
}

// The month's last day where `date` plus `months` lands on a day the month has not.
std::chrono::year_month_day addMonths(std::chrono::year_month_day date, int months)
{
    // Adding to a year_month carries into the year and leaves the day out of it: November 2023
    // plus 3 months is February 2024.
    const std::chrono::year_month shifted =
        std::chrono::year_month(date.year(), date.month()) + std::chrono::months(months);
    const std::chrono::year_month_day_last last(shifted.year(), std::chrono::month_day_last(shifted.month()));
    // The day is cut down to the month's last: 31 January 2024 plus 1 month gives 29 February,
    // while 15 January gives 15 February.
    return {shifted.year(), shifted.month(), std::min(date.day(), last.day())};
}

} // namespace

// For a category not in the table the result is a view of the caller's own text, so it must not
// outlive that text.
std::string_view categoryName(std::string_view category)
{
    const auto it = std::ranges::find(expenseCategories, category, &ExpenseCategory::symbol);
    return it == expenseCategories.end() ? category : it->name;
}

// The pointer goes into the vector, so adding or removing an expense can leave it dangling.
Expense *ExpenseList::find(std::uint64_t id)
{
    const auto it = std::ranges::find(expenses, id, &Expense::id);
    return it == expenses.end() ? nullptr : &*it;
}

std::uint64_t ExpenseList::highestId() const
{
    std::uint64_t highest = 0;
    for (const Expense &e : expenses)
        highest = std::max(highest, e.id);
    // An unread row's id is taken too, so that mending the row by hand never makes two expenses one.
    for (const UnreadCostRow &row : unread)
        if (!row.fields.empty())
            highest = std::max(highest, wholeNumber<std::uint64_t>(row.fields.front()).value_or(0));
    return highest;
}

std::uint64_t ExpenseList::add(Expense expense)
{
    // The id is set before the place is searched, as before compares ids on equal dates; being the
    // highest, it puts the expense last among those of its day. Any id the caller filled in is
    // overwritten, and an empty list starts at 1.
    expense.id = highestId() + 1;
    const auto at = std::ranges::upper_bound(expenses, expense, before);
    expenses.insert(at, expense);
    return expense.id;
}

bool ExpenseList::remove(std::uint64_t id)
{
    return std::erase_if(expenses, [id](const Expense &e) { return e.id == id; }) > 0;
}

std::optional<std::string> expenseFault(const Expense &e)
{
    if (e.amount.minor <= 0)
        return "An expense costs more than " + amountText(0, e.amount.currency) + ".";
    // True for an empty category as well as for one of spaces and tabs alone.
    if (e.category.find_first_not_of(" \t") == std::string::npos)
        return std::string("An expense needs a category.");
    // The isfinite test is needed because a NaN would pass both comparisons that follow it.
    if (e.odometer && (!std::isfinite(*e.odometer) || *e.odometer < 0 || *e.odometer >= odometerLimit))
        return "The odometer " + formatBoxNumber(*e.odometer, ".") + " is beyond any motorcycle's.";
    if (e.repeatMonths < 0 || e.repeatMonths > repeatMonthsLimit)
        return "An expense repeats every 1 to " + std::to_string(repeatMonthsLimit) + " months, not every " +
               std::to_string(e.repeatMonths) + ".";
    return std::nullopt;
}

std::vector<ExpenseRenewal> expenseRenewals(std::span<const Expense> expenses)
{
    // The latest of each bike and category decides: a renewal paid is recorded as a new expense.
    std::map<std::pair<std::string, std::string>, const Expense *> latest;
    for (const Expense &e : expenses) {
        // A new key starts as a null pointer, which the next test takes as nothing kept yet. The
        // map points into the caller's span and copies no expense.
        const Expense *&kept = latest[{e.bike.key(), e.category}];
        if (!kept || before(*kept, e))
            kept = &e;
    }
    std::vector<ExpenseRenewal> renewals;
    // A latest expense with a repeat of 0 ends the series, even if older ones repeat. With
    // insurance of 1 March 2023 and 1 March 2024, both repeating every 12 months, only the second
    // counts and the renewal is due on 1 March 2025.
    for (const auto &[key, e] : latest)
        if (e->repeatMonths > 0)
            renewals.push_back({e->bike, e->category, std::string(categoryName(e->category)) + " renewal",
                                addMonths(e->date, e->repeatMonths), e->id});
    std::ranges::sort(renewals, [](const ExpenseRenewal &a, const ExpenseRenewal &b) {
        return a.due != b.due ? a.due < b.due : a.lastExpense < b.lastExpense;
    });
    return renewals;
}

std::expected<ExpenseList, FileError> readExpenses(const std::filesystem::path &name)
{
    ExpenseList list;
    // Two rows with one id (a file mended by hand): the later is unread, so a receipt never belongs to both.
    std::unordered_set<std::uint64_t> ids;
    // An id is claimed only by a row that was read in full, so a faulty row does not block a later
    // good one with the same id.
    const auto read = [&ids](const std::array<std::string, ColumnCount> &row) -> std::expected<Expense, std::string> {
        auto expense = expenseFrom(row);
        if (expense && !ids.insert(expense->id).second)
            return std::unexpected("Another expense has the id " + std::to_string(expense->id) + ".");
        return expense;
    };
    if (const auto file = readCostFile(name, "an expenses file", columnNames, read, list.expenses, list.unread); !file)
        return std::unexpected(file.error());
    // The rows may stand in any order in the file; add and replaceExpense search by halves and
    // need them sorted.
    std::ranges::stable_sort(list.expenses, before);
    return list;
}

std::string expensesCsv(const ExpenseList &list)
{
    return costFileCsv(columnNames, list.expenses, list.unread, rowOf);
}

std::expected<void, FileError> writeExpenses(const std::filesystem::path &name, const ExpenseList &list)
{
    return replaceOwnFile(name, expensesCsv(list));
}

namespace {

// Reads the file under its lock, makes the change and writes it back when the change says so; the change's answer.
template <class Answer, class Change>
std::expected<Answer, FileError> changeExpenses(const std::filesystem::path &name, Change change)
{
    // From the read to the rename: a second writer waits, and never writes over this one's change.
    const auto lock = FileLock::acquire(name);
    if (!lock)
        return std::unexpected(lock.error());
    auto list = readExpenses(name);
    if (!list)
        return std::unexpected(list.error());
    const std::optional<Answer> answer = change(*list);
    if (!answer)
        return Answer{};
    if (const auto written = writeExpenses(name, *list); !written)
        return std::unexpected(written.error());
    return *answer;
}

} // namespace

std::expected<std::uint64_t, FileError> addExpense(const std::filesystem::path &name, const Expense &expense)
{
    return changeExpenses<std::uint64_t>(name, [&](ExpenseList &list) { return std::optional(list.add(expense)); });
}

std::expected<bool, FileError> replaceExpense(const std::filesystem::path &name, const Expense &expense)
{
    return changeExpenses<bool>(name, [&](ExpenseList &list) -> std::optional<bool> {
        if (!list.find(expense.id))
            return std::nullopt;
        // Taken out and inserted anew rather than overwritten in place, since a changed date may
        // move the expense to another position.
        list.remove(expense.id);
        list.expenses.insert(std::ranges::upper_bound(list.expenses, expense, before), expense);
        return true;
    });
}

std::expected<bool, FileError> deleteExpense(const std::filesystem::path &name, std::uint64_t id)
{
    // With no such id among the readable expenses the answer is nullopt, so the file is not
    // rewritten and the result is false.
    return changeExpenses<bool>(
        name, [&](ExpenseList &list) { return list.remove(id) ? std::optional(true) : std::nullopt; });
}

} // namespace moltrax
