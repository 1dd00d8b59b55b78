#pragma once

#include "ui/platform/Platform.h"

namespace moltrax {

// What the main window keeps outside its controls.
struct MainState {
    FileDialog cdlCommon;
    QString startFolder; // set at load, used before each of the window's dialogs
};

} // namespace moltrax
