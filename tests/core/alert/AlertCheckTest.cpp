/*
 * Checks that dueServiceAlert gives back the alert stored in a folder's nextservice.pjm when its
 * date is the day passed in, and nullopt otherwise. The tests fill fresh temporary folders, with
 * raw bytes or through writeServiceAlert, and ask with a fixed date, so the clock plays no part.
 * Missing, emptied and oversized files, and paths that are no ordinary file, give nullopt too.
 */
#include "core/model/alert/AlertCheck.h"
#include "core/model/alert/ServiceAlert.h"
#include "core/records/WorkingFolder.h"
#include "support/files/Bytes.h"
#include "support/files/Printers.h"
#include "support/files/SampleRecords.h"
#include "support/files/TempFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace moltrax;
using namespace std::chrono;

namespace {

constexpr year_month_day march15{year(2013), March, day(15)};
constexpr year_month_day march16{year(2013), March, day(16)};

TEST(AlertCheck, DueOnlyWhenTheLastRecordHoldsToday)
{
    struct Case {
        const char *name;
        std::optional<std::string> bytes; // nullopt: no alert file
        year_month_day today;
        std::optional<ServiceAlert> due;
    };
    const std::string longMessage(5000, 'm'); // longer than the check's buffer
    // With 03/15 on the first line and 03/16 on the last, March 15 gives nullopt. 02/30/2013 is
    // tried on March 2, the day it would roll over to. The last case carries today's date, so its
    // nullopt comes from the 2 MiB message (2 << 20 bytes) alone.
    const Case cases[] = {
        {"no alert file", std::nullopt, march15, std::nullopt},
        {"the stored day", changeOilLine, march15, changeOil},
        {"the day after", changeOilLine, march16, std::nullopt},
        {"deleted alert", "", march15, std::nullopt},
        {"only the last line counts", changeOilLine + "\"03/16/2013\",\"later\"\r\n", march15, std::nullopt},
        {"an earlier line replaced", "\"03/16/2013\",\"earlier\"\r\n" + changeOilLine, march15, changeOil},
        {"no date", "\"02/30/2013\",\"Change oil\"\r\n", year_month_day{year(2013), March, day(2)}, std::nullopt},
        {"empty message", "\"03/15/2013\",\"\"\r\n", march15, ServiceAlert{"03/15/2013", ""}},
        {"long message", "\"03/15/2013\",\"" + longMessage + "\"\r\n", march15,
         ServiceAlert{"03/15/2013", longMessage}},
        {"larger than any typed alert", "\"03/15/2013\",\"" + std::string(2 << 20, 'm') + "\"\r\n", march15,
         std::nullopt},
    };
    for (const Case &c : cases) {
        TempFolder folder;
        if (c.bytes)
            writeBytes(folder / "nextservice.pjm", *c.bytes);
        EXPECT_EQ(dueServiceAlert(folder.path(), c.today), c.due) << c.name;
    }
}

TEST(AlertCheck, SeesWhatSetAndDeleteLeave)
{
    TempFolder folder;
    ASSERT_TRUE(writeServiceAlert(folder.path(), changeOil));
    EXPECT_EQ(dueServiceAlert(folder.path(), march15), changeOil);
    ASSERT_TRUE(deleteServiceAlert(folder.path()));
    EXPECT_EQ(dueServiceAlert(folder.path(), march15), std::nullopt);
}

TEST(AlertCheck, ThingsThatAreNoAlertFileAreNeverDueAndNeverBlock)
{
    TempFolder folder;
    std::filesystem::create_directory(folder / "nextservice.pjm");
    EXPECT_EQ(dueServiceAlert(folder.path(), march15), std::nullopt);

    TempFolder pipe;
    const auto fifo = pipe / "nextservice.pjm";
    // A plain open of a pipe for reading waits until a writer appears, so a check that did that
    // would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(dueServiceAlert(pipe.path(), march15), std::nullopt) << "an empty pipe nobody writes to";
    // A pipe that holds a whole alert, its writer gone: still not an ordinary file.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    // The reader has to be open first, since a non-blocking open for writing fails without one. It
    // stays open past the check because a pipe drops its bytes once both ends are closed.
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_EQ(::write(writer, changeOilLine.data(), changeOilLine.size()), ssize_t(changeOilLine.size()));
    ::close(writer);
    EXPECT_EQ(dueServiceAlert(pipe.path(), march15), std::nullopt) << "a pipe holding an alert";
    ::close(reader);

    TempFolder device;
    // This device has no end, so reading it to the end would never finish.
    std::filesystem::create_symlink("/dev/zero", device / "nextservice.pjm");
    EXPECT_EQ(dueServiceAlert(device.path(), march15), std::nullopt);

    EXPECT_EQ(dueServiceAlert(folder / std::string(5000, 'x'), march15), std::nullopt) << "a path too long";
}

TEST(AlertCheck, RelativeFolderResolvesAgainstTheWorkingFolder)
{
    TempFolder folder;
    std::filesystem::create_directory(folder / "Moltrax");
    writeBytes(folder / "Moltrax" / "nextservice.pjm", changeOilLine);
    // The working folder outlives the test, so it is put back at the end; EXPECT_EQ lets the test
    // reach that line even when the check fails.
    const auto saved = workingFolder();
    setWorkingFolder(folder.path());
    EXPECT_EQ(dueServiceAlert("Moltrax", march15), changeOil);
    setWorkingFolder(saved);
}

} // namespace
