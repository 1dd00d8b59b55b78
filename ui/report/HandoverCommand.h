#pragma once

#include "ui/platform/Platform.h"

#include <filesystem>

namespace moltrax {

// What the handover command keeps between uses: its save dialog's settings.
struct HandoverState {
    FileDialog dialog;
};

// The service manager's Handover Archive: asks which motorcycle when there are several, asks where to save the
// zip archive, and writes what a buyer gets with the motorcycle into it (handoverEntries), behind a progress
// dialog that can be cancelled.
void runHandoverArchive(Platform &platform, HandoverState &state, const std::filesystem::path &serviceFolder,
                        QWidget *parent);

} // namespace moltrax
