/*
 * Checks how a service alert is kept in two files of a folder: nextservice.pjm holds date and
 * message as a quoted CSV line, nextservice.pjt the date alone as a marker. Setting stores the
 * alert before its marker, and deleting empties the alert before it removes the marker, so a
 * failure at the first file leaves the marker as it was. Failures come back as a FileError with
 * the path and the system's message, and the files are compared byte for byte.
 */
#include "core/model/alert/ServiceAlert.h"
#include "support/files/Bytes.h"
#include "support/files/FileSizeLimit.h"
#include "support/files/Printers.h"
#include "support/files/SampleRecords.h"
#include "support/files/TempFolder.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace moltrax;

namespace {

TEST(ServiceAlert, SetWritesTheAlertAndTheMarkerByteForByte)
{
    TempFolder folder;
    ASSERT_TRUE(writeServiceAlert(folder.path(), changeOil));
    EXPECT_EQ(readBytes(folder / "nextservice.pjm"), changeOilLine);
    EXPECT_EQ(readBytes(folder / "nextservice.pjt"), "\"03/15/2013\"\r\n");
    EXPECT_EQ(readServiceAlert(folder.path()), changeOil);
    EXPECT_EQ(serviceAlertText(changeOil), "Service Alert ! : 03/15/2013 Change oil");

    // A second Set replaces the first: only the last alert is ever stored.
    const ServiceAlert tyres{"04/01/2013", "Check \"tyre\" pressure,\r\nfront and rear"};
    // Quotes in the message are doubled and its line break is stored as it is inside the quoted
    // field, so one record can span two lines of the file and still read back as the same alert.
    ASSERT_TRUE(writeServiceAlert(folder.path(), tyres));
    EXPECT_EQ(readBytes(folder / "nextservice.pjm"),
              "\"04/01/2013\",\"Check \"\"tyre\"\" pressure,\r\nfront and rear\"\r\n");
    EXPECT_EQ(readBytes(folder / "nextservice.pjt"), "\"04/01/2013\"\r\n");
    EXPECT_EQ(readServiceAlert(folder.path()), tyres);
}

TEST(ServiceAlert, ReadingGivesTheLastRecordLine)
{
    struct Case {
        const char *name;
        std::string bytes;
        ServiceAlert alert;
    };
    // A field the last line lacks keeps its value from the line before: a final line with only
    // 04/01/2013 after the change-oil line gives that date with the message "Change oil". An empty
    // file reads as two empty texts, not as an error. Byte E9 of Windows-1252 comes back as the
    // UTF-8 bytes C3 A9.
    const Case cases[] = {
        {"one line", changeOilLine, changeOil},
        {"two lines", "\"01/02/2013\",\"first\"\r\n" + changeOilLine, changeOil},
        {"empty file", "", {"", ""}},
        {"last line cut short", changeOilLine + "\"04/01/2013\"\r\n", {"04/01/2013", "Change oil"}},
        {"fields without quotes", "03/15/2013 , Change oil\r\n", changeOil},
        {"no line end", "\"03/15/2013\",\"Change oil\"", changeOil},
        {"Windows-1252 message", "\"03/15/2013\",\"Caf\xe9\"\r\n", {"03/15/2013", "Caf\xc3\xa9"}},
    };
    for (const Case &c : cases) {
        TempFolder folder;
        writeBytes(folder / "nextservice.pjm", c.bytes);
        EXPECT_EQ(readServiceAlert(folder.path()), c.alert) << c.name;
    }
}

TEST(ServiceAlert, SetAndBlankFollowBothTexts)
{
    EXPECT_TRUE(changeOil.isSet());
    EXPECT_FALSE(changeOil.isBlank());
    EXPECT_TRUE(ServiceAlert{}.isBlank());
    // With just one text filled in, an alert is neither set nor blank, so the two questions are
    // not opposites of each other.
    for (const ServiceAlert &half : {ServiceAlert{"03/15/2013", ""}, ServiceAlert{"", "Change oil"}}) {
        EXPECT_FALSE(half.isSet());
        EXPECT_FALSE(half.isBlank());
    }
}

TEST(ServiceAlert, MissingAlertFileIsAnErrorNamingIt)
{
    TempFolder folder;
    const auto missing = readServiceAlert(folder.path());
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), (FileError{folder / "nextservice.pjm", "No such file or directory"}));
}

TEST(ServiceAlert, DeleteEmptiesTheAlertAndRemovesTheMarker)
{
    TempFolder folder;
    ASSERT_TRUE(writeServiceAlert(folder.path(), changeOil));
    EXPECT_EQ(deleteServiceAlert(folder.path()), AlertDeletion::MarkerDeleted);
    // Only the marker goes; the alert file stays with no bytes in it, which reads back as a blank
    // alert.
    EXPECT_EQ(folder.names(), std::set<std::string>{"nextservice.pjm"});
    EXPECT_EQ(readBytes(folder / "nextservice.pjm"), "");
    EXPECT_EQ(readServiceAlert(folder.path()), ServiceAlert{});

    // Deleted already: the file is only emptied again, and there is nothing to confirm.
    EXPECT_EQ(deleteServiceAlert(folder.path()), AlertDeletion::NoMarker);
    EXPECT_EQ(readBytes(folder / "nextservice.pjm"), "");
}

TEST(ServiceAlert, DeleteWithoutAnyFileCreatesAnEmptyAlertFile)
{
    TempFolder folder;
    EXPECT_EQ(deleteServiceAlert(folder.path()), AlertDeletion::NoMarker);
    EXPECT_EQ(folder.names(), std::set<std::string>{"nextservice.pjm"});
    EXPECT_EQ(readBytes(folder / "nextservice.pjm"), "");
}

TEST(ServiceAlert, SetThatFailsLeavesTheOldFilesWhole)
{
    TempFolder folder;
    const std::string oldMarker = "\"03/15/2013\"\r\n";
    ASSERT_TRUE(writeServiceAlert(folder.path(), changeOil));
    {
        // The old alert line is 27 bytes and fits under the limit of 32; the new one needs 12 + 1
        // + 102 + 2 = 117, so its write fails. The new marker's 14 bytes would fit, so it is the
        // failed alert that keeps the marker from changing.
        FileSizeLimit limit(32);
        const auto failed = writeServiceAlert(folder.path(), {"04/01/2013", std::string(100, 'x')});
        EXPECT_EQ(failed, std::unexpected(FileError{folder / "nextservice.pjm", "File too large"}));
    }
    EXPECT_EQ(readBytes(folder / "nextservice.pjm"), changeOilLine);
    EXPECT_EQ(readBytes(folder / "nextservice.pjt"), oldMarker) << "the marker claims no alert that was not stored";
    // The exact list of names also shows that no half-written extra file stays behind.
    EXPECT_EQ(folder.names(), (std::set<std::string>{"nextservice.pjm", "nextservice.pjt"}));
}

TEST(ServiceAlert, FailuresNameTheFileAndTheReason)
{
    TempFolder folder;
    const auto nowhere = folder / "nowhere";
    const FileError missingFolder{nowhere / "nextservice.pjm", "No such file or directory"};
    EXPECT_EQ(writeServiceAlert(nowhere, changeOil), std::unexpected(missingFolder));
    EXPECT_EQ(deleteServiceAlert(nowhere), std::unexpected(missingFolder));
    EXPECT_TRUE(folder.names().empty());

    // A full disk under the alert file: the marker is not written either.
    if (std::filesystem::is_character_file("/dev/full")) {
        TempFolder full;
        std::filesystem::create_symlink("/dev/full", full / "nextservice.pjm");
        EXPECT_EQ(writeServiceAlert(full.path(), changeOil),
                  std::unexpected(FileError{full / "nextservice.pjm", "No space left on device"}));
        EXPECT_FALSE(std::filesystem::exists(full / "nextservice.pjt"));
    }

    // The alert is stored but its marker cannot be: the error names the marker.
    TempFolder markerless;
    // A folder in the marker's place cannot be opened for writing, and the alert stored before it
    // is not taken back.
    std::filesystem::create_directory(markerless / "nextservice.pjt");
    EXPECT_EQ(writeServiceAlert(markerless.path(), changeOil),
              std::unexpected(FileError{markerless / "nextservice.pjt", "Is a directory"}));
    EXPECT_EQ(readBytes(markerless / "nextservice.pjm"), changeOilLine);

    // An alert file that cannot be emptied keeps the marker: the alert is still set.
    TempFolder stuck;
    std::filesystem::create_directory(stuck / "nextservice.pjm");
    writeBytes(stuck / "nextservice.pjt", "\"03/15/2013\"\r\n");
    EXPECT_EQ(deleteServiceAlert(stuck.path()),
              std::unexpected(FileError{stuck / "nextservice.pjm", "Is a directory"}));
    EXPECT_EQ(readBytes(stuck / "nextservice.pjt"), "\"03/15/2013\"\r\n");
}

} // namespace
