/*
 * Pins down the project file format byte for byte and checks that what is written reads back the
 * same. A record becomes one line: seven base fields in the short form, followed by 48 custom
 * fields in the long form. Reading takes an upper limit on the fields and reports how many it
 * found, so either form can be read with either limit. The same fixed record and moment run
 * through most tests, and their exact texts recur in the expected lines. The project list and
 * picture list, which grow by one line at a time, are covered at the end.
 */
#include "core/model/projects/ProjectFile.h"
#include "core/records/WorkingFolder.h"
#include "support/files/Bytes.h"
#include "support/files/TempFolder.h"

#include <gtest/gtest.h>

#include <set>

using namespace moltrax;

namespace {

// A fixed moment with a time of day, so that it is written in full. Expected lines below spell it
// out as 2012-08-11 14:03:27.
const DateTime afternoon{2012, 8, 11, 14, 3, 27};

// The picture is left without a value and the custom fields stay empty, which is also how a
// short-form file reads back. That lets tests compare a read record with this one directly.
ProjectRecord bike()
{
    ProjectRecord r;
    r.year = "1999";
    r.make = "Harley";
    r.model = "FXR";
    r.bought = "N/A";
    r.sold = "N/A";
    r.written = afternoon;
    return r;
}

// The custom text of field 8 to 55.
std::string &field(ProjectRecord &r, std::size_t number)
{
    // Field 8 is custom[0] and field 55 is custom[47]. A number below 8 would wrap round to a huge
    // index, so callers must stay within the range.
    return r.custom[number - projectFirstCustomField];
}

// A long-form record whose every custom field is distinct, some holding what the format must carry exactly.
ProjectRecord customizedBike()
{
    ProjectRecord r = bike();
    // The comma would split the path in two if the field were not quoted.
    r.picture = "/home/joe/Pictures/fxr, side view.jpg";
    for (std::size_t i = 0; i < r.custom.size(); ++i)
        r.custom[i] = "detail " + std::to_string(i + 8);
    // The spaces at both ends must survive: trimming belongs to the entry texts, not to the file
    // format.
    field(r, 14) = "  Wiseco, 10.5:1  ";
    // Line breaks and double quotes inside a text must not be taken for the end of the field or of
    // the line.
    field(r, 27) = "Candy red,\r\nhand-laid \"ghost\" flames\r\n";
    // An empty text in the middle has to keep its place, or every later field would move up by
    // one.
    field(r, 33) = "";
    // The last field holds a line break too, right before the one that ends the record.
    field(r, 55) = "Front: 4-piston\r\nRear: stock";
    return r;
}

// Texts stand in double quotes and the moment between number signs, with CR LF at the end. The
// cases turn on the difference between a picture with no value, written as nothing between two
// commas, and one that is an empty text, written as two quotes.
TEST(ProjectFile, ShortFormLinesAreExact)
{
    struct Case {
        const char *name;
        ProjectRecord record;
        std::string line;
    };
    ProjectRecord withPicture = bike();
    withPicture.picture = "C:\\bikes\\fxr.jpg";
    ProjectRecord emptyPicture = bike();
    emptyPicture.picture = "";
    ProjectRecord midnight = bike();
    // The time fields are left at zero here, and the written form then drops the time altogether.
    midnight.written = DateTime{2012, 8, 11};
    const Case cases[] = {
        {"no picture yet: field 6 has no value", bike(),
         "\"1999\",\"Harley\",\"FXR\",\"N/A\",\"N/A\",,#2012-08-11 14:03:27#\r\n"},
        {"a picture path", withPicture,
         "\"1999\",\"Harley\",\"FXR\",\"N/A\",\"N/A\",\"C:\\bikes\\fxr.jpg\",#2012-08-11 14:03:27#\r\n"},
        {"an empty picture path is an empty text", emptyPicture,
         "\"1999\",\"Harley\",\"FXR\",\"N/A\",\"N/A\",\"\",#2012-08-11 14:03:27#\r\n"},
        {"a midnight moment is the date alone", midnight,
         "\"1999\",\"Harley\",\"FXR\",\"N/A\",\"N/A\",,#2012-08-11#\r\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatProjectFile(c.record, ProjectForm::Short), c.line) << c.name;
}

// The same fully filled record gives 7 values or 7 + 48 = 55, so the form alone decides what is
// written.
TEST(ProjectFile, ShortFormLeavesTheCustomFieldsOut)
{
    EXPECT_EQ(projectFileValues(customizedBike(), ProjectForm::Short).size(), 7u);
    EXPECT_EQ(projectFileValues(customizedBike(), ProjectForm::Long).size(), 55u);
}

// Only spaces at the two ends go. The double space inside a name stays, and so does a leading tab.
// A text of nothing but spaces counts as empty and is stored as N/A.
TEST(ProjectFile, EntryTextsAreTrimmedOfSpacesAndNAWhenEmpty)
{
    struct Case {
        const char *typed, *stored;
    };
    const Case cases[] = {
        {" 1999 ", "1999"},   {"1999", "1999"},           {"", "N/A"},
        {"   ", "N/A"},       {"Road King", "Road King"}, {"  Road  King  ", "Road  King"},
        {"\t1999", "\t1999"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(projectEntryText(c.typed), c.stored) << '"' << c.typed << '"';
}

TEST(ProjectFile, LongFormLineStartsWithTheBaseFieldsThenTheCustomFieldsInOrder)
{
    ProjectRecord r = bike();
    // Every custom field holds its own field number, so a swapped or missing field shows in the
    // expected line by its number.
    for (std::size_t i = 0; i < r.custom.size(); ++i)
        r.custom[i] = std::to_string(i + 8);
    std::string expected = "\"1999\",\"Harley\",\"FXR\",\"N/A\",\"N/A\",,#2012-08-11 14:03:27#";
    // Inside this loop the name field is the number, not the helper function above.
    for (int field = 8; field <= 55; ++field)
        expected += ",\"" + std::to_string(field) + "\"";
    expected += "\r\n";
    EXPECT_EQ(formatProjectFile(r, ProjectForm::Long), expected);
}

// The awkward texts of the customized bike make this a test of quoting as well as of order.
TEST(ProjectFile, LongFormReadsBackFieldForField)
{
    TempFolder folder;
    const ProjectRecord written = customizedBike();
    ASSERT_TRUE(writeProjectFile(folder / "fxr.mtx", written, ProjectForm::Long));
    const auto read = readProjectFile(folder / "fxr.mtx", projectLongFieldCount);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->count, 55u);
    EXPECT_EQ(read->record.year, written.year);
    EXPECT_EQ(read->record.picture, written.picture);
    EXPECT_EQ(read->record.written, written.written);
    // Comparing field by field first names the one that differs. The comparison of whole records
    // afterwards covers the members not listed here.
    for (std::size_t i = 0; i < written.custom.size(); ++i)
        EXPECT_EQ(read->record.custom[i], written.custom[i]) << "field " << i + projectFirstCustomField;
    EXPECT_EQ(read->record, written);
}

// The number passed to the reader is a limit, not a demand: a long file read for seven fields
// stops there, and a short file read for 55 gives its seven without an error.
TEST(ProjectFile, SevenFieldsFromEitherForm)
{
    TempFolder folder;
    ASSERT_TRUE(writeProjectFile(folder / "long.mtx", customizedBike(), ProjectForm::Long));
    ASSERT_TRUE(writeProjectFile(folder / "short.mtx", bike(), ProjectForm::Short));

    const auto fromLong = readProjectFile(folder / "long.mtx", projectBaseFieldCount);
    ASSERT_TRUE(fromLong);
    EXPECT_EQ(fromLong->count, 7u);
    EXPECT_EQ(fromLong->record.picture, customizedBike().picture);
    EXPECT_EQ(fromLong->record.custom[0], "") << "a read of seven fields stops at the seventh";

    const auto fromShort = readProjectFile(folder / "short.mtx", projectLongFieldCount);
    ASSERT_TRUE(fromShort);
    EXPECT_EQ(fromShort->count, 7u);
    // Fields are asked for by their number counted from 1, so 7 is the last base field and 8 the
    // first custom one.
    EXPECT_TRUE(fromShort->has(7));
    EXPECT_FALSE(fromShort->has(8));
    EXPECT_EQ(fromShort->record, bike()) << "the custom fields of a short-form file come out empty";
}

// Ctrl-Z is the old end-of-file mark of DOS text files. Neither it nor empty lines may be counted
// as a further field.
TEST(ProjectFile, AFileEndedByCtrlZOrEmptyLinesReadsAsItsFields)
{
    const std::string endings[] = {"\x1A", "\r\n", "\r\n\x1A", "\r\n\r\n", "\x1A\r\n"};
    for (const auto form : {ProjectForm::Short, ProjectForm::Long}) {
        const ProjectRecord written = form == ProjectForm::Short ? bike() : customizedBike();
        std::string line = formatProjectFile(written, form);
        // Without this, every ending would follow a line break already there, and the case of
        // Ctrl-Z straight after the last field would never be tried.
        line.erase(line.size() - 2); // the CR LF comes with each ending
        for (const std::string &ending : endings) {
            SCOPED_TRACE(testing::PrintToString(ending));
            TempFolder folder;
            writeBytes(folder / "bike.mtx", line + ending);
            // The short form is read with the long limit on purpose: an extra field made from the
            // ending would raise the count from 7 to 8, which a limit of 7 would hide.
            const auto read = readProjectFile(folder / "bike.mtx", projectLongFieldCount);
            ASSERT_TRUE(read);
            EXPECT_EQ(read->count, form == ProjectForm::Short ? 7u : 55u);
            EXPECT_EQ(read->record, written);
        }
    }
}

// Damage is not an error to the field reader. It gives the fields it could find, their count, and
// empty texts for the rest; a picture that was not reached has no value.
TEST(ProjectFile, ShortAndDamagedFilesGiveWhatTheyHold)
{
    struct Case {
        const char *name;
        std::string bytes;
        std::size_t count;
        // Left empty, this skips the comparison of the texts and the picture, so the garbage case
        // checks the count alone.
        std::vector<std::string> firstFive;
        std::optional<std::string> picture;
    };
    // The garbage is built with an explicit length because its first byte is zero, which would
    // otherwise end the string at once. The unterminated quote keeps the text up to the end of the
    // bytes as its second field.
    const Case cases[] = {
        {"empty file", "", 0, {"", "", "", "", ""}, std::nullopt},
        {"three fields", "\"1999\",\"Harley\",\"FXR\"\r\n", 3, {"1999", "Harley", "FXR", "", ""}, std::nullopt},
        {"unquoted year reads as its number",
         "1999,Harley,FXR,N/A,N/A,\"/p.png\",#2012-08-11#\r\n",
         7,
         {"1999", "Harley", "FXR", "N/A", "N/A"},
         "/p.png"},
        {"unterminated quote", "\"1999\",\"Harl", 2, {"1999", "Harl", "", "", ""}, std::nullopt},
        {"field 6 with no value",
         "\"a\",\"b\",\"c\",\"d\",\"e\",,#2012-08-11#\r\n",
         7,
         {"a", "b", "c", "d", "e"},
         std::nullopt},
        {"binary garbage", std::string("\x00\xff\x01,\x80\"\x7f\n\x02", 10), 3, {}, std::nullopt},
    };
    for (const Case &c : cases) {
        RecordReader reader = RecordReader::fromBytes(c.bytes);
        const ProjectFields read = readProjectFields(reader, projectBaseFieldCount);
        EXPECT_EQ(read.count, c.count) << c.name;
        if (!c.firstFive.empty()) {
            const std::vector<std::string> got{read.record.year, read.record.make, read.record.model,
                                               read.record.bought, read.record.sold};
            EXPECT_EQ(got, c.firstFive) << c.name;
            EXPECT_EQ(read.record.picture, c.picture) << c.name;
        }
    }
}

// One custom field of 1,048,576 characters, with a line break after them, shows that no fixed
// buffer cuts a text short and that the fields after it are still found.
TEST(ProjectFile, HugeFieldsSurviveTheRoundTrip)
{
    TempFolder folder;
    ProjectRecord r = customizedBike();
    field(r, 33) = std::string(1 << 20, 'x') + "\r\nend";
    ASSERT_TRUE(writeProjectFile(folder / "big.mtx", r, ProjectForm::Long));
    const auto read = readProjectFile(folder / "big.mtx", projectLongFieldCount);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->record, r);
}

// The short line replaces a much longer one, so any bytes left over from the old file would show
// in the comparison.
TEST(ProjectFile, ReplacingLeavesOnlyTheNewLine)
{
    TempFolder folder;
    ASSERT_TRUE(writeProjectFile(folder / "fxr.mtx", customizedBike(), ProjectForm::Long));
    ASSERT_TRUE(writeProjectFile(folder / "fxr.mtx", bike(), ProjectForm::Short));
    EXPECT_EQ(readBytes(folder / "fxr.mtx"), formatProjectFile(bike(), ProjectForm::Short));
    // No other name may remain in the folder, such as a helper file used during the replacement.
    EXPECT_EQ(folder.names(), std::set<std::string>{"fxr.mtx"});
}

// Covers a failure to create the file, a failure while writing it and a failure to open it for
// reading. Each comes back as an error value that carries the path.
TEST(ProjectFile, WriteFailuresNameTheFileAndTheReason)
{
    TempFolder folder;
    const auto missing = writeProjectFile(folder / "no such folder" / "fxr.mtx", bike(), ProjectForm::Short);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().path, folder / "no such folder" / "fxr.mtx");
    EXPECT_EQ(missing.error().reason, "No such file or directory");

    // On Linux this device can be opened, but every write to it fails as if the disk were full.
    // That reaches the failure after opening without filling a disk.
    const auto full = writeProjectFile("/dev/full", bike(), ProjectForm::Short);
    ASSERT_FALSE(full);
    EXPECT_EQ(full.error().reason, "No space left on device");

    const auto unreadable = readProjectFile(folder / "gone.mtx", projectBaseFieldCount);
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(unreadable.error().path, folder / "gone.mtx");
}

// The choice has three states that the line must keep apart: no value, an empty text and a path.
// Each line is also read back, so writing and reading are held to the same distinction.
TEST(ProjectFile, ProjectListLinesAreExact)
{
    struct Case {
        const char *name;
        std::optional<std::string> choice;
        std::string line;
    };
    const Case cases[] = {
        {"Add Picture has not run", std::nullopt,
         "\"1999\",\"Harley\",\"FXR\",\"N/A\",\"N/A\",,#2012-08-11 14:03:27#\r\n"},
        {"the last dialog was cancelled", "",
         "\"1999\",\"Harley\",\"FXR\",\"N/A\",\"N/A\",\"\",#2012-08-11 14:03:27#\r\n"},
        {"a picture was chosen", "/home/joe/fxr.png",
         "\"1999\",\"Harley\",\"FXR\",\"N/A\",\"N/A\",\"/home/joe/fxr.png\",#2012-08-11 14:03:27#\r\n"},
    };
    for (const Case &c : cases) {
        const ProjectListLine line{"1999", "Harley", "FXR", "N/A", "N/A", c.choice, afternoon};
        EXPECT_EQ(formatProjectListLine(line), c.line) << c.name;
        RecordReader reader = RecordReader::fromBytes(c.line);
        EXPECT_EQ(readProjectListLine(reader), line) << c.name;
        // The reader must have taken the line ending too, or the next line of a longer list would
        // begin with an empty field.
        EXPECT_TRUE(reader.atEnd()) << c.name;
    }
}

TEST(ProjectFile, ProjectListAppendingCreatesTheFileThenAddsLines)
{
    TempFolder folder;
    // The working folder belongs to the whole process, so it is saved here and put back once the
    // bare file names have been used.
    const auto oldWorking = workingFolder();
    setWorkingFolder(folder.path());
    const ProjectListLine first{"1999", "Harley", "FXR", "N/A", "N/A", std::nullopt, afternoon};
    const ProjectListLine second{"2004", "Honda", "CBR", "May 2004", "N/A", "/p.png", afternoon};
    ASSERT_TRUE(appendProjectListLine(projectListFileName, first));
    ASSERT_TRUE(appendProjectListLine(projectListFileName, second));
    ASSERT_TRUE(appendPictureListLine(pictureListFileName, {"/home/joe/a, b.png"}));
    setWorkingFolder(oldWorking);

    // The names are spelt out here instead of using the constants, so a changed constant fails the
    // test.
    EXPECT_EQ(readBytes(folder / "metafiles.paj"), formatProjectListLine(first) + formatProjectListLine(second));
    EXPECT_EQ(readBytes(folder / "pictures.pig"), "\"/home/joe/a, b.png\"\r\n");
    RecordReader reader = RecordReader::fromBytes(readBytes(folder / "metafiles.paj"));
    EXPECT_EQ(readProjectListLine(reader), first);
    EXPECT_EQ(readProjectListLine(reader), second);
    // After the last line the reader gives no value, which is how a caller knows that the list has
    // ended.
    EXPECT_EQ(readProjectListLine(reader), std::nullopt);
    EXPECT_EQ(readProjectList(folder / "metafiles.paj"), (std::vector{first, second}));
}

// The comma in the second path is part of the text because the field is quoted.
TEST(ProjectFile, PictureListHoldsOneTextFieldALine)
{
    EXPECT_EQ(formatPictureListLine({"/home/joe/fxr.jpg"}), "\"/home/joe/fxr.jpg\"\r\n");
    RecordReader reader = RecordReader::fromBytes("\"/a.png\"\r\n\"/b, c.png\"\r\n");
    EXPECT_EQ(readPictureListLine(reader), PictureListLine{"/a.png"});
    EXPECT_EQ(readPictureListLine(reader), PictureListLine{"/b, c.png"});
    EXPECT_EQ(readPictureListLine(reader), std::nullopt);
}

} // namespace
