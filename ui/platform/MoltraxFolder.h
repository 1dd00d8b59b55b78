#pragma once

#include <filesystem>

namespace moltrax {

// The one fixed folder of the service files, the alert files and the dialogs' start folder:
// "Moltrax" in the user's documents folder. Created when missing.
std::filesystem::path moltraxFolder();

} // namespace moltrax
