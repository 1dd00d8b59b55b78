#pragma once

#include "core/model/costs/ServiceCosts.h"
#include "ui/platform/Platform.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace moltrax {

// What the service manager keeps outside its controls. The file dialog's settings persist; the current file
// name is emptied by every unload and the service folder is set again by every load.
struct ServiceManagerState {
    FileDialog cdlCommon2;
    QString currentFile; // name and extension, no folder; empty when no file is current
    std::filesystem::path serviceFolder;
    // An invoice read into a new service file: its receipt and cost lines are stored when the rider saves that
    // file, and forgotten when another file is made current first.
    struct ReadInvoice {
        QString serviceFile;
        QString invoice;
        std::vector<ServiceCostLine> lines;
    };
    std::optional<ReadInvoice> readInvoice;
};

} // namespace moltrax
