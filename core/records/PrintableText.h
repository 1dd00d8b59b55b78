#pragma once

#include <string>
#include <string_view>

namespace moltrax {

// A file name (or any text read from disk) as a message, a terminal or a CSV file may show it: valid UTF-8 text
// in any script stays as it is, and whatever could break a line, move the cursor, turn the text around or is no
// text at all is spelt out instead, so the name shows all it holds and nothing more.
//
//   a line feed                                   \n
//   other C0 controls, DEL and the C1 controls    \xNN, the character's number ("\x1B" for ESC, "\x85" for NEL)
//   line and paragraph separators, the marks
//   and embeddings that change text direction     \uNNNN ("\u202E")
//   a byte that is not part of valid UTF-8        \xNN, the byte
//
// The result is always valid UTF-8.
std::string printableName(std::string_view name);

} // namespace moltrax
