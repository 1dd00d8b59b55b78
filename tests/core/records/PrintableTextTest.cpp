/*
 * Runs printableName over a table of names and compares the exact text shown. Control characters,
 * invalid bytes and direction or line separators must come out as visible escapes, while other
 * text, accents and emoji included, passes unchanged. Each result must also be valid UTF-8, even
 * where the name was not.
 */
#include "core/records/PrintableText.h"

#include "core/records/TextEncoding.h"

#include <gtest/gtest.h>
#include <string>

using namespace std::string_literals;

namespace moltrax {
namespace {

TEST(PrintableText, SpellsOutWhatWouldNotShowAndKeepsTheRest)
{
    struct Case {
        const char *name;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"a plain name", "bike.mtx", "bike.mtx"},
        {"a line feed", "Shadow\nRoad King.mrs", "Shadow\\nRoad King.mrs"},
        {"terminal escapes", "\x1B[31mred\x1B[0m.mrs", "\\x1B[31mred\\x1B[0m.mrs"},
        {"tab, carriage return, NUL and DEL", "a\tb\rc\0d\x7F"s, "a\\x09b\\x0Dc\\x00d\\x7F"},
        {"C1 controls by their number", "a\u0085b\u009B2J", "a\\x85b\\x9B2J"},
        {"a stray Windows-1252 byte", "Caf\xE9.mrs", "Caf\\xE9.mrs"},
        {"a sequence cut short", "\xE2\x82", "\\xE2\\x82"},
        {"an overlong slash",
         "a\xC0\xAF"
         "b",
         "a\\xC0\\xAFb"},
        {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"direction changes", "gpj\u202E.exe\u2066", "gpj\\u202E.exe\\u2066"},
        {"line and paragraph separators", "a\u2028b\u2029", "a\\u2028b\\u2029"},
        {"accents", "Caf\u00E9 cr\u00E8me.mrs", "Caf\u00E9 cr\u00E8me.mrs"},
        {"Han, Arabic and an emoji", "\u672C\u7530 \u062F\u0648\u06A9\u0627\u0646 \U0001F3CD.mrs",
         "\u672C\u7530 \u062F\u0648\u06A9\u0627\u0646 \U0001F3CD.mrs"},
        {"a no-break space and a joined emoji", "a\u00A0b \U0001F468\u200D\U0001F527",
         "a\u00A0b \U0001F468\u200D\U0001F527"},
        {"a backslash stays", "C:\\bikes\\fxr.mtx", "C:\\bikes\\fxr.mtx"},
        {"nothing", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shown = printableName(c.text);
        EXPECT_EQ(shown, c.shown);
        // For example, the two bytes of the sequence cut short become eight ASCII characters.
        EXPECT_TRUE(isValidUtf8(shown));
    }
}

} // namespace
} // namespace moltrax
