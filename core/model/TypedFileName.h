#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace moltrax {

// A file name that the user types and the program joins to a fixed folder must stay a plain name in that
// folder. Returns why the name cannot be used ("it holds a path separator", ...), or nullopt when it can.
std::optional<std::string> typedFileNameProblem(std::string_view name);

} // namespace moltrax
