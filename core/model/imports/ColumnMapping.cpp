#include "core/model/imports/ColumnMapping.h"

#include <algorithm>

namespace moltrax {

std::string_view mappedColumnName(MappedColumn column)
{
    switch (column) {
    case MappedColumn::Ignored:
        return "Ignored";
    case MappedColumn::Date:
        return "Date";
    case MappedColumn::Odometer:
        return "Odometer";
    case MappedColumn::Quantity:
        return "Quantity";
    case MappedColumn::TotalCost:
        return "Total cost";
    case MappedColumn::UnitPrice:
        return "Price per unit";
    case MappedColumn::Full:
        return "Full tank";
    case MappedColumn::Partial:
        return "Partial fill-up";
    case MappedColumn::Missed:
        return "Missed fill-up before";
    case MappedColumn::Station:
        return "Station";
    case MappedColumn::Notes:
        return "Notes";
    case MappedColumn::Vehicle:
        return "Vehicle";
    case MappedColumn::Description:
        return "Description";
    case MappedColumn::Category:
        return "Category";
    }
    return "Ignored";
}

ColumnMapping suggestedMapping(std::string_view)
{
    return {};
}

std::optional<std::string> mappingProblem(const ColumnMapping &)
{
    return std::nullopt;
}

std::optional<ColumnMapping> ImportMappings::find(std::span<const std::string> header) const
{
    for (const ColumnMapping &mapping : mappings)
        if (std::ranges::equal(mapping.header, header))
            return mapping;
    return std::nullopt;
}

void ImportMappings::remember(const ColumnMapping &mapping)
{
    mappings.push_back(mapping);
}

std::expected<ImportMappings, FileError> readImportMappings(const std::filesystem::path &)
{
    return ImportMappings{};
}

std::expected<void, FileError> writeImportMappings(const std::filesystem::path &, const ImportMappings &)
{
    return {};
}

std::expected<void, FileError> rememberImportMapping(const std::filesystem::path &, const ColumnMapping &)
{
    return {};
}

} // namespace moltrax
