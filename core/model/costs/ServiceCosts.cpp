/*
 * Keeps the cost lines of services in one CSV file, each line tied to a service by its file name.
 * Reading turns each row into a typed line through lineFrom, and writing reverses that with the
 * same columns. A save replaces all lines of one service at once, with lock, read, edit and write
 * in that order, and leaves the other services' lines in place.
 */
#include "core/model/costs/ServiceCosts.h"

#include "core/records/FileLock.h"
#include "core/records/PrintableText.h"

#include <algorithm>

namespace moltrax {

namespace {

// The values index columnNames and the parsed row, and serviceCostsCsv lists its fields in this
// order, so the three must change together.
enum Column { File, Kind, Description, Amount, Currency, ColumnCount };
constexpr std::array<std::string_view, ColumnCount> columnNames = {"service_file", "kind", "description", "amount",
                                                                   "currency"};

struct KindRow {
    ServiceCostKind kind;
    std::string_view symbol;
    std::string_view name;
};
// The one table behind all three lookups below. Each kind needs a row here, because kindSymbol and
// kindName use the found row without testing for a miss.
constexpr std::array<KindRow, 4> kinds = {{{ServiceCostKind::Parts, "parts", "Parts"},
                                           {ServiceCostKind::Labour, "labour", "Labour"},
                                           {ServiceCostKind::Tax, "tax", "Tax"},
                                           {ServiceCostKind::Other, "other", "Other"}}};

// Returns the first problem found as a sentence, or the finished line.
std::expected<ServiceCostLine, std::string> lineFrom(const std::array<std::string, ColumnCount> &row)
{
    if (row[File].empty())
        return std::unexpected("The row names no service file.");
    const auto kind = serviceCostKindFromSymbol(row[Kind]);
    if (!kind)
        return std::unexpected("The kind \"" + printableName(row[Kind]) + "\" is not parts, labour, tax or other.");
    // The currency comes before the amount because readAmount needs it to interpret the number.
    if (!isCurrencyCode(row[Currency]))
        return std::unexpected("The currency \"" + printableName(row[Currency]) + "\" is not a currency code.");
    const auto amount = readAmount(row[Amount], row[Currency]);
    if (!amount)
        return std::unexpected(amount.error());
    return ServiceCostLine{row[File], *kind, row[Description], {*amount, row[Currency]}};
}

} // namespace

std::string_view kindSymbol(ServiceCostKind kind)
{
    return std::ranges::find(kinds, kind, &KindRow::kind)->symbol;
}

std::string_view kindName(ServiceCostKind kind)
{
    return std::ranges::find(kinds, kind, &KindRow::kind)->name;
}

// The match is exact, so "Parts" is not found although "parts" is.
std::optional<ServiceCostKind> serviceCostKindFromSymbol(std::string_view symbol)
{
    const auto it = std::ranges::find(kinds, symbol, &KindRow::symbol);
    return it == kinds.end() ? std::nullopt : std::optional(it->kind);
}

std::vector<ServiceCostLine> ServiceCosts::linesOf(std::string_view serviceFile) const
{
    std::vector<ServiceCostLine> found;
    for (const ServiceCostLine &line : lines)
        if (line.serviceFile == serviceFile)
            found.push_back(line);
    return found;
}

// Puts the new lines where the service's first line stood, or at the end if it had none. An empty
// replacement simply removes the old ones.
void ServiceCosts::replaceLinesOf(std::string_view serviceFile, const std::vector<ServiceCostLine> &replacement)
{
    const auto first = std::ranges::find(lines, serviceFile, &ServiceCostLine::serviceFile);
    // Kept as a number because erasing invalidates iterators. It stays right, since every line
    // before it belongs to another service: in A, B, C, B it is 1, erasing B leaves A, C, and the
    // new B lines go between them.
    const auto at = first - lines.begin();
    std::erase_if(lines, [&](const ServiceCostLine &line) { return line.serviceFile == serviceFile; });
    std::vector<ServiceCostLine> added = replacement;
    // The lines take the service named in the call, whatever name they came with, so they cannot
    // end up under another one.
    for (ServiceCostLine &line : added)
        line.serviceFile = std::string(serviceFile);
    lines.insert(lines.begin() + std::min<std::ptrdiff_t>(at, static_cast<std::ptrdiff_t>(lines.size())), added.begin(),
                 added.end());
}

// Amounts in different currencies are never added together; the totals stand in the order the
// currencies first appear. In minor units, 1000 EUR, 500 USD and 250 EUR give 1250 EUR and 500
// USD, and no lines give no totals.
std::vector<Money> totalsByCurrency(const std::vector<ServiceCostLine> &lines)
{
    std::vector<Money> totals;
    for (const ServiceCostLine &line : lines) {
        auto it = std::ranges::find(totals, line.amount.currency, &Money::currency);
        // push_back may move the vector's contents, so the iterator is taken afresh before the
        // amount is added.
        if (it == totals.end())
            totals.push_back({0, line.amount.currency}), it = totals.end() - 1;
        it->minor += line.amount.minor;
    }
    return totals;
}

std::expected<ServiceCosts, FileError> readServiceCosts(const std::filesystem::path &name)
{
    ServiceCosts costs;
    if (const auto read =
            readCostFile(name, "a file of service costs", columnNames, lineFrom, costs.lines, costs.unread);
        !read)
        return std::unexpected(read.error());
    return costs;
}

// Unread rows are passed along with the lines, so they are not dropped when the file is saved.
std::string serviceCostsCsv(const ServiceCosts &costs)
{
    return costFileCsv(columnNames, costs.lines, costs.unread, [](const ServiceCostLine &line) {
        return std::vector<std::string>{line.serviceFile, std::string(kindSymbol(line.kind)), line.description,
                                        amountText(line.amount.minor, line.amount.currency), line.amount.currency};
    });
}

// Replaces the whole file and takes no lock itself; saveServiceCostLines holds the lock around
// both its read and this write.
std::expected<void, FileError> writeServiceCosts(const std::filesystem::path &name, const ServiceCosts &costs)
{
    return replaceOwnFile(name, serviceCostsCsv(costs));
}

// `lines` is the complete new set for the service, not an addition to it, and an empty one clears
// its costs.
std::expected<void, FileError> saveServiceCostLines(const std::filesystem::path &name, std::string_view serviceFile,
                                                    const std::vector<ServiceCostLine> &lines)
{
    // From the read to the rename: a second writer waits, and never writes over this one's change.
    const auto lock = FileLock::acquire(name);
    if (!lock)
        return std::unexpected(lock.error());
    // If the file cannot be read the save ends here, so its contents are not overwritten by a
    // table that lacks them.
    auto costs = readServiceCosts(name);
    if (!costs)
        return std::unexpected(costs.error());
    // Nothing to take away from a file that has none: a service without costs leaves no file behind.
    if (lines.empty() && costs->linesOf(serviceFile).empty())
        return {};
    costs->replaceLinesOf(serviceFile, lines);
    return writeServiceCosts(name, *costs);
}

} // namespace moltrax
