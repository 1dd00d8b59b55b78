/*
 * Gives record tests scratch folders on disk, raw file access and short makers for the values they
 * compare. A folder object makes its directory when constructed, builds paths inside it and
 * deletes it when it goes out of scope. Files are read and written in binary, so line ends are
 * compared byte for byte.
 */
#pragma once

#include "core/records/Value.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace moltrax {

// Readable failures: gtest would otherwise print a Value as raw bytes.
inline void PrintTo(const Value &value, std::ostream *out)
{
    // Indexed by the kind's number, so the names must follow the order of that enumeration.
    static constexpr const char *kinds[] = {"None", "Text", "Number", "DateTime"};
    *out << kinds[static_cast<int>(value.kind())];
    if (!value.isNone())
        *out << "(" << testing::PrintToString(displayText(value)) << ")";
}

// A fresh folder for one test, removed with everything in it when the test ends.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "moltrax-records-XXXXXX").string();
        // mkdtemp puts the real name over the X characters, so the pattern is stored only
        // afterwards.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        folder = pattern;
    }
    ~TempFolder()
    {
        // The error code keeps a failed removal from throwing, which in a destructor would end the
        // program.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // A copy would delete the folder while the other object still uses it.
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::filesystem::path &path() const { return folder; }
    std::filesystem::path operator/(const std::filesystem::path &name) const { return folder / name; }

    // Every name in the folder, hidden ones included, so a stray temporary file shows.
    std::set<std::string> names() const
    {
        std::set<std::string> result;
        for (const auto &entry : std::filesystem::directory_iterator(folder))
            result.insert(entry.path().filename().string());
        return result;
    }

private:
    std::filesystem::path folder;
};

inline std::string readBytes(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline Value text(std::string s)
{
    return Value::text(std::move(s));
}

inline Value num(double n)
{
    return Value::number(n);
}

inline Value date(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return Value::dateTime({y, mo, d, h, mi, s});
}

} // namespace moltrax
