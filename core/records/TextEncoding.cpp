/*
 * Turns bytes of uncertain encoding into UTF-8. A single strict check, utf8SequenceLength, settles
 * what counts as valid; isValidUtf8 walks a text with it, and the decoders keep what passes and
 * re-encode the rest as Windows-1252. They differ in how much they judge at once: decodeText the
 * whole argument, decodeTextLines a line, toValidUtf8 a single sequence. Nothing is shared between
 * calls but a constant table.
 */
#include "core/records/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace moltrax {

namespace {

// Indexed by the byte minus 0x80, so the order of the entries matters; it covers 0x80 to 0x9F
// only.
constexpr std::array<char16_t, 32> windows1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void appendWindows1252(std::string &out, unsigned char byte)
{
    if (byte < 0x80) {
        out.push_back(static_cast<char>(byte));
        return;
    }
    // From 0xA0 up a byte is its own code point: 0xE9 leaves as C3 A9. Below that the table
    // decides: 0x80 becomes U+20AC and leaves as E2 82 AC. No entry needs four bytes.
    const char16_t code = byte < 0xA0 ? windows1252High[byte - 0x80] : char16_t(byte);
    if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

} // namespace

std::size_t utf8SequenceLength(std::string_view bytes, std::size_t pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[pos + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could only begin overlong forms, so they fall through to the 0 below, as do stray
    // continuation bytes and F5 and above.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        else if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90; // overlong
        else if (lead == 0xF4)
            high = 0x8F; // above U+10FFFF
    } else {
        return 0;
    }
    // Must come before byte(1) is read: a sequence cut off by the end of the text is invalid.
    if (pos + length > bytes.size())
        return 0;
    if (byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

bool isValidUtf8(std::string_view bytes)
{
    // Most text is ASCII: eight bytes at a time until a byte with its high bit set.
    std::size_t pos = 0;
    for (; bytes.size() - pos >= 8; pos += 8) {
        std::uint64_t eight;
        // Copied because the text may not be aligned for a 64-bit read; the mask is the same in
        // each byte, so byte order does not matter.
        std::memcpy(&eight, bytes.data() + pos, 8);
        if ((eight & 0x8080808080808080) != 0)
            break;
    }
    // Everything before pos is ASCII, so this starts on a sequence boundary.
    while (pos < bytes.size()) {
        const std::size_t length = utf8SequenceLength(bytes, pos);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

std::string decodeWindows1252(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes)
        appendWindows1252(out, static_cast<unsigned char>(c));
    return out;
}

std::string decodeText(std::string_view bytes)
{
    if (isValidUtf8(bytes))
        return std::string(bytes);
    return decodeWindows1252(bytes);
}

void dropByteOrderMark(std::string &bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.erase(0, 3);
}

std::string decodeTextLines(std::string bytes)
{
    dropByteOrderMark(bytes);
    if (isValidUtf8(bytes))
        return bytes;
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    const std::string_view all = bytes;
    for (std::size_t from = 0; from < all.size();) {
        // Without a further line feed, find gives npos and the minimum picks the last byte, so the
        // line runs to the end of the text.
        const std::size_t end = std::min(all.find('\n', from), all.size() - 1) + 1;
        const std::string_view line = all.substr(from, end - from);
        // A line feed is never part of a longer UTF-8 sequence, so cutting after it splits none.
        if (isValidUtf8(line))
            out += line;
        else
            for (const char c : line)
                appendWindows1252(out, static_cast<unsigned char>(c));
        from = end;
    }
    return out;
}

std::string toValidUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        // For C3 A9 E9, the first two bytes are kept and the lone E9 becomes C3 A9.
        if (const std::size_t length = utf8SequenceLength(bytes, pos); length != 0) {
            out.append(bytes.substr(pos, length));
            pos += length;
        } else {
            appendWindows1252(out, static_cast<unsigned char>(bytes[pos++]));
        }
    }
    return out;
}

} // namespace moltrax
