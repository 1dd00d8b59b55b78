/*
 * Checks that a service record survives being written to a file and read back, and that odd or
 * damaged files still give a usable record. A record is one line of seventeen comma-separated
 * fields: six quoted texts, five bare tick numbers, then six more quoted texts. Most tests write
 * bytes into a temporary folder, read them with readServiceFile and compare fields or the whole
 * record. Failures come back as an error holding the path and the reason.
 */
#include "core/model/service/ServiceFile.h"
#include "support/files/Bytes.h"
#include "support/files/SampleRecords.h"
#include "support/files/TempFolder.h"

#include <gtest/gtest.h>

using namespace moltrax;

namespace {

// Builds a record whose texts hold what a comma-separated format can easily lose: commas, quotes,
// line breaks within a field, and spaces at both ends.
ServiceRecord fullRecord()
{
    ServiceRecord r;
    r.dealerAddress = "12 Main St, Suite \"B\"\r\nSpringfield";
    r.year = "1999";
    r.make = "Harley-Davidson";
    r.model = "FXR, Super Glide";
    r.vin = "1HD1EBL10XY012345";
    r.licencePlate = " ABC 123 ";
    r.oilChange = 1;
    r.airFilter = 0;
    r.sparkPlugs = 1;
    r.transmission = 0;
    r.regularService = 1;
    r.odometer = "12,500";
    r.date = "2012-08-11";
    r.fax = "555-0100";
    r.phone = "555-0101";
    r.dealership = "Joe's \"Big\" Cycles";
    r.notes = "Oil \"20W50\"\r\nPlugs gapped, 0.038\r\n";
    return r;
}

TEST(ServiceFile, WritesOneRecordLineInFileOrderAndReadsItBack)
{
    TempFolder folder;
    const auto path = folder / "Shadow.mrs";
    // Most texts hold their own position in the line, so year is "2" and odometer is "12", and a
    // misplaced field shows up in the bytes. The ticks at positions 7 to 11 alternate between 1
    // and 0, so swapped neighbours show too.
    ServiceRecord r;
    r.dealerAddress = "A";
    r.year = "2";
    r.make = "3";
    r.model = "4";
    r.vin = "5";
    r.licencePlate = "6";
    r.oilChange = 1;
    r.airFilter = 0;
    r.sparkPlugs = 1;
    r.transmission = 0;
    r.regularService = 1;
    r.odometer = "12";
    r.date = "13";
    r.fax = "14";
    r.phone = "15";
    r.dealership = "16";
    r.notes = "17";
    ASSERT_TRUE(writeServiceFile(path, r));
    EXPECT_EQ(readBytes(path),
              "\"A\",\"2\",\"3\",\"4\",\"5\",\"6\",1,0,1,0,1,\"12\",\"13\",\"14\",\"15\",\"16\",\"17\"\r\n");
    // The result equals the record only if reading succeeded, so this one comparison covers both
    // success and content.
    EXPECT_EQ(readServiceFile(path), r);
}

TEST(ServiceFile, TextsWithLineBreaksCommasQuotesAndSpacesComeBackWhole)
{
    TempFolder folder;
    const auto path = folder / "Shadow.mrs";
    ASSERT_TRUE(writeServiceFile(path, fullRecord()));
    EXPECT_EQ(readServiceFile(path), fullRecord());
}

TEST(ServiceFile, ReadingGivesTheLastRecordLine)
{
    struct Case {
        const char *name;
        std::string bytes;
        std::string year, notes;
        std::optional<std::int16_t> oil, service;
    };
    // Year is the second field, oil change the seventh, regular service the eleventh and notes the
    // last. The two lines differ in all four, so the result tells which line was used.
    const std::string first =
        "\"a\",\"1999\",\"m\",\"o\",\"v\",\"l\",1,0,0,0,1,\"o\",\"d\",\"f\",\"p\",\"s\",\"first\"\r\n";
    const std::string second =
        "\"a\",\"2004\",\"m\",\"o\",\"v\",\"l\",0,0,0,0,0,\"o\",\"d\",\"f\",\"p\",\"s\",\"second\"\r\n";
    const Case cases[] = {
        {"one line", first, "1999", "first", 1, 1},
        {"two lines", first + second, "2004", "second", 0, 0},
        // A last line cut short after its year keeps the fields of the line before it from there on.
        {"last line cut short", first + "\"a\",\"2010\"\r\n", "2010", "first", 1, 1},
        {"empty file", "", "", "", 0, 0},
        {"only blank lines", "\r\n\r\n", "", "", 0, 0},
        {"only spaces", "   ", "", "", 0, 0},
    };
    for (const Case &c : cases) {
        // A new folder for each case keeps one case's file from being seen by the next.
        TempFolder folder;
        writeBytes(folder / "x.mrs", c.bytes);
        const auto record = readServiceFile(folder / "x.mrs");
        // The record is dereferenced below, so a failed read has to stop the test here.
        ASSERT_TRUE(record) << c.name;
        EXPECT_EQ(record->year, c.year) << c.name;
        EXPECT_EQ(record->notes, c.notes) << c.name;
        EXPECT_EQ(record->oilChange, c.oil) << c.name;
        EXPECT_EQ(record->regularService, c.service) << c.name;
    }
}

TEST(ServiceFile, AFileEndedByCtrlZOrEmptyLinesReadsItsRealFields)
{
    TempFolder folder;
    const auto path = folder / "Shadow.mrs";
    ASSERT_TRUE(writeServiceFile(path, fullRecord()));
    const std::string line = readBytes(path);
    // The written line already ends in a line break, so these endings add a Ctrl-Z, a blank line,
    // blank lines with a Ctrl-Z, or a line of spaces and a tab. As the last record line wins, none
    // of them may count as a record, or it could replace fields already read.
    for (const std::string ending : {"\x1A", "\r\n", "\r\n\r\n\x1A", " \t\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(ending));
        writeBytes(path, line + ending);
        EXPECT_EQ(readServiceFile(path), fullRecord());
    }
}

TEST(ServiceFile, EmptyFileGivesEmptyTextsAndUntickedBoxes)
{
    TempFolder folder;
    ASSERT_TRUE(createServiceFile(folder / "new.mrs"));
    EXPECT_EQ(readBytes(folder / "new.mrs"), "");
    // A default-constructed record must therefore match what an empty file gives, with ticks of 0
    // and not nullopt. Changing the defaults in ServiceRecord would break this.
    EXPECT_EQ(readServiceFile(folder / "new.mrs"), ServiceRecord{});
}

TEST(ServiceFile, TickFieldsThatDoNotConvertAreLeftUnknown)
{
    struct Case {
        const char *field;
        std::optional<std::int16_t> tick;
    };
    // An empty field without quotes counts as 0, but an empty quoted text is not a number and
    // gives nullopt. Any whole number that fits 16 bits is kept, so 2 and -1 stay as they are,
    // while 40000 exceeds 32767 and is unknown.
    const Case cases[] = {
        {"1", 1},
        {"0", 0},
        {"2", 2},
        {"\"1\"", 1},
        {"-1", -1},
        {"", 0},
        {"\"\"", std::nullopt},
        {"yes", std::nullopt},
        {"40000", std::nullopt},
        {"1.5", std::nullopt},
        {"#2012-08-11#", std::nullopt},
    };
    for (const Case &c : cases) {
        TempFolder folder;
        // The field under test goes in seventh place, after six texts, and the four ticks after it
        // are all 1.
        writeBytes(folder / "x.mrs", "\"a\",\"y\",\"m\",\"o\",\"v\",\"l\"," + std::string(c.field) +
                                         ",1,1,1,1,\"o\",\"d\",\"f\",\"p\",\"s\",\"n\"\r\n");
        const auto record = readServiceFile(folder / "x.mrs");
        ASSERT_TRUE(record) << c.field;
        EXPECT_EQ(record->oilChange, c.tick) << c.field;
        // The next tick and the last text show that a bad value neither shifts the later fields
        // nor ends the reading.
        EXPECT_EQ(record->airFilter, 1) << c.field;
        EXPECT_EQ(record->notes, "n") << c.field;
    }
}

TEST(ServiceFile, DamagedFilesReadWithoutHarm)
{
    struct Case {
        const char *name;
        std::string bytes;
    };
    // The garbage has an explicit length of 9 because its first byte is a NUL, which would
    // otherwise end the string at once. The huge field is 1 << 20, or 1048576, characters long.
    const Case cases[] = {
        {"unterminated quote", "\"a\",\"1999\",\"never closed"},
        {"binary garbage", std::string("\x00\xff\x01,\x80\"\r\n\x7f", 9)},
        {"huge field", quotedField(std::string(1 << 20, 'x'))},
        {"invalid UTF-8", "\"Caf\xe9\",\"1999\"\r\n"},
    };
    for (const Case &c : cases) {
        TempFolder folder;
        writeBytes(folder / "x.mrs", c.bytes);
        EXPECT_TRUE(readServiceFile(folder / "x.mrs")) << c.name;
    }
    TempFolder folder;
    writeBytes(folder / "x.mrs", "\"Caf\xe9\"\r\n");
    // The lone byte E9 is not valid UTF-8, so it is read as the single-byte code for é and comes
    // back as the UTF-8 pair C3 A9.
    EXPECT_EQ(readServiceFile(folder / "x.mrs")->dealerAddress, "Caf\xc3\xa9");
}

TEST(ServiceFile, FailuresNameTheFileAndTheReason)
{
    TempFolder folder;
    const auto missing = readServiceFile(folder / "missing.mrs");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().path, folder / "missing.mrs");

    // A folder standing where the file should go makes the write fail whatever the user's
    // permissions are.
    std::filesystem::create_directory(folder / "folder.mrs");
    const auto onFolder = writeServiceFile(folder / "folder.mrs", fullRecord());
    ASSERT_FALSE(onFolder);
    EXPECT_FALSE(onFolder.error().reason.empty());
    // The parent folder "nowhere" does not exist, and creating a service file does not make it.
    EXPECT_FALSE(createServiceFile(folder / "nowhere" / "x.mrs"));
    // On Linux, writes to /dev/full fail as if the disk had no room, so this shows that a failed
    // write is reported with the system's own reason.
    const auto full = writeServiceFile("/dev/full", fullRecord());
    ASSERT_FALSE(full);
    EXPECT_EQ(full.error().reason, "No space left on device");
}

} // namespace
