#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace moltrax {

// A file name that the user types and the program joins to a fixed folder, with `extension` added, must stay a
// plain name in that folder that fits the file system and shows all it holds: no path separator, "..", control
// character, or character that is invisible or turns the text around (a right-to-left override could make
// "gpj.exe" look like "exe.jpg"); not "." nor blanks only. Ordinary names in any script, emoji included, pass.
// Returns why the name cannot be used ("it holds a path separator", ...), or nullopt when it can.
std::optional<std::string> typedFileNameProblem(std::string_view name, std::string_view extension);

} // namespace moltrax
