#pragma once

#include "ui/platform/Platform.h"

#include <filesystem>

namespace moltrax {

struct OpenProject;

// What the history report command keeps between uses: its save dialog's settings.
struct HistoryReportState {
    FileDialog dialog;
};

// The service manager's History Report: reads every service file of the folder, asks which motorcycle when there
// are several, asks where to save the PDF, writes it, and offers to open or print it. The project open in the
// main window, or else the project list, heads each motorcycle's pages with its project, when it has one.
void runHistoryReport(Platform &platform, HistoryReportState &state, const OpenProject &project,
                      const std::filesystem::path &serviceFolder, QWidget *parent);

} // namespace moltrax
