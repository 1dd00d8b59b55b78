/*
 * Gives the kinds of imported rows their plural names and finds a file's vehicle by its exact
 * name.
 */
#include "core/model/imports/ImportedHistory.h"

#include <algorithm>

namespace moltrax {

std::string_view kindName(ImportKind kind)
{
    switch (kind) {
    case ImportKind::FillUp:
        return "fill-ups";
    case ImportKind::Service:
        return "services";
    case ImportKind::Expense:
        return "expenses";
    }
    return "rows";
}

// The pointer leads into `vehicles`, so adding to that vector can leave it dangling.
const ImportedVehicle *ImportedFile::find(std::string_view vehicle) const
{
    const auto it = std::ranges::find(vehicles, vehicle, &ImportedVehicle::name);
    return it == vehicles.end() ? nullptr : &*it;
}

} // namespace moltrax
