#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace moltrax {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view bytes);
// Length of the valid UTF-8 sequence starting at `pos` (before the end of `bytes`), or 0 when the byte there does
// not start one.
std::size_t utf8SequenceLength(std::string_view bytes, std::size_t pos);

// Every byte maps to a character; the five bytes Windows-1252 leaves undefined map to the same code point.
std::string decodeWindows1252(std::string_view bytes);

// One field of a file: UTF-8 as it stands when its bytes are valid UTF-8, else read as Windows-1252, as older
// Windows programs wrote it. Decided field by field, so that one stray byte never turns the accents of the rest
// of the file into other characters at the next save. Windows-1252 text whose bytes happen to be UTF-8 too ("Ã©")
// reads as UTF-8; real text of that encoding hardly ever does.
std::string decodeText(std::string_view bytes);

// A text file read whole (another program's export): decoded as decodeText decodes, a line at a time, its
// leading byte order mark dropped whatever follows.
std::string decodeTextLines(std::string bytes);

// Drops a UTF-8 byte order mark from the start of `bytes`, if there is one.
void dropByteOrderMark(std::string &bytes);

// Valid UTF-8 sequences are kept; each stray byte becomes its Windows-1252 character: everything written is UTF-8
// and reads back as it was given.
std::string toValidUtf8(std::string_view bytes);

} // namespace moltrax
