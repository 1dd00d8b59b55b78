#pragma once

#include <QString>

namespace moltrax {

class WebEnginePlugin;

// The web engine part, loaded on the first call from the folders where the program keeps it; nullptr when it is
// missing or cannot start here, and the program goes on without a browser.
WebEnginePlugin *webEngine();

// Loads the part from this file; the first call, whatever its file, decides for the whole run.
WebEnginePlugin *webEngineFrom(const QString &pluginFile);

} // namespace moltrax
