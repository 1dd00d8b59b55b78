/*
 * Turns the open service file, the open project and the motorcycle shown last, in that order, into
 * keys and looks each up in the window's list, moving on when one is blank or not listed.
 */
#include "ui/state/MotorcycleInHand.h"

#include "core/model/common/AsciiText.h"
#include "core/model/history/ServiceHistoryGrouping.h"
#include "core/model/projects/ProjectFile.h"
#include "ui/platform/Text.h"

#include <algorithm>

namespace moltrax {

namespace {

// With `byVin` false the listed bikes' keys are built without their VINs, so a project's key,
// which has none, can equal them.
std::optional<std::size_t> indexOf(const std::vector<ListedMotorcycle> &bikes, const std::string &key, bool byVin)
{
    if (key.empty())
        return std::nullopt;
    // The first match wins: of two listed bikes alike in year, make and model, a project gets the
    // earlier, whatever their VINs.
    const auto found = std::ranges::find_if(bikes, [&](const ListedMotorcycle &bike) {
        return motorcycleKey(byVin ? bike.vin : std::string(), bike.year, bike.make, bike.model) == key;
    });
    return found == bikes.end() ? std::nullopt : std::optional(std::size_t(found - bikes.begin()));
}

// A key only for a motorcycle the texts name at all.
std::string keyOf(const std::string &vin, const std::string &year, const std::string &make, const std::string &model)
{
    // Blanks alone count as empty, but one filled text, say just a year, is enough for a key.
    if (ascii::trimmed(vin).empty() && ascii::trimmed(year).empty() && ascii::trimmed(make).empty() &&
        ascii::trimmed(model).empty())
        return {};
    return motorcycleKey(vin, year, make, model);
}

} // namespace

std::optional<std::size_t> motorcycleInHand(const std::vector<ListedMotorcycle> &bikes, const OpenServiceFile &service,
                                            const OpenProject &project, const ShownMotorcycle &shown)
{
    if (!service.fileName.isEmpty())
        if (auto found = indexOf(
                bikes, keyOf(toStd(service.vin), toStd(service.year), toStd(service.make), toStd(service.model)), true))
            return found;
    // The project as its file holds it now: a project deleted since is none.
    if (!project.file.isEmpty() && project.file != OpenProject::noProjectText)
        if (auto read = readProjectFile(toPath(project.file), projectBaseFieldCount))
            if (auto found = indexOf(bikes, keyOf({}, read->record.year, read->record.make, read->record.model), false))
                return found;
    // This key is compared with VINs included; while it is still empty, the result is nullopt.
    return indexOf(bikes, shown.key, true);
}

} // namespace moltrax
