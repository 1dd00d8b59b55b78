#pragma once

#include <filesystem>

namespace moltrax {

// The folder that bare file names such as "metafiles.paj" resolve against. It starts as the process's current
// directory and moves only when the program says so (a confirmed file dialog); the process's own current
// directory is never changed.
std::filesystem::path workingFolder();
// A relative folder is taken relative to the present working folder.
void setWorkingFolder(const std::filesystem::path &folder);

// An absolute name is used unchanged; a relative one resolves against the working folder. An empty name stays
// empty, so that opening it fails.
std::filesystem::path resolveName(const std::filesystem::path &name);

} // namespace moltrax
