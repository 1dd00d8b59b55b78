/*
 * Checks readOwnFileIfAny and replaceOwnFile as a pair: what one writes the other reads back, and
 * both refuse the same sizes and the same broken links. After each refusal the tests look at the
 * folder itself, because a refused write must leave the old file or link as it was. Three outcomes
 * of a read are kept apart: contents, success with no value for a missing file, and an error.
 */
#include "core/records/OwnFile.h"
#include "support/files/Bytes.h"
#include "support/files/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace moltrax {
namespace {

TEST(OwnFile, ReadsWhatItWritesUpToOneLimitAndRefusesBeyondItWithNothingWritten)
{
    TempFolder folder;
    const auto file = folder / "log.csv";
    // The message gives the limit in whole MiB, so a limit of 10 bytes shows as 0.
    const std::string tooLarge = "File too large (over 0 MiB, the most Moltrax keeps in one file)";
    ASSERT_TRUE(replaceOwnFile(file, "0123456789", 10));
    EXPECT_EQ(readOwnFileIfAny(file, 10).value(), "0123456789");
    // Ten bytes fit a limit of 10 and eleven do not, so the limit itself is still allowed.
    EXPECT_EQ(replaceOwnFile(file, "0123456789a", 10), std::unexpected(FileError{file, tooLarge + ", not written"}));
    EXPECT_EQ(readBytes(file), "0123456789") << "the old file stays";
    // Written directly, as replaceOwnFile would refuse these eleven bytes.
    writeBytes(file, "0123456789a");
    EXPECT_EQ(readOwnFileIfAny(file, 10), std::unexpected(FileError{file, tooLarge}));

    // The limit both take unless told: a file one byte over it, its pages never touched.
    const std::size_t over = maxOwnFileBytes + 1;
    ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(over)), 0);
    EXPECT_EQ(readOwnFileIfAny(file).error().reason,
              "File too large (over 256 MiB, the most Moltrax keeps in one file)");
    // Address space only: MAP_NORESERVE asks for no swap to be set aside, so a view of 256 MiB and
    // one byte costs almost nothing as long as the size is checked before the bytes are read.
    void *pages = ::mmap(nullptr, over, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    EXPECT_FALSE(replaceOwnFile(folder / "new.csv", std::string_view(static_cast<const char *>(pages), over)));
    ::munmap(pages, over);
    EXPECT_FALSE(std::filesystem::exists(folder / "new.csv"));
}

TEST(OwnFile, ALinkThatLeadsNowhereIsRefusedAndStaysALink)
{
    TempFolder folder;
    const auto link = folder / "fuellog.csv";
    const auto gone = folder / "unmounted" / "fuellog.csv";
    std::filesystem::create_symlink(gone, link);
    // The question about mounting belongs to the case where the target's folder is missing too.
    // Once that folder exists, the reason ends at "does not exist".
    const FileError refused{link, "Is a link to " + gone.string() +
                                      ", which does not exist (is the folder it leads to mounted?)"};
    EXPECT_EQ(readOwnFileIfAny(link), std::unexpected(refused)) << "not read as a file not made yet";
    EXPECT_EQ(replaceOwnFile(link, "new rows\r\n"), std::unexpected(refused));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // No temporary file is left beside the link, and the missing folder was not created.
    EXPECT_EQ(folder.names(), std::set<std::string>{"fuellog.csv"});

    // A link to a file not made yet in a folder that is there: still never replaced by a file.
    std::filesystem::create_directory(folder / "unmounted");
    EXPECT_EQ(replaceOwnFile(link, "new rows\r\n").error().reason,
              "Is a link to " + gone.string() + ", which does not exist");
    EXPECT_TRUE(std::filesystem::is_symlink(link));

    // A link to a file is read and written through.
    writeBytes(gone, "old\r\n");
    EXPECT_EQ(readOwnFileIfAny(link).value(), "old\r\n");
    ASSERT_TRUE(replaceOwnFile(link, "new\r\n"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readBytes(gone), "new\r\n");
    EXPECT_EQ(readOwnFileIfAny(folder / "missing.csv").value(), std::nullopt);
}

TEST(OwnFile, DropsAByteOrderMarkAndAClosingCtrlZAndKeepsEveryOtherByte)
{
    TempFolder folder;
    const auto file = folder / "plan.csv";
    // The literal is split because a hex escape takes every hex digit after it, and the "a" would
    // become part of \xBF.
    writeBytes(file, "\xEF\xBB\xBF"
                     "a,Caf\xE9\r\n\x1A");
    EXPECT_EQ(readOwnFileIfAny(file).value(), "a,Caf\xE9\r\n");
}

} // namespace
} // namespace moltrax
