/*
 * Runs typedFileNameProblem over two tables, one of names it must let through and one of names it
 * must refuse. Both go through problem(), which fixes the extension, so the length cases count
 * ".mrs" as well as the name. A refusal is compared as a whole sentence, so rewording a message in
 * the model breaks these cases just as a changed rule does.
 */
#include "core/model/service/TypedFileName.h"
#include "core/model/service/ServiceFile.h"

#include <gtest/gtest.h>

using namespace moltrax;

namespace {

std::optional<std::string> problem(std::string_view name)
{
    return typedFileNameProblem(name, serviceFileExtension);
}

TEST(TypedFileName, AcceptsOrdinaryNamesInAnyScript)
{
    // ".mrs" takes 4 of the 255 bytes, which leaves 251 for the name: the longest that still fits.
    const std::string longest(255 - serviceFileExtension.size(), 'x');
    const char *accepted[] = {
        "Shadow",
        "Road King 2012",
        " Shadow ",
        "Shadow.mrs",
        ".hidden",
        "*?",
        "Caf\u00E9 cr\u00E8me",
        "\u0418\u0436 \u041F\u043B\u0430\u043D\u0435\u0442\u0430",
        "\u672C\u7530 CB750",
        "\u062F\u0648\u06A9\u0627\u0646",       // Arabic runs right to left by itself
        "\U0001F3CD\uFE0F trip",                // emoji with its variation selector
        "\U0001F468\u200D\U0001F527 notes",     // a joined emoji: the mechanic
        "\u0645\u06CC\u200C\u0631\u0648\u0645", // Persian with its non-joiner
        "a\u00A0b",                             // a no-break space inside
        longest.c_str(),
    };
    for (const char *name : accepted)
        EXPECT_EQ(problem(name), std::nullopt) << name;
}

TEST(TypedFileName, RefusesNamesThatLeaveTheFolderOrHideWhatTheyHold)
{
    // One byte past the longest accepted name: 252 and the extension's 4 make 256.
    const std::string tooLong(255 - serviceFileExtension.size() + 1, 'x');
    // 84 characters, but 252 bytes of UTF-8: the file system counts bytes.
    std::string tooLongInBytes;
    // Three bytes each, so 83 of them would still fit (249 + 4 = 253) and the 84th goes over.
    for (int i = 0; i < 84; ++i)
        tooLongInBytes += "\u672C";
    const std::string separator = "it holds a path separator";
    const std::string control = "it holds a control character";
    // The bracket is left open: each case adds its own code point and closes it.
    const std::string invisible = "it holds an invisible or direction-changing character (";
    struct Case {
        std::string name;
        std::string reason;
    };
    // Where a name breaks two rules, the expected reason also fixes which is told first: "../up"
    // is refused for its separator, not for its "..". The name with a NUL is built with its length
    // of 5, since a plain literal would end at the NUL and pass as "nul".
    const Case refused[] = {
        {"", "it is empty"},
        {"a/b", separator},
        {"/etc/passwd", separator},
        {"a\\b", separator},
        {"../up", separator},
        {"..", "it holds \"..\""},
        {"a..b", "it holds \"..\""},
        {"tab\there", control},
        {"line\nbreak", control},
        {std::string("nul\0x", 5), control},
        {"del\x7f", control},
        {"c1\u0085", control},
        {"caf\xE9", "it is not valid UTF-8 text"},
        {".", "it is only \".\""},
        {" ", "it holds only blanks"},
        {"   ", "it holds only blanks"},
        {"\u00A0\u3000", "it holds only blanks"},
        {tooLong, "it is too long: with \".mrs\" added it takes 256 bytes, and a file name may take at most 255"},
        {tooLongInBytes,
         "it is too long: with \".mrs\" added it takes 256 bytes, and a file name may take at most 255"},
        {"gpj\u202E.exe", invisible + "U+202E)"}, // shows as "exe.jpg"
        {"Sha\u200Bdow", invisible + "U+200B)"},
        {"Shadow\u200E", invisible + "U+200E)"},
        {"\u200FShadow", invisible + "U+200F)"},
        {"a\u2066b", invisible + "U+2066)"},
        {"a\u2067b", invisible + "U+2067)"},
        {"a\u2068b", invisible + "U+2068)"},
        {"a\u2069b", invisible + "U+2069)"},
        {"\uFEFFShadow", invisible + "U+FEFF)"},
        {"soft\u00ADhyphen", invisible + "U+00AD)"},
        {"tag\U000E0041", invisible + "U+E0041)"},
        {"\u3164", invisible + "U+3164)"}, // a Hangul filler looks blank
        {"a\u2028b", "it holds a line break (U+2028)"},
        {"a\u2029b", "it holds a line break (U+2029)"},
        // Joiners are refused where they join nothing.
        {"\u200DShadow", invisible + "U+200D)"},
        {"Shadow\u200C", invisible + "U+200C)"},
        {"a \u200Db", invisible + "U+200D)"},
        {"a\u200D\u200Db", invisible + "U+200D)"},
    };
    for (const Case &c : refused)
        EXPECT_EQ(problem(c.name), c.reason) << c.name;
}

} // namespace
