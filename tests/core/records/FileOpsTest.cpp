/*
 * Checks fileExists and deleteFile against real entries on disk: files, a folder and a symbolic
 * link. Each test builds its own temporary folder, so what one deletes cannot affect another.
 */
#include "core/records/FileOps.h"
#include "support/files/Bytes.h"
#include "support/files/TempFolder.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace moltrax {
namespace {

TEST(FileOps, ExistsOnlyForARegularFileOfThatExactName)
{
    TempFolder folder;
    writeBytes(folder / "bike1.mtx", "");
    // The star and question mark are part of this file's name, so asking for it must find it.
    // "a*b*.mtx" would match it as a pattern, yet must give false.
    writeBytes(folder / "a*b?.mtx", "");
    std::filesystem::create_directory(folder / "folder.mtx");
    std::filesystem::create_symlink("bike1.mtx", folder / "link.mtx");
    struct Case {
        const char *name;
        bool exists;
    };
    const Case cases[] = {
        {"bike1.mtx", true}, {"a*b?.mtx", true},  {"link.mtx", true},   {"bike?.mtx", false},
        {"*.mtx", false},    {"a*b*.mtx", false}, {"bike2.mtx", false}, {"folder.mtx", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fileExists(folder / c.name), c.exists) << c.name;
    EXPECT_FALSE(fileExists(""));
}

TEST(FileOps, DeleteRemovesOnlyAnExistingFile)
{
    TempFolder folder;
    writeBytes(folder / "bike.mtx", "x");
    writeBytes(folder / "other.mtx", "y");
    std::filesystem::create_directory(folder / "a folder");

    EXPECT_TRUE(deleteFile(folder / "bike.mtx"));
    // The same call a second time: deleting a file already gone is an error, not a quiet success.
    EXPECT_EQ(deleteFile(folder / "bike.mtx"),
              std::unexpected(FileError{folder / "bike.mtx", "No such file or directory"}));
    EXPECT_EQ(deleteFile(folder / "b*.mtx"),
              std::unexpected(FileError{folder / "b*.mtx", "No such file or directory"}));
    EXPECT_EQ(deleteFile(folder / "a folder"), std::unexpected(FileError{folder / "a folder", "Is a directory"}));
    // Neither refusal removed anything: the folder and the other file remain.
    EXPECT_EQ(folder.names(), (std::set<std::string>{"a folder", "other.mtx"}));
    EXPECT_EQ(readBytes(folder / "other.mtx"), "y");
}

} // namespace
} // namespace moltrax
