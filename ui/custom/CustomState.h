#pragma once

#include <QString>

#include <optional>
#include <string>

namespace moltrax {

// What the customization window keeps outside its controls; it survives the window's unload.
struct CustomState {
    // Field 6 as the last activation that read the project file got it (no value until then). A save writes it
    // back unchanged, so the picture path the main window stored survives.
    std::optional<std::string> loadedPicturePath;
    // A project file that exists but whose details the last activation could not read. Saving over it would put
    // what the window happens to show in place of details nobody has seen, so a save refuses it until a later
    // activation reads it or finds it gone.
    QString unreadableFile;
};

} // namespace moltrax
