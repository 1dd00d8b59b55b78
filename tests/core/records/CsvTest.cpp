/*
 * Checks CSV in both directions: rows appended to a string, and text parsed into rows that
 * remember the line each one starts on. Written text comes out as UTF-8 with CR LF, while parsing
 * also accepts LF, another separator and Windows-1252 bytes. A separate function keeps text from
 * being run as a formula by a spreadsheet.
 */
#include "core/records/Csv.h"

#include <gtest/gtest.h>
#include <string>

namespace moltrax {
namespace {

// A quote inside a field is doubled, and an empty last field leaves just its comma. The lone byte
// E9 is Windows-1252 and is written as the two bytes of UTF-8.
TEST(Csv, QuotesOnlyTheFieldsThatNeedItAndEndsRowsInCrLf)
{
    std::string out;
    appendCsvRow(out, {"plain", "a,b", "say \"hi\"", "two\nlines", ""});
    appendCsvRow(out, std::vector<std::string>{"Caf\xE9"});
    EXPECT_EQ(out, "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\r\nCaf\xC3\xA9\r\n");
}

// An apostrophe is put in front when the first character is one of six. A blank before the equals
// sign is enough to leave the text as it is.
TEST(Csv, SpreadsheetTextKeepsFormulasFromRunning)
{
    struct Case {
        const char *name;
        std::string_view text;
        std::string_view written;
    };
    const Case cases[] = {
        {"equals", "=HYPERLINK(\"http://x\",\"y\")", "'=HYPERLINK(\"http://x\",\"y\")"},
        {"plus", "+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
        {"minus", "-2+3", "'-2+3"},
        {"at", "@SUM(A1)", "'@SUM(A1)"},
        {"tab", "\t=1", "'\t=1"},
        {"carriage return", "\r=1", "'\r=1"},
        {"formula further in", "Road King =1", "Road King =1"},
        {"blank first", " =1", " =1"},
        {"quote first", "'quoted", "'quoted"},
        {"plain", "Harley-Davidson", "Harley-Davidson"},
        {"empty", "", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(spreadsheetText(c.text), c.written) << c.name;
}

TEST(Csv, ReadsBackWhatItWritesWithTheLineEachRowStartsOn)
{
    std::string out;
    appendCsvRow(out, {"date", "notes"});
    appendCsvRow(out, {"2026-12-16", "new chain,\n\"O-ring\""});
    appendCsvRow(out, {"2026-12-17", ""});
    const auto rows = parseCsv(out);
    ASSERT_TRUE(rows.has_value());
    const std::vector<CsvRow> expected = {
        {1, {"date", "notes"}},
        {2, {"2026-12-16", "new chain,\n\"O-ring\""}},
        {4, {"2026-12-17", ""}},
    };
    EXPECT_EQ(*rows, expected);
}

TEST(Csv, ReadsOtherProgramsExports)
{
    struct Case {
        const char *name;
        std::string text;
        char separator;
        std::vector<CsvRow> rows;
    };
    const Case cases[] = {
        {"a byte order mark and LF",
         "\xEF\xBB\xBF"
         "a,b\n1,2\n",
         ',',
         {{1, {"a", "b"}}, {2, {"1", "2"}}}},
        {"semicolons with decimal commas", "a;b\r\n1,5;2\r\n", ';', {{1, {"a", "b"}}, {2, {"1,5", "2"}}}},
        {"blank lines are skipped", "a\n\n\r\nb", ',', {{1, {"a"}}, {4, {"b"}}}},
        {"an empty last field", "a,\n", ',', {{1, {"a", ""}}}},
        {"each field UTF-8 or Windows-1252 on its own",
         "Caf\xC3\xA9,Caf\xE9\n",
         ',',
         {{1, {"Caf\u00E9", "Caf\u00E9"}}}},
        {"nothing", "", ',', {}},
    };
    for (const Case &c : cases) {
        const auto rows = parseCsv(c.text, c.separator);
        ASSERT_TRUE(rows.has_value()) << c.name;
        EXPECT_EQ(*rows, c.rows) << c.name;
    }
}

TEST(Csv, AQuoteLeftOpenNamesTheLineItOpenedOn)
{
    EXPECT_EQ(parseCsv("a,b\n1,\"open\n\n"), std::unexpected(CsvError{2, "a quoted field is not closed"}));
}

} // namespace
} // namespace moltrax
