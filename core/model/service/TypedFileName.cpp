#include "core/model/service/TypedFileName.h"

#include "core/records/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>
#include <vector>

namespace moltrax {

namespace {

// What one name component may take on Linux file systems, in bytes.
constexpr std::size_t maxFileNameBytes = 255;

struct Range {
    char32_t first;
    char32_t last;
};

bool inRanges(char32_t c, std::span<const Range> ranges)
{
    return std::ranges::any_of(ranges, [c](const Range &r) { return c >= r.first && c <= r.last; });
}

// The space separators (Unicode category Zs).
constexpr std::array<Range, 7> blanks{{
    {0x0020, 0x0020},
    {0x00A0, 0x00A0},
    {0x1680, 0x1680},
    {0x2000, 0x200A},
    {0x202F, 0x202F},
    {0x205F, 0x205F},
    {0x3000, 0x3000},
}};

// Characters drawn as nothing, or that reorder the text around them: every format character (Unicode category
// Cf, as of Unicode 15) and the few letters and marks that show nothing (Hangul fillers, the combining grapheme
// joiner, two Khmer vowels kept only for compatibility).
constexpr std::array<Range, 25> invisible{{
    {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x115F, 0x1160},   {0x17B4, 0x17B5},
    {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
    {0x3164, 0x3164},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE007F},
}};

bool isLineSeparator(char32_t c)
{
    return c == 0x2028 || c == 0x2029;
}

bool isJoiner(char32_t c)
{
    return c == 0x200C || c == 0x200D;
}

bool isVisible(char32_t c)
{
    return !inRanges(c, blanks) && !inRanges(c, invisible) && !isLineSeparator(c);
}

// C0 controls and DEL as single bytes, and the C1 controls U+0080 to U+009F as their UTF-8 pairs.
bool holdsControlCharacter(std::string_view name)
{
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x20 || byte == 0x7F)
            return true;
        if (byte == 0xC2 && i + 1 < name.size()) {
            const auto next = static_cast<unsigned char>(name[i + 1]);
            if (next >= 0x80 && next <= 0x9F)
                return true;
        }
    }
    return false;
}

// The code points of valid UTF-8.
std::vector<char32_t> codePoints(std::string_view utf8)
{
    std::vector<char32_t> result;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        result.push_back(c);
        i += length;
    }
    return result;
}

std::string codeName(char32_t c)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

std::optional<std::string> characterProblem(const std::vector<char32_t> &chars)
{
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        // Joiners shape the characters on both sides (Persian words, emoji such as the mechanic); only alone,
        // at an end or beside a blank do they show nothing at all.
        if (isJoiner(c) && i > 0 && i + 1 < chars.size() && isVisible(chars[i - 1]) && isVisible(chars[i + 1]))
            continue;
        if (isLineSeparator(c))
            return "it holds a line break (" + codeName(c) + ")";
        if (inRanges(c, invisible))
            return "it holds an invisible or direction-changing character (" + codeName(c) + ")";
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> typedFileNameProblem(std::string_view name, std::string_view extension)
{
    if (name.empty())
        return "it is empty";
    // A backslash is refused too: it is the separator on the system these names come from.
    if (name.find_first_of("/\\") != std::string_view::npos)
        return "it holds a path separator";
    if (name.find("..") != std::string_view::npos)
        return "it holds \"..\"";
    if (holdsControlCharacter(name))
        return "it holds a control character";
    if (!isValidUtf8(name))
        return "it is not valid UTF-8 text";
    const auto chars = codePoints(name);
    if (auto problem = characterProblem(chars))
        return problem;
    if (name == ".")
        return "it is only \".\"";
    if (std::ranges::all_of(chars, [](char32_t c) { return inRanges(c, blanks); }))
        return "it holds only blanks";
    if (const std::size_t size = name.size() + extension.size(); size > maxFileNameBytes)
        return "it is too long: with \"" + std::string(extension) + "\" added it takes " + std::to_string(size) +
               " bytes, and a file name may take at most " + std::to_string(maxFileNameBytes);
    return std::nullopt;
}

} // namespace moltrax
