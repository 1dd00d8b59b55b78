#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

// What the fuzz targets check with. A broken promise ends the run with what broke, so the fuzzer keeps the input.
[[noreturn]] inline void wrong(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The bytes as the file on disk; a file that cannot be written is no finding.
inline void put(const std::filesystem::path &path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        std::abort();
}

// A figure that is not there is finite too.
inline bool finite(const std::optional<double> &figure)
{
    return !figure || std::isfinite(*figure);
}
