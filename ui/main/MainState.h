#pragma once

#include "ui/platform/Platform.h"

#include <optional>

namespace moltrax {

// What the main window keeps outside its controls.
struct MainState {
    FileDialog cdlCommon;
    QString startFolder; // set at load, used before each of the window's dialogs

    // The file Delete Project acts on: set by Open Project, cleared by a Save New Project that writes its file.
    QString selectedProjectFile;
    // The current project's picture, written as field 6 of every new project file. No value until Add Picture
    // or Open Project sets it; a project file's field 6 with no value sets it back to no value.
    std::optional<QString> currentPicturePath;
    // The file name Add Picture's dialog gave the last time it was shown (empty after a cancel), written as
    // field 6 of every project list line. No value until Add Picture first runs.
    std::optional<QString> lastPictureChoice;
};

} // namespace moltrax
