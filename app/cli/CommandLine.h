#pragma once

#include <QString>

#include <optional>

namespace moltrax {

// Reads the options of the command line before any window or lock exists. nullopt: start the program as usual,
// with `window` the name of the window --window asks for (empty: none); otherwise the exit status, after --help or
// --version have answered, the service history was written, or an unknown option was refused.
std::optional<int> handleCommandLine(int argc, char *argv[], QString &window);

} // namespace moltrax
