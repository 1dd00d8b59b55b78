#pragma once

#include <optional>

namespace moltrax {

// Reads the options of the command line before any window or lock exists. nullopt: start the program as usual;
// otherwise the exit status, after --help or --version have answered, the service history was written, or an
// unknown option was refused.
std::optional<int> handleCommandLine(int argc, char *argv[]);

} // namespace moltrax
