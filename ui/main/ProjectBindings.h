#pragma once

#include "core/model/projects/ProjectFile.h"

#include <array>
#include <string>

namespace moltrax {

// Fields 1 to 5 of the project file on the main window: the entry box Save New Project takes each from, and the
// label that shows it on the tab "Current Motorcycle Projects". Both tabs are built from this table.
struct BaseFieldBinding {
    const char *entry;
    const char *label;
    const char *caption;
    std::string ProjectRecord::*field;
};

inline constexpr std::array<BaseFieldBinding, 5> baseFieldBindings = {{
    {"txtYear", "lblYear", "Year:", &ProjectRecord::year},
    {"txtMake", "lblMake", "Make:", &ProjectRecord::make},
    {"txtModel", "lblModel", "Model:", &ProjectRecord::model},
    {"txtBought", "lblBought", "Date Purchased:", &ProjectRecord::bought},
    {"txtSold", "lblSold", "Date Sold:", &ProjectRecord::sold},
}};

} // namespace moltrax
