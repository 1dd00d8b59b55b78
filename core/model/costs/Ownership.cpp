/*
 * Keeps what each motorcycle was bought and sold for, one record to a row, read from and written
 * to a CSV file. A row passes through ownershipFrom, which checks each cell and then the record as
 * a whole with ownershipFault. Records are matched by the key of their bike. saveOwnership holds
 * the file's lock while it reads the table, sets one record and writes everything back.
 */
#include "core/model/costs/Ownership.h"

#include "core/model/service/ServiceDate.h"
#include "core/records/FileLock.h"
#include "core/records/PrintableText.h"

#include <algorithm>

namespace moltrax {

namespace {

// The order must match columnNames below, as the same values index the rows; ColumnCount stays
// last because it sizes both arrays.
enum Column { Vin, Year, Make, Model, BoughtOn, BoughtFor, SoldOn, SoldFor, Currency, ColumnCount };
constexpr std::array<std::string_view, ColumnCount> columnNames = {
    "vin", "year", "make", "model", "bought_on", "bought_for", "sold_on", "sold_for", "currency"};

// Everything but the bike and the currency may be empty: an empty date or price leaves its
// optional unset, meaning not known, and is no fault.
std::expected<Ownership, std::string> ownershipFrom(const std::array<std::string, ColumnCount> &row)
{
    Ownership o;
    o.bike = {row[Vin], row[Year], row[Make], row[Model]};
    if (namesNoMotorcycle(row[Vin], row[Year], row[Make], row[Model]))
        return std::unexpected(std::string("The row names no motorcycle."));
    if (!isCurrencyCode(row[Currency]))
        return std::unexpected("The currency \"" + printableName(row[Currency]) + "\" is not a currency code.");
    // Set before any price is read, because the price lambda takes the number of decimals from it.
    o.currency = row[Currency];
    // Fills the field given and returns the fault, so nullopt means the cell was good or empty.
    const auto day = [&](Column column,
                         std::optional<std::chrono::year_month_day> &into) -> std::optional<std::string> {
        if (row[column].empty())
            return std::nullopt;
        into = readIsoDate(row[column]);
        if (!into)
            return "The date \"" + printableName(row[column]) + "\" is not a date written YYYY-MM-DD.";
        return std::nullopt;
    };
    const auto price = [&](Column column, std::optional<std::int64_t> &into) -> std::optional<std::string> {
        if (row[column].empty())
            return std::nullopt;
        const auto amount = readAmount(row[column], o.currency);
        if (!amount)
            return amount.error();
        into = *amount;
        return std::nullopt;
    };
    // A braced list is evaluated from left to right, so the four fields are filled before
    // ownershipFault looks at them; moving it forward would check an empty record. All five run in
    // any case, and the first fault in this order is the one reported.
    for (const auto &fault : {day(BoughtOn, o.boughtOn), price(BoughtFor, o.boughtFor), day(SoldOn, o.soldOn),
                              price(SoldFor, o.soldFor), ownershipFault(o)})
        if (fault)
            return std::unexpected(*fault);
    return o;
}

// The inverse of ownershipFrom: an unset date or price becomes an empty cell, so that it reads
// back as unset and not as 0.
std::vector<std::string> rowOf(const Ownership &o)
{
    const auto day = [](const std::optional<std::chrono::year_month_day> &d) { return d ? isoDate(*d) : ""; };
    const auto price = [&](const std::optional<std::int64_t> &p) { return p ? amountText(*p, o.currency) : ""; };
    return {o.bike.vin,         o.bike.year,   o.bike.make,      o.bike.model, day(o.boughtOn),
            price(o.boughtFor), day(o.soldOn), price(o.soldFor), o.currency};
}

} // namespace

std::optional<std::string> ownershipFault(const Ownership &o)
{
    // A price of 0 is allowed, as for a motorcycle that was given away.
    if ((o.boughtFor && *o.boughtFor < 0) || (o.soldFor && *o.soldFor < 0))
        return std::string("A price is not below 0.");
    // Buying and selling on one day is allowed, and a sale without a known purchase date passes.
    if (o.boughtOn && o.soldOn && *o.soldOn < *o.boughtOn)
        return "The motorcycle was sold on " + isoDate(*o.soldOn) + ", before it was bought on " +
               isoDate(*o.boughtOn) + ".";
    // The reverse is no fault: a day of sale may stand without a price.
    if (o.soldFor && !o.soldOn)
        return std::string("A sale price needs the day of the sale.");
    return std::nullopt;
}

// The pointer goes into the table's vector, so a later set that adds a bike can leave it dangling.
const Ownership *OwnershipTable::find(const FuelBike &bike) const
{
    const std::string key = bike.key();
    const auto it = std::ranges::find_if(bikes, [&](const Ownership &o) { return o.bike.key() == key; });
    return it == bikes.end() ? nullptr : &*it;
}

// Replaces the whole record rather than merging it: a price left unset in the new one also clears
// the price held before. A bike not yet in the table goes at the end.
void OwnershipTable::set(const Ownership &ownership)
{
    const std::string key = ownership.bike.key();
    const auto it = std::ranges::find_if(bikes, [&](const Ownership &o) { return o.bike.key() == key; });
    if (it == bikes.end())
        bikes.push_back(ownership);
    else
        *it = ownership;
}

std::expected<OwnershipTable, FileError> readOwnership(const std::filesystem::path &name)
{
    OwnershipTable table;
    if (const auto read =
            readCostFile(name, "an ownership file", columnNames, ownershipFrom, table.bikes, table.unread);
        !read)
        return std::unexpected(read.error());
    return table;
}

std::string ownershipCsv(const OwnershipTable &table)
{
    // The unread rows are handed over with the records, so that saving one bike does not drop a
    // row that could not be read.
    return costFileCsv(columnNames, table.bikes, table.unread, rowOf);
}

std::expected<void, FileError> writeOwnership(const std::filesystem::path &name, const OwnershipTable &table)
{
    return replaceOwnFile(name, ownershipCsv(table));
}

std::expected<void, FileError> saveOwnership(const std::filesystem::path &name, const Ownership &ownership)
{
    // From the read to the rename: a second writer waits, and never writes over this one's change.
    const auto lock = FileLock::acquire(name);
    if (!lock)
        return std::unexpected(lock.error());
    auto table = readOwnership(name);
    // An unreadable file ends the save here, before anything is written over it.
    if (!table)
        return std::unexpected(table.error());
    table->set(ownership);
    return writeOwnership(name, *table);
}

} // namespace moltrax
