#pragma once

#include "ui/platform/Platform.h"

namespace moltrax {

// What the import window keeps across an unload: its file dialog's folder and filter, the same whichever window
// asked for the import.
struct ImportState {
    FileDialog cdlImport;
};

} // namespace moltrax
