/*
 * Walks a name one UTF-8 sequence at a time, copying ordinary text and writing ASCII escapes for
 * controls, layout-changing characters and bytes that are not valid UTF-8.
 */
#include "core/records/PrintableText.h"

#include "core/records/TextEncoding.h"

#include <cstdio>

namespace moltrax {

namespace {

char32_t codePoint(std::string_view sequence)
{
    const auto lead = static_cast<unsigned char>(sequence[0]);
    if (sequence.size() == 1)
        return lead;
    // The shift keeps the lead byte's payload bits: for three bytes the mask is 0x0F, so E2 80 AE
    // goes from 0x2 to 0x80 to 0x202E.
    char32_t c = lead & (0x7F >> sequence.size());
    for (std::size_t i = 1; i < sequence.size(); ++i)
        c = (c << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3F);
    return c;
}

bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Characters that end a line or reorder the text around them, though they are no controls.
bool changesLayout(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

void appendEscape(std::string &out, const char *format, unsigned value)
{
    char escape[16];
    std::snprintf(escape, sizeof escape, format, value);
    out += escape;
}

} // namespace

std::string printableName(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (std::size_t pos = 0; pos < name.size();) {
        const std::size_t length = utf8SequenceLength(name, pos);
        // No valid sequence starts here: escape this one byte and try again at the next, so valid
        // text after it is kept.
        if (length == 0) {
            appendEscape(out, "\\x%02X", static_cast<unsigned char>(name[pos++]));
            continue;
        }
        const std::string_view sequence = name.substr(pos, length);
        pos += length;
        const char32_t c = codePoint(sequence);
        // Tested before isControl, which also matches a line feed and would spell it \x0A.
        if (c == '\n')
            out += "\\n";
        else if (isControl(c))
            appendEscape(out, "\\x%02X", static_cast<unsigned>(c));
        else if (changesLayout(c))
            appendEscape(out, "\\u%04X", static_cast<unsigned>(c));
        else
            out += sequence;
    }
    return out;
}

} // namespace moltrax
