#pragma once

#include "ui/platform/Platform.h"

namespace moltrax {

// What the fuel log window keeps across an unload: its import dialog's settings.
struct FuelLogState {
    FileDialog cdlImport;
};

} // namespace moltrax
