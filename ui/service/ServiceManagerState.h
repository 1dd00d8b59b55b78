#pragma once

#include "ui/platform/Platform.h"

#include <filesystem>

namespace moltrax {

// What the service manager keeps outside its controls. The file dialog's settings persist; the current file
// name is emptied by every unload and the service folder is set again by every load.
struct ServiceManagerState {
    FileDialog cdlCommon2;
    QString currentFile; // name and extension, no folder; empty when no file is current
    std::filesystem::path serviceFolder;
};

} // namespace moltrax
