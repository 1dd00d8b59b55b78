/*
 * Feeds bytes to RecordReader and compares the fields it hands out with the expected Values. A
 * table covers the rules for single fields; the other tests read many fields into a span, read
 * fields of a megabyte and open paths that are no readable file. Line ends separate fields just as
 * commas do, so the lines of a record come back as one flat sequence. Two tests take their input
 * from the writer's side, so the format has to survive the way out and back.
 */
#include "RecordTestSupport.h"

#include "core/records/RecordReader.h"
#include "core/records/RecordWriter.h"

#include <string_view>

using namespace std::string_literals;

namespace moltrax {
namespace {

// Stops at the first read that gives no field, which leaves the reader at its end. An empty field
// is still a Value, so it does not stop the loop.
std::vector<Value> readAllFields(RecordReader &reader)
{
    std::vector<Value> fields;
    while (auto field = reader.readField())
        fields.push_back(std::move(*field));
    return fields;
}

struct ReadCase {
    const char *name;
    std::string bytes;
    std::vector<Value> expected;
};

TEST(RecordReader, ReadsEachFieldByTheRules)
{
    // A field with nothing in it reads as a default Value, which differs from text(""), the result
    // of a pair of quotes.
    const Value none;
    // A line end closes a field and opens no new one by itself: "1\r\n\r\n2\r\n" gives 1, an empty
    // field and 2, with nothing after the last line end. The NUL case needs its s suffixes, since
    // a plain literal would be cut at the first \0 when it becomes a std::string.
    const std::vector<ReadCase> cases = {
        {"a full record line",
         "\"2012\",\"Make\",\"Model\",\"N/A\",\"N/A\",,#2012-08-11 14:03:27#\r\n",
         {text("2012"), text("Make"), text("Model"), text("N/A"), text("N/A"), none, date(2012, 8, 11, 14, 3, 27)}},
        {"quoted text keeps commas, edge spaces and line ends",
         "\" a, b \r\nc \",1\r\n",
         {text(" a, b \r\nc "), num(1)}},
        {"empty text", "\"\",\"\"\r\n", {text(""), text("")}},
        {"two commas side by side", "1,,2\r\n", {num(1), none, num(2)}},
        {"comma before the line end", "1,\r\n", {num(1), none}},
        {"an empty line", "1\r\n\r\n2\r\n", {num(1), none, num(2)}},
        {"a line end alone", "\r\n", {none}},
        {"midnight date", "#2012-08-11#\r\n", {date(2012, 8, 11)}},
        {"bare number and bare text are trimmed", "  42  ,\t hello world \t\r\n", {num(42), text("hello world")}},
        {"numbers",
         "-3,+2,.5,1.,1e3,1.5E-2,007\r\n",
         {num(-3), num(2), num(0.5), num(1), num(1000), num(0.015), num(7)}},
        {"texts that only look like numbers",
         "1e,12abc,-,.,1.2.3,1 2,1e999\r\n",
         {text("1e"), text("12abc"), text("-"), text("."), text("1.2.3"), text("1 2"), text("1e999")}},
        {"doubled quote", "\"say \"\"hi\"\"\",\"\"\"\"\r\n", {text("say \"hi\""), text("\"")}},
        {"LF and lone CR end lines too", "1\n2\r3\r\n", {num(1), num(2), num(3)}},
        {"no line end after the last field", "\"a\",1", {text("a"), num(1)}},
        {"blanks around quoted fields", " \t\"a\" \t, \"b\"\r\n", {text("a"), text("b")}},
        {"characters after a closing quote are dropped", "\"a\" junk \"x\",\"b\"\r\n", {text("a"), text("b")}},
        {"characters after a closing # are dropped", "#2012-08-11# x,1\r\n", {date(2012, 8, 11), num(1)}},
        {"a date that does not exist is text",
         "#2012-02-30#,#2000-02-29#,#2100-02-29#\r\n",
         {text("2012-02-30"), date(2000, 2, 29), text("2100-02-29")}},
        {"a bad time is text",
         "#2012-08-11 24:00:00#,#2012-8-11#,#hello#\r\n",
         {text("2012-08-11 24:00:00"), text("2012-8-11"), text("hello")}},
        {"a # that never closes is text up to the separator", "#2012-08-11 ,5\r\n", {text("2012-08-11"), num(5)}},
        {"a quote that never closes takes the rest of the file",
         "1,\"abc,\r\ndef\r\n",
         {num(1), text("abc,\r\ndef\r\n")}},
        {"NUL bytes are ordinary characters", "\"a\0b\",\0\r\n"s, {text("a\0b"s), text("\0"s)}},
        {"invalid UTF-8 reads as Windows-1252",
         "\"caf\xE9\",\x80,\x81\r\n",
         {text("caf\xC3\xA9"), text("\xE2\x82\xAC"), text("\xC2\x81")}},
        {"UTF-8 stays UTF-8", "\"caf\xC3\xA9 \xE2\x82\xAC\"\r\n", {text("caf\xC3\xA9 \xE2\x82\xAC")}},
        {"a byte order mark is dropped", "\xEF\xBB\xBF\"a\"\r\n", {text("a")}},
        {"an empty file", "", {}},
        {"only blanks", "  \t ", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto reader = RecordReader::fromBytes(c.bytes);
        EXPECT_EQ(readAllFields(reader), c.expected);
        EXPECT_TRUE(reader.atEnd());
        EXPECT_EQ(reader.readField(), std::nullopt) << "a read after the end keeps failing";
    }
}

TEST(RecordReader, ReadingPastTheEndLeavesTheRemainingTargetsAlone)
{
    TempFolder folder;
    const std::vector<Value> line = {
        text("2012"), text("Make"), text("Model"), text("N/A"), text("N/A"), Value(), date(2012, 8, 11, 14, 3, 27)};
    // The span presents the one line as a record of one line, without a vector of lines around it.
    ASSERT_TRUE(replaceFile(folder / "bike.mtx", std::span(&line, 1)));

    auto reader = RecordReader::open(folder / "bike.mtx");
    ASSERT_TRUE(reader);
    // There are 55 targets for 7 fields, so 48 must still hold "kept" afterwards; an empty Value
    // there would mean the reader had cleared them.
    std::vector<Value> targets(55, text("kept"));
    EXPECT_EQ(reader->readFields(targets), 7u);
    EXPECT_EQ(std::vector(targets.begin(), targets.begin() + 7), line);
    EXPECT_EQ(std::vector(targets.begin() + 7, targets.end()), std::vector<Value>(48, text("kept")));
    EXPECT_TRUE(reader->atEnd());
}

TEST(RecordReader, ReadsAsManyFieldsAsAskedAcrossLineEnds)
{
    // The first line holds 0 to 54. Reads of 7, 1 and 48 fields add up to 56, so the last read
    // takes 8 to 54, which is 47 fields, and then the single field of the second line.
    std::string bytes;
    for (int i = 0; i < 55; ++i) {
        if (i > 0)
            bytes += ',';
        bytes += std::to_string(i);
    }
    bytes += "\r\n\"second line\"\r\n";
    auto reader = RecordReader::fromBytes(bytes);

    std::vector<Value> first(7);
    EXPECT_EQ(reader.readFields(first), 7u);
    EXPECT_EQ(first, (std::vector{num(0), num(1), num(2), num(3), num(4), num(5), num(6)}));
    EXPECT_EQ(reader.readField(), num(7)) << "the position is right after the seventh field";

    std::vector<Value> rest(48);
    EXPECT_EQ(reader.readFields(rest), 48u);
    EXPECT_EQ(rest.back(), text("second line"));
    EXPECT_TRUE(reader.atEnd());
}

TEST(RecordReader, ReadsAHugeFieldInOnePiece)
{
    // Every thousandth character is special: a comma at 0, a quote at 1000, a line feed at 2000, a
    // comma again at 3000. The writer must quote and double them, and the reader must undo that
    // across the whole megabyte.
    std::string big(1 << 20, 'x');
    for (std::size_t i = 0; i < big.size(); i += 1000)
        big[i] = i % 3000 == 0 ? ',' : (i % 3000 == 1000 ? '"' : '\n');
    const std::vector<Value> line = {text(big), num(1)};
    auto quoted = RecordReader::fromBytes(RecordWriter::formatLine(line));
    EXPECT_EQ(readAllFields(quoted), line);

    // Without quotes the comma alone ends the field, so the reader has to look for it through a
    // megabyte of text.
    auto bare = RecordReader::fromBytes(std::string(1 << 20, 'y') + ",2");
    EXPECT_EQ(readAllFields(bare), (std::vector{text(std::string(1 << 20, 'y')), num(2)}));
}

TEST(RecordReader, OpenFailsForWhatIsNotAReadableFile)
{
    TempFolder folder;
    std::filesystem::create_directory(folder / "a folder");
    struct Case {
        const char *name;
        std::filesystem::path path;
        const char *reason;
    };
    const Case cases[] = {
        {"missing file", folder / "missing.mtx", "No such file or directory"},
        {"missing folder", folder / "nowhere" / "bike.mtx", "No such file or directory"},
        {"a folder", folder / "a folder", "Is a directory"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto reader = RecordReader::open(c.path);
        // Stops here on an unexpected success, because error() has a meaning only after a failure.
        ASSERT_FALSE(reader);
        EXPECT_EQ(reader.error(), (FileError{c.path, c.reason}));
    }
}

} // namespace
} // namespace moltrax
