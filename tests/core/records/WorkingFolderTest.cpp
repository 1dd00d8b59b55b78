/*
 * Checks that the working folder is a setting of the program's own, apart from the process's
 * current directory, and that file operations resolve bare names against it. Both tests create the
 * guard first and then point the setting at a temporary folder, so the guard saves the old value
 * before it changes and puts it back at the end. The first test counts on this, since it expects
 * to start at the current directory.
 */
#include "ValueMakers.h"

#include "core/records/FileOps.h"
#include "core/records/RecordReader.h"
#include "core/records/RecordWriter.h"
#include "core/records/WorkingFolder.h"
#include "support/files/Bytes.h"
#include "support/files/TempFolder.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace moltrax {
namespace {

// Puts the working folder back, since it is one value for the whole program.
class WorkingFolderGuard {
public:
    WorkingFolderGuard() : saved(workingFolder()) {}
    const std::filesystem::path &folder() const { return saved; }
    ~WorkingFolderGuard() { setWorkingFolder(saved); }

private:
    std::filesystem::path saved;
};

TEST(WorkingFolder, StartsAtTheCurrentDirectoryAndMovesOnlyWhenSet)
{
    WorkingFolderGuard guard;
    EXPECT_EQ(workingFolder(), std::filesystem::current_path());
    TempFolder folder;
    setWorkingFolder(folder.path());
    EXPECT_EQ(workingFolder(), folder.path());
    EXPECT_EQ(std::filesystem::current_path(), guard.folder()) << "the process directory stays put";
    std::filesystem::create_directory(folder / "sub");
    // A relative folder is joined to the working folder set just before, not to the process
    // directory.
    setWorkingFolder("sub");
    EXPECT_EQ(workingFolder(), folder / "sub");
}

TEST(WorkingFolder, BareNamesResolveAgainstItAndFullPathsStandAsGiven)
{
    WorkingFolderGuard guard;
    TempFolder folder;
    setWorkingFolder(folder.path());
    EXPECT_EQ(resolveName("metafiles.paj"), folder / "metafiles.paj");
    EXPECT_EQ(resolveName("/srv/nextservice.pjm"), "/srv/nextservice.pjm");

    // Every file operation goes through the same resolution.
    ASSERT_TRUE(appendLine("pictures.pig", std::vector{text("/pics/a.jpg")}));
    EXPECT_EQ(readBytes(folder / "pictures.pig"), "\"/pics/a.jpg\"\r\n");
    EXPECT_TRUE(fileExists("pictures.pig"));
    EXPECT_TRUE(RecordReader::open("pictures.pig"));
    // An empty list of lines still creates the file, which gives deleteFile something to remove.
    ASSERT_TRUE(replaceFile("bike.mtx", std::vector<std::vector<Value>>{}));
    EXPECT_TRUE(std::filesystem::exists(folder / "bike.mtx"));
    EXPECT_TRUE(deleteFile("bike.mtx"));
    // Comparing the whole set of names also shows that no helper file stays behind.
    EXPECT_EQ(folder.names(), std::set<std::string>{"pictures.pig"});
}

} // namespace
} // namespace moltrax
