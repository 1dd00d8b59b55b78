#pragma once

#include "ui/platform/Platform.h"

#include <string>

namespace moltrax {

// What the fuel log window keeps across an unload: the bike last shown and its import dialog's settings.
struct FuelLogState {
    std::string bikeKey;
    FileDialog cdlImport;
};

} // namespace moltrax
