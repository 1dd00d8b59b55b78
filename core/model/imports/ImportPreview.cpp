#include "core/model/imports/ImportPreview.h"

namespace moltrax {

std::vector<VehicleChoice> suggestedChoices(const ImportedFile &file, std::span<const FuelBike>,
                                            const std::optional<FuelBike> &only)
{
    std::vector<VehicleChoice> choices;
    for (const ImportedVehicle &vehicle : file.vehicles)
        choices.push_back({vehicle.name, file.vehicles.size() == 1 ? only : std::nullopt});
    return choices;
}

std::size_t ImportPreview::toAdd() const
{
    std::size_t count = 0;
    for (const VehiclePreview &vehicle : vehicles)
        count += vehicle.fillUps.size() + vehicle.services.size() + vehicle.expenses.size();
    return count;
}

std::expected<ImportPreview, FileError> previewImport(const ImportedFile &file, std::span<const VehicleChoice> choices,
                                                      const ImportTarget &target)
{
    ImportPreview preview;
    preview.file = file;
    preview.choices.assign(choices.begin(), choices.end());
    preview.source = target.source;
    return preview;
}

std::string previewText(const ImportPreview &)
{
    return {};
}

} // namespace moltrax
