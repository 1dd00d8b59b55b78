/*
 * Checks how bytes become values or decoded text, and how opening or reading a file fails. Many
 * tests parse bytes in memory through RecordReader::fromBytes; the others put files in a temporary
 * folder and go through open, readRecordFile or readTextFile. A reader keeps its position from one
 * call to the next, so the order of reads within a test matters. Errors are compared whole, path
 * and reason together. Work that could wait without end or use up memory runs on another thread or
 * in a child process, so that the test can still report it.
 */
#include "ValueMakers.h"

#include "core/records/RecordReader.h"
#include "core/records/RecordWriter.h"
#include "core/records/TextEncoding.h"
#include "support/files/Bytes.h"
#include "support/files/SampleRecords.h"
#include "support/files/TempFolder.h"

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

using namespace std::string_literals;

namespace moltrax {
namespace {

// Stops at the first read that gives no field and leaves the reader at its end, so a reader can be
// drained once only.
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
    const Value none;
    // A comma announces one more field, while a line end announces nothing: "1," and a line end
    // give 1 and an empty value, but an empty line gives no field at all. What cannot be read as a
    // number or a date stays as text instead of failing, so 1e999, too large for a double, comes
    // back as the text "1e999". The row with NUL bytes needs the s suffix to keep what follows the
    // first NUL.
    const std::vector<ReadCase> cases = {
        {"a full record line", sampleProjectLine, sampleProjectValues()},
        {"quoted text keeps commas, edge spaces and line ends",
         "\" a, b \r\nc \",1\r\n",
         {text(" a, b \r\nc "), num(1)}},
        {"empty text", "\"\",\"\"\r\n", {text(""), text("")}},
        {"two commas side by side", "1,,2\r\n", {num(1), none, num(2)}},
        {"comma before the line end", "1,\r\n", {num(1), none}},
        {"an empty line is no record line", "1\r\n\r\n2\r\n", {num(1), num(2)}},
        {"nor is a line of blanks", "1\r\n \t\n2\r\n", {num(1), num(2)}},
        {"empty lines before the first", "\r\n\n\"a\"\r\n", {text("a")}},
        {"a line end alone", "\r\n", {}},
        {"empty lines at the end", "\"a\",1\r\n\r\n\r\n", {text("a"), num(1)}},
        {"Ctrl-Z ends the file", "\"a\",1\r\n\x1A", {text("a"), num(1)}},
        {"Ctrl-Z right after the last field", "\"a\",1\x1A", {text("a"), num(1)}},
        {"Ctrl-Z before the last line end", "\"a\",1\x1A\r\n", {text("a"), num(1)}},
        {"Ctrl-Z padding", "\"a\"\r\n\x1A\x1A\x1A", {text("a")}},
        {"Ctrl-Z alone", "\x1A", {}},
        {"a comma before the line end keeps its field before Ctrl-Z", "1,\r\n\x1A", {num(1), none}},
        {"Ctrl-Z with data after it is an ordinary character",
         "\"a\x1A\",\x1A,1\r\n",
         {text("a\x1A"), text("\x1A"), num(1)}},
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
        {"a quote that never closes after a doubled quote keeps that quote", "1,\"a\"\"", {num(1), text("a\"")}},
        {"NUL bytes are ordinary characters", "\"a\0b\",\0\r\n"s, {text("a\0b"s), text("\0"s)}},
        {"invalid UTF-8 reads as Windows-1252",
         "\"caf\xE9\",\x80,\x81\r\n",
         {text("caf\xC3\xA9"), text("\xE2\x82\xAC"), text("\xC2\x81")}},
        {"UTF-8 stays UTF-8", "\"caf\xC3\xA9 \xE2\x82\xAC\"\r\n", {text("caf\xC3\xA9 \xE2\x82\xAC")}},
        {"a byte order mark is dropped", "\xEF\xBB\xBF\"a\"\r\n", {text("a")}},
        {"each field is UTF-8 or Windows-1252 on its own",
         "\"caf\xC3\xA9\",\"caf\xE9\",caf\xE9 ,#caf\xE9#,#caf\xE9\r\n",
         {text("caf\xC3\xA9"), text("caf\xC3\xA9"), text("caf\xC3\xA9"), text("caf\xC3\xA9"), text("caf\xC3\xA9")}},
        {"a byte order mark is dropped before Windows-1252 too", "\xEF\xBB\xBF\"caf\xE9\"\r\n", {text("caf\xC3\xA9")}},
        {"an empty file", "", {}},
        {"only blanks", "  \t ", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto reader = RecordReader::fromBytes(c.bytes);
        // Read as the file readers do: until the end of file, which comes right after the last field.
        std::vector<Value> fields;
        // atEnd has to look past empty lines and closing Ctrl-Z bytes. If it answered false after
        // the last field of "1\r\n\r\n", the loop would go round again and the assertion on the
        // field would fail.
        while (!reader.atEnd()) {
            auto field = reader.readField();
            ASSERT_TRUE(field) << "a read before the end of file gets a field";
            fields.push_back(std::move(*field));
        }
        EXPECT_EQ(fields, c.expected);
        EXPECT_EQ(reader.readField(), std::nullopt) << "a read after the end keeps failing";
    }
}

TEST(RecordReader, ReadsEachByteFrom0x80To0x9FAsItsWindows1252Character)
{
    // The five bytes Windows-1252 leaves undefined read as the control characters of the same number, so that
    // no byte is lost and the text can be written back.
    const std::pair<char, const char *> table[] = {
        {'\x80', "\u20AC"}, {'\x81', "\u0081"}, {'\x82', "\u201A"}, {'\x83', "\u0192"}, {'\x84', "\u201E"},
        {'\x85', "\u2026"}, {'\x86', "\u2020"}, {'\x87', "\u2021"}, {'\x88', "\u02C6"}, {'\x89', "\u2030"},
        {'\x8A', "\u0160"}, {'\x8B', "\u2039"}, {'\x8C', "\u0152"}, {'\x8D', "\u008D"}, {'\x8E', "\u017D"},
        {'\x8F', "\u008F"}, {'\x90', "\u0090"}, {'\x91', "\u2018"}, {'\x92', "\u2019"}, {'\x93', "\u201C"},
        {'\x94', "\u201D"}, {'\x95', "\u2022"}, {'\x96', "\u2013"}, {'\x97', "\u2014"}, {'\x98', "\u02DC"},
        {'\x99', "\u2122"}, {'\x9A', "\u0161"}, {'\x9B', "\u203A"}, {'\x9C', "\u0153"}, {'\x9D', "\u009D"},
        {'\x9E', "\u017E"}, {'\x9F', "\u0178"},
    };
    for (const auto &[byte, character] : table) {
        // Cast to unsigned char first: where char is signed, 0x80 would be negative and print as
        // ffffff80.
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int(static_cast<unsigned char>(byte)));
        // The letter before the byte makes the field invalid as UTF-8 for each row, since none of
        // these bytes can follow an ASCII letter there. That is what sends it to the Windows-1252
        // table.
        auto reader = RecordReader::fromBytes(std::string("\"a") + byte + "\"\r\n");
        EXPECT_EQ(reader.readField(), text(std::string("a") + character));
    }
}

TEST(RecordReader, AFileWhollyInWindows1252ReadsAsItAlwaysDid)
{
    // As the whole file decoded at once read it: every byte from 0x80 up in a field of its own, and texts as an
    // older Windows program wrote them.
    std::string bytes;
    // The counter is an int because an unsigned char could never exceed 0xFF, and the loop would
    // not end.
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        bytes += std::string("\"") + static_cast<char>(byte) + "\",";
    bytes += "\"Caf\xE9 cr\xE8me\",\xD1"
             "and\xFA,#50 \x80#,\"\xAB \x96 \xBB\"\r\n";
    // One reader gets the raw bytes and decides the encoding field by field; the other gets text
    // already turned into UTF-8. No field with a high byte here is valid UTF-8, so both ways must
    // agree.
    auto perField = RecordReader::fromBytes(bytes);
    auto whole = RecordReader::fromBytes(decodeWindows1252(bytes));
    const auto read = readAllFields(perField);
    // 128 fields from the loop and four from the closing line. The count also guards against two
    // readers that agree only because both stopped early.
    EXPECT_EQ(read.size(), 132u);
    EXPECT_EQ(read, readAllFields(whole));
}

TEST(RecordReader, ReadingPastTheEndLeavesTheRemainingTargetsAlone)
{
    TempFolder folder;
    const std::vector<Value> line = sampleProjectValues();
    // The span presents the single line as a list of one line without copying it.
    ASSERT_TRUE(replaceFile(folder / "bike.mtx", std::span(&line, 1)));

    auto reader = RecordReader::open(folder / "bike.mtx");
    ASSERT_TRUE(reader);
    // Filled with a marker value, so that a target overwritten with an empty value would show.
    std::vector<Value> targets(55, text("kept"));
    // The file holds seven fields and 55 are asked for: the count returned is the only sign of how
    // many targets are filled, and the other 48 keep their marker.
    EXPECT_EQ(reader->readFields(targets), 7u);
    EXPECT_EQ(std::vector(targets.begin(), targets.begin() + 7), line);
    EXPECT_EQ(std::vector(targets.begin() + 7, targets.end()), std::vector<Value>(48, text("kept")));
    EXPECT_TRUE(reader->atEnd());
}

TEST(RecordReader, ReadsAsManyFieldsAsAskedAcrossLineEnds)
{
    std::string bytes;
    // Commas go between the numbers only; one after the last would add an empty field before the
    // line end.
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

    // Fields 0 to 7 are taken, so 8 to 54 make 47, and the 48th comes from the second line: a line
    // end does not stop readFields.
    std::vector<Value> rest(48);
    EXPECT_EQ(reader.readFields(rest), 48u);
    EXPECT_EQ(rest.back(), text("second line"));
    EXPECT_TRUE(reader.atEnd());
}

TEST(RecordReader, ReadsAHugeFieldInOnePiece)
{
    std::string big(1 << 20, 'x');
    // Every thousandth character is one that needs care: a comma at 0, a quote at 1000, a line
    // feed at 2000, then the same again. The writer has to quote the field and double its quotes,
    // and the reader has to undo both over a full MiB.
    for (std::size_t i = 0; i < big.size(); i += 1000)
        big[i] = i % 3000 == 0 ? ',' : (i % 3000 == 1000 ? '"' : '\n');
    const std::vector<Value> line = {text(big), num(1)};
    auto quoted = RecordReader::fromBytes(RecordWriter::formatLine(line));
    EXPECT_EQ(readAllFields(quoted), line);

    // The unquoted path: this field is ended by the comma alone, and the last one by the end of
    // the data.
    auto bare = RecordReader::fromBytes(std::string(1 << 20, 'y') + ",2");
    EXPECT_EQ(readAllFields(bare), (std::vector{text(std::string(1 << 20, 'y')), num(2)}));
}

// Opens on another thread, so that an open that waits can still be reported: after the timeout a writer comes
// along, which frees an open waiting on a pipe.
std::expected<RecordReader, FileError> openWithin(const std::filesystem::path &path, std::chrono::seconds timeout)
{
    // The lambda holds the path by reference, which is sound because this function does not return
    // before the thread is done.
    auto opening = std::async(std::launch::async, [&] { return RecordReader::open(path); });
    if (opening.wait_for(timeout) == std::future_status::timeout) {
        ADD_FAILURE() << "opening " << path << " waited";
        // O_NONBLOCK keeps this open from waiting in its turn: on a pipe that nobody is reading it
        // fails at once.
        if (const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0)
            ::close(fd);
    }
    // Waits for the thread, and passes on an exception thrown there.
    return opening.get();
}

TEST(RecordReader, OpenRefusesWhatIsNotARecordFileWithoutWaiting)
{
    TempFolder folder;
    std::filesystem::create_directory(folder / "a folder");
    // A plain blocking open for reading would wait here until some process opened the pipe for
    // writing.
    ASSERT_EQ(::mkfifo((folder / "pipe.mrs").c_str(), 0600), 0);
    {
        // Sparse: the size is there, the disk space is not.
        const int fd = ::open((folder / "huge.mrs").c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        // One byte over the limit, the smallest size that must be refused.
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(maxRecordFileBytes) + 1), 0);
        ::close(fd);
    }
    struct Case {
        const char *name;
        std::filesystem::path path;
        const char *reason;
    };
    const Case cases[] = {
        {"missing file", folder / "missing.mtx", "No such file or directory"},
        {"missing folder", folder / "nowhere" / "bike.mtx", "No such file or directory"},
        {"a folder", folder / "a folder", "Is a directory"},
        {"a pipe without a writer", folder / "pipe.mrs", "Not a regular file"},
        {"a device without end", "/dev/zero", "Not a regular file"},
        {"a file larger than any record file", folder / "huge.mrs", "File too large for a record file (over 64 MiB)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto reader = openWithin(c.path, std::chrono::seconds(10));
        ASSERT_FALSE(reader);
        EXPECT_EQ(reader.error(), (FileError{c.path, c.reason}));
        // readTextFile has to refuse the same paths with the same reasons as open.
        EXPECT_EQ(readTextFile(c.path), std::unexpected(FileError{c.path, c.reason}));
    }
}

TEST(RecordReader, ReadsAnotherProgramsTextFileAsARecordFileIsDecoded)
{
    TempFolder folder;
    // The last row shows that the encoding is chosen line by line: its middle line is invalid
    // UTF-8 and is converted, while the lines around it stay as they are. Line ends are kept as
    // found, LF and CRLF alike.
    const struct {
        const char *name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"Windows-1252 ended by Ctrl-Z", "date;notes\r\n2024-03-07;Caf\xE9\x1A", "date;notes\r\n2024-03-07;Caf\u00E9"},
        {"UTF-8 with a byte order mark",
         "\xEF\xBB\xBF"
         "Caf\u00E9\n",
         "Caf\u00E9\n"},
        {"a line of Windows-1252 among lines of UTF-8",
         "\xEF\xBB\xBF"
         "Caf\u00E9\nCaf\xE9\r\n\u00E9t\u00E9",
         "Caf\u00E9\nCaf\u00E9\r\n\u00E9t\u00E9"},
    };
    for (const auto &c : cases) {
        writeBytes(folder / "export.csv", c.bytes);
        // The result is compared with plain text, so an error counts as a mismatch too.
        EXPECT_EQ(readTextFile(folder / "export.csv"), c.text) << c.name;
    }
}

// Address space limits and the sanitizers' shadow memory do not mix.
#if !defined(__SANITIZE_ADDRESS__)
// The private writable memory of this process, as RLIMIT_DATA counts it.
rlim_t dataBytes()
{
    std::ifstream status("/proc/self/status");
    // Goes through the file word by word; a number is read only once the key matches, and the
    // shift turns its kB into bytes.
    for (std::string key; status >> key;) {
        rlim_t kilobytes = 0;
        if (key == "VmData:" && status >> kilobytes)
            return kilobytes << 10;
    }
    return 0;
}

TEST(RecordReader, RunningOutOfMemoryIsAnErrorNotTheEnd)
{
    TempFolder folder;
    // Windows-1252 takes more room once decoded: its one huge field runs out as it is decoded. Valid UTF-8 runs out
    // when the parse copies its field. Written a piece at a time: memory this process freed and kept would
    // give the child room beyond its limit.
    const auto write = [&](const char *name, const char *start, char filler, const char *end) {
        // The stream is closed when the lambda returns, so the whole file is written out before a
        // child reads it.
        std::ofstream out(folder / name, std::ios::binary);
        out << start;
        const std::string piece(1 << 16, filler);
        // 384 pieces of 64 KiB make 24 MiB: under the 64 MiB limit on record files, so the size is
        // not what gets refused. One such block fits in the 32 MiB of room given below, but a
        // second beside it does not, and \xE9 decoded to two bytes each needs 48 MiB.
        for (int i = 0; i < 24 * 16; ++i)
            out << piece;
        out << end;
    };
    // With no quote, comma or line end, the whole file is one bare field.
    write("decoded.mrs", "", '\xE9', "");
    write("copied.mrs", "\"", 'x', "\"\r\n");
    for (const char *name : {"decoded.mrs", "copied.mrs"}) {
        SCOPED_TRACE(name);
        // A process of its own, because the limit would otherwise stay on the test program and
        // starve the tests after it.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The data limit, unlike the address space limit, also covers heaps that other threads' arenas
            // reserved earlier and the allocator falls back on.
            const rlim_t room = dataBytes() + (32 << 20);
            // Soft and hard limit alike. The room is counted from what the process already uses,
            // so it is the same 32 MiB however much earlier tests have left allocated.
            const rlimit limit{room, room};
            ::setrlimit(RLIMIT_DATA, &limit);
            const FileError outOfMemory{folder / name, "Cannot allocate memory"};
            // The child reports through its exit code, since a failed expectation in it would not
            // reach the parent. A read that took the lack of memory for the end of the file would
            // count as success here, and so exit with 1.
            const auto read = readRecordFile(folder / name, [](RecordReader &reader) { return reader.readField(); });
            ::_exit(!read && read.error() == outOfMemory ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // WIFEXITED comes first because the exit code means nothing for a child ended by a signal,
        // as after an exception nobody caught.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
}
#endif

} // namespace
} // namespace moltrax
