/*
 * Checks what the record writer puts on disk: the bytes of each kind of value, replacing a file,
 * appending to it, its permissions, and what remains after a failure or a killed process. A
 * typical test puts an old file in a fresh folder, writes through a writer and its commit or
 * through a one-call function, then compares the target's bytes and the folder's names, because a
 * stray temporary file shows up in the names alone. Steps that would spoil the test process, such
 * as dying midway or denying system calls, run in a forked child that answers with an exit code.
 */
#include "ValueMakers.h"

#include "core/records/RecordReader.h"
#include "core/records/RecordWriter.h"
#include "support/files/Bytes.h"
#include "support/files/FileSizeLimit.h"
#include "support/files/SampleRecords.h"
#include "support/files/TempFolder.h"

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <functional>
#include <future>
#include <iterator>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::string_literals;

namespace moltrax {
namespace {

// Follows links, so a link gives the mode of the file it points to. The mask drops the file type
// and keeps the rest: 0100640 for a regular file gives 0640. When stat fails, the zeroed struct
// gives 0.
mode_t permissionBits(const std::filesystem::path &path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// Formats in memory, with no file involved. Empty text and no value must stay apart in the line,
// as a quoted pair and as nothing between the commas, or reading it back could not tell them
// apart.
TEST(RecordWriter, FormatsEachKindOfValue)
{
    struct Case {
        const char *name;
        std::vector<Value> values;
        std::string bytes;
    };
    // Two cases worth tracing: a text that is one double quote becomes four, the doubled quote
    // inside its enclosing pair. In the stray byte case E9 stands before a space, so it is no
    // UTF-8 and becomes C3 A9, while the C3 A9 later in the same text is already valid and stays.
    const std::vector<Case> cases = {
        {"a full record line", sampleProjectValues(), sampleProjectLine},
        {"empty text and no value", {text(""), Value(), Value(), text("")}, "\"\",,,\"\"\r\n"},
        {"a single field with no value", {Value()}, "\r\n"},
        {"whole numbers", {Value::number(std::int16_t{1}), num(0), num(-3), num(-32768)}, "1,0,-3,-32768\r\n"},
        {"other numbers", {num(99.5), num(-0.0), num(0.1)}, "99.5,0,0.1\r\n"},
        {"midnight writes the date alone",
         {date(2012, 8, 11), date(999, 1, 2, 0, 0, 1)},
         "#2012-08-11#,#0999-01-02 00:00:01#\r\n"},
        {"a typed double quote is doubled", {text("say \"hi\""), text("\"")}, "\"say \"\"hi\"\"\",\"\"\"\"\r\n"},
        {"text keeps commas and line ends", {text(" a,\r\nb ")}, "\" a,\r\nb \"\r\n"},
        {"UTF-8 is written as it stands", {text("caf\xC3\xA9")}, "\"caf\xC3\xA9\"\r\n"},
        {"a stray byte is written as its Windows-1252 character",
         {text("caf\xE9 \xC3\xA9")},
         "\"caf\xC3\xA9 \xC3\xA9\"\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RecordWriter::formatLine(c.values), c.bytes);
    }
}

// The first text holds a comma, quotes and a line end, the three things that could split a field
// wrongly when it is read back.
TEST(RecordWriter, LinesWrittenReadBackInPlace)
{
    TempFolder folder;
    const std::vector<Value> first = {text(" a, \"b\"\r\nc "), Value(), num(1), date(2012, 8, 11), text("")};
    const std::vector<Value> second = {num(-7), date(2012, 8, 11, 23, 59, 59)};
    {
        auto writer = RecordWriter::openOutput(folder / "bike.mtx");
        ASSERT_TRUE(writer);
        ASSERT_TRUE(writer->writeLine(first));
        ASSERT_TRUE(writer->writeLine(second));
        ASSERT_TRUE(writer->commit());
    }
    EXPECT_EQ(readBytes(folder / "bike.mtx"),
              "\" a, \"\"b\"\"\r\nc \",,1,#2012-08-11#,\"\"\r\n-7,#2012-08-11 23:59:59#\r\n");
    EXPECT_EQ(folder.names(), std::set<std::string>{"bike.mtx"}) << "no temporary file is left";

    auto reader = RecordReader::open(folder / "bike.mtx");
    ASSERT_TRUE(reader);
    // Five fields of the first line and two of the second: one readFields call runs on across the
    // line end, so the reader gives back a flat run of fields and not lines.
    std::vector<Value> fields(7);
    EXPECT_EQ(reader->readFields(fields), 7u);
    EXPECT_EQ(fields, (std::vector{first[0], first[1], first[2], first[3], first[4], second[0], second[1]}));
    EXPECT_TRUE(reader->atEnd()) << "the last line end goes with the last field";
}

// A commit with nothing written still counts as a replacement: it creates the missing file, and it
// empties the one that had a line in it.
TEST(RecordWriter, OutputClosedWithoutAWriteLeavesAnEmptyFile)
{
    TempFolder folder;
    writeBytes(folder / "old.mtx", "\"old\"\r\n");
    for (const char *name : {"new.mtx", "old.mtx"}) {
        SCOPED_TRACE(name);
        auto writer = RecordWriter::openOutput(folder / name);
        ASSERT_TRUE(writer);
        ASSERT_TRUE(writer->commit());
        EXPECT_EQ(std::filesystem::file_size(folder / name), 0u);
        auto reader = RecordReader::open(folder / name);
        ASSERT_TRUE(reader);
        EXPECT_TRUE(reader->atEnd());
        // Past the end the reader gives nullopt, which differs from a field that is there but
        // holds no value.
        EXPECT_EQ(reader->readField(), std::nullopt);
    }
}

TEST(RecordWriter, ReplacingKeepsTheOldPermissionsAndTheLink)
{
    TempFolder folder;
    writeBytes(folder / "bike.mtx", "\"old\"\r\n");
    // 0640 is not what a new file gets under the common umask of 022, which is 0644, so a mode
    // that was not carried over would show.
    std::filesystem::permissions(folder / "bike.mtx", std::filesystem::perms(0640));
    std::filesystem::create_symlink("bike.mtx", folder / "link.mtx");

    // Written through the link: the file behind it must change while the link stays a link. A
    // rename onto the link's own path would turn it into a regular file and leave bike.mtx old.
    ASSERT_TRUE(replaceFile(folder / "link.mtx", std::vector<std::vector<Value>>{{text("new")}}));
    EXPECT_EQ(readBytes(folder / "bike.mtx"), "\"new\"\r\n");
    EXPECT_EQ(permissionBits(folder / "bike.mtx"), 0640u);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.mtx"));
    EXPECT_EQ(folder.names(), (std::set<std::string>{"bike.mtx", "link.mtx"}));
}

TEST(RecordWriter, OldFileStaysUntilTheReplacementIsCommitted)
{
    TempFolder folder;
    writeBytes(folder / "bike.mtx", "\"old\"\r\n");
    auto writer = RecordWriter::openOutput(folder / "bike.mtx");
    ASSERT_TRUE(writer);
    // The line goes to a temporary file beside the target, and the commit puts that file in the
    // target's place, so the target read between the two steps still has its old bytes.
    ASSERT_TRUE(writer->writeLine({text("new")}));
    EXPECT_EQ(readBytes(folder / "bike.mtx"), "\"old\"\r\n") << "a reader never sees half a file";
    ASSERT_TRUE(writer->commit());
    EXPECT_EQ(readBytes(folder / "bike.mtx"), "\"new\"\r\n");
    EXPECT_EQ(folder.names(), std::set<std::string>{"bike.mtx"});
    EXPECT_TRUE(writer->commit()) << "a second commit changes nothing";
}

// Opens a replacement of `path` and writes a few lines into it, as a handler would before its early return.
RecordWriter startReplacing(const std::filesystem::path &path)
{
    auto writer = RecordWriter::openOutput(path);
    // EXPECT and not ASSERT, since a failing ASSERT returns without a value and this function has
    // to return a writer.
    EXPECT_TRUE(writer);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(writer->writeLine({text("half"), num(i)}));
    // Moves the unfinished replacement out to the caller. The emptied local is destroyed on return
    // and must not take the temporary file with it; from here on the returned writer decides
    // whether the file is committed or dropped.
    return std::move(*writer);
}

// A replacement counts only once it is committed, so each way of losing the writer before that has
// to drop the temporary file and leave the target alone.
TEST(RecordWriter, AWriterLeftWithoutCommitLeavesTheOldFileWhole)
{
    const std::string &old = sampleProjectLine;
    struct Case {
        const char *name;
        // A plain function pointer is enough because the lambdas below capture nothing; the path
        // comes in as an argument.
        void (*leave)(const std::filesystem::path &);
    };
    const Case cases[] = {
        {"an early return", [](const std::filesystem::path &path) { auto writer = startReplacing(path); }},
        {"an exception",
         [](const std::filesystem::path &path) {
             // Unwinding destroys the writer before the handler is entered, so the tidying is over
             // by the time this function returns.
             try {
                 auto writer = startReplacing(path);
                 throw std::runtime_error("the handler failed");
             } catch (const std::runtime_error &) {
             }
         }},
        {"another writer moved over it",
         [](const std::filesystem::path &path) {
             auto writer = startReplacing(path);
             // The assignment must give up the unfinished bike.mtx before it takes over other.mtx.
             // The commit that follows then concerns other.mtx alone, and bike.mtx keeps its old
             // line.
             writer = startReplacing(path.parent_path() / "other.mtx");
             EXPECT_TRUE(writer.commit());
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        writeBytes(folder / "bike.mtx", old);
        c.leave(folder / "bike.mtx");
        EXPECT_EQ(readBytes(folder / "bike.mtx"), old);
        // Looks for names with a leading dot instead of comparing the whole folder, because the
        // last case rightly leaves other.mtx beside bike.mtx.
        for (const auto &name : folder.names())
            EXPECT_FALSE(name.starts_with(".")) << name << ": no temporary file is left";
    }
}

// Runs `save` in a child process and gives its exit status; the child ends without running a destructor, as a
// killed program does.
template <class Save> int inChild(Save save)
{
    // The child has copies of the writers its parent holds open. Leaving through _exit keeps their
    // destructors from running there, which could remove temporary files the parent still needs.
    // Locals of save itself are destroyed when it returns, so a caller who wants them left behind
    // calls _exit inside it, as leaveInterruptedSaves does.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(save());
    int status = -1;
    // A failed fork, a failed wait and a child ended by a signal all give -1, which no exit status
    // can be, as those run from 0 to 255.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Makes these system calls fail with EPERM in this process from now on, as a file system without owners or
// permissions fails them.
bool denySystemCalls(const std::vector<long> &calls)
{
    // The filter starts by loading the number of the system call, which the comparisons below then
    // test.
    std::vector<sock_filter> filter{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    for (const long call : calls) {
        // A match goes on to the next instruction, which returns EPERM; a mismatch skips that one.
        // With fchmod alone denied the program has four steps: load, compare, return EPERM, allow.
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(call), 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM));
    }
    // Has to come last: a call that matched none of the comparisons ends here and goes through.
    // With an empty list the filter is just the load and this step, and denies nothing.
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    // The order matters: without no_new_privs the kernel refuses a filter from an unprivileged
    // process. Neither setting can be undone, so call this in a child and not in the test process.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// The new file is a different inode, so owner, group and mode must be carried over to it. Where
// one of them cannot be, the result may be narrower than the old file but never wider.
TEST(RecordWriter, ReplacingNeverOpensTheFileToMorePeople)
{
    constexpr uid_t someoneElse = 4242;
    struct Case {
        const char *name;
        bool ownedBySomeoneElse; // only root can set this up
        std::vector<long> denied;
        mode_t old, expected;
    };
    // In the last case the group cannot be given back, so the file stays with the saver's own
    // group, which must not gain the old group's rights: 0664 loses its middle digit and becomes
    // 0604. In the second case the mode cannot be set, and 0600 lets in nobody but the owner.
    const Case cases[] = {
        {"the mode is kept", false, {}, 0604, 0604},
        {"a mode that cannot be set leaves the file owner-only", false, {__NR_fchmod}, 0644, 0600},
        {"the owner and group are given back", true, {}, 0640, 0640},
        {"a group that cannot be kept takes its bits along", true, {__NR_fchown}, 0664, 0604},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Giving a file to another user takes root, so without it these cases are passed over and
        // the others still run.
        if (c.ownedBySomeoneElse && ::geteuid() != 0)
            continue;
        TempFolder folder;
        const auto path = folder / "bike.mtx";
        writeBytes(path, "\"old\"\r\n");
        ASSERT_EQ(::chmod(path.c_str(), c.old), 0);
        if (c.ownedBySomeoneElse) {
            ASSERT_EQ(::chown(path.c_str(), someoneElse, someoneElse), 0);
        }
        // The filter would stay for the rest of the process, so it is set in a child. The exit
        // codes tell the outcomes apart: 0 saved, 1 the save failed, 2 the filter could not be
        // set.
        const int saved = inChild([&] {
            if (!denySystemCalls(c.denied))
                return 2;
            return replaceFile(path, std::vector<std::vector<Value>>{{text("new")}}) ? 0 : 1;
        });
        if (saved == 2)
            GTEST_SKIP() << "no system call filter here";
        ASSERT_EQ(saved, 0);
        EXPECT_EQ(readBytes(path), "\"new\"\r\n");
        EXPECT_EQ(permissionBits(path), c.expected);
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        // The old owner is expected back only where the file had another owner and no call was
        // denied. With fchown denied the new file keeps the user and group of the process that
        // saved it.
        const bool givenBack = c.ownedBySomeoneElse && c.denied.empty();
        EXPECT_EQ(info.st_uid, givenBack ? someoneElse : ::geteuid());
        EXPECT_EQ(info.st_gid, givenBack ? someoneElse : ::getegid());
    }
}

// Each path gets a temporary file left behind, as a save killed midway leaves it; returns the names that came.
std::set<std::string> leaveInterruptedSaves(const TempFolder &folder, const std::vector<std::filesystem::path> &paths)
{
    // Names seen before the child runs, so that files already there, such as the temporary file of
    // a save still running, are not counted as left behind.
    const auto before = folder.names();
    const int status = inChild([&] {
        std::vector<RecordWriter> writers;
        for (const auto &path : paths) {
            auto writer = RecordWriter::openOutput(path);
            if (!writer || !writer->writeLine({text("interrupted")}))
                return 1;
            // Kept alive until the exit: a writer destroyed at the end of its turn in the loop
            // would remove its temporary file, and nothing would be left behind.
            writers.push_back(std::move(*writer));
        }
        ::_exit(0); // before the writers' destructors could tidy up
    });
    EXPECT_EQ(status, 0);
    std::set<std::string> left;
    // set_difference needs both ranges sorted, which a std::set is.
    std::ranges::set_difference(folder.names(), before, std::inserter(left, left.end()));
    // One leftover for each path, even when a path is given twice: two saves of the same file use
    // two different temporary names.
    EXPECT_EQ(left.size(), paths.size());
    return left;
}

TEST(RecordWriter, ASaveRemovesWhatInterruptedSavesOfThatFileLeftBehind)
{
    TempFolder folder;
    // Names so long that their temporary names are cut short, and differ only after the cut.
    const std::string longName = std::string(240, 'x') + "A.mtx";
    // Both names are 245 bytes long. A leading dot, a dot, eight characters and .tmp would make
    // 259, over the 255 bytes that Linux file systems commonly allow for a name, hence the cut.
    const std::string longLookalike = std::string(240, 'x') + "B.mtx";
    for (const auto &name : {"bike.mtx", "other.mtx", longName.c_str(), longLookalike.c_str()})
        writeBytes(folder / name, "\"old\"\r\n");
    // A save still running keeps its file: it is not left behind.
    auto running = RecordWriter::openOutput(folder / "bike.mtx");
    ASSERT_TRUE(running);
    ASSERT_TRUE(running->writeLine({text("running")}));
    // The same file is interrupted twice, so the save below has more than one leftover to remove,
    // while the temporary file of the running save lies beside them.
    const auto bikeLeftovers = leaveInterruptedSaves(folder, {folder / "bike.mtx", folder / "bike.mtx"});
    const auto longLeftovers = leaveInterruptedSaves(folder, {folder / longName});
    // These results are not kept, because the leftovers must survive: they belong to files that
    // are not saved below. The lookalike's is the hard one, as its name agrees with that of
    // longName up to the cut.
    leaveInterruptedSaves(folder, {folder / "other.mtx", folder / longLookalike});
    // Names that only resemble a leftover of bike.mtx stay.
    for (const auto &name : {"bike.mtx.AbCd1234.tmp", ".bike.mtx.AbCd123.tmp", ".bike.mtx.AbCd12345.tmp",
                             ".bike.mtx.AbCd-234.tmp", ".bike.mtx.AbCd1234.tmp.keep", ".bike.mtxx.AbCd1234.tmp"})
        writeBytes(folder / name, "keep");
    // This name and the next fit the pattern exactly, with eight letters or digits before .tmp,
    // but a folder and a link are not files a save could have left.
    std::filesystem::create_directory(folder / ".bike.mtx.Folder12.tmp");
    std::filesystem::create_symlink("bike.mtx", folder / ".bike.mtx.Link1234.tmp");
    // Taken once everything is in place, then reduced by just the leftovers of the two files saved
    // below. Removing too much and removing too little both break the comparison.
    auto expected = folder.names();
    for (const auto &name : bikeLeftovers)
        expected.erase(name);
    for (const auto &name : longLeftovers)
        expected.erase(name);

    const std::vector<std::vector<Value>> lines = {{text("new")}};
    ASSERT_TRUE(replaceFile(folder / "bike.mtx", lines));
    ASSERT_TRUE(replaceFile(folder / longName, lines));
    EXPECT_EQ(folder.names(), expected);
    // Commits after the replacement above, so its line is the one that stays: the last commit
    // wins.
    ASSERT_TRUE(running->commit()) << "the running save still ends well";
    EXPECT_EQ(readBytes(folder / "bike.mtx"), "\"running\"\r\n");
}

// The error must name the path the caller gave and not that of a temporary file, and replacing and
// appending must give the same reason.
TEST(RecordWriter, ReplaceThatCannotStartNamesTheTargetAndWritesNothing)
{
    TempFolder folder;
    writeBytes(folder / "plain file", "x");
    std::filesystem::create_directory(folder / "a folder");
    struct Case {
        const char *name;
        std::filesystem::path path;
        const char *reason;
    };
    const Case cases[] = {
        {"missing folder", folder / "nowhere" / "bike.mtx", "No such file or directory"},
        {"parent is a file", folder / "plain file" / "bike.mtx", "Not a directory"},
        {"target is a folder", folder / "a folder", "Is a directory"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::vector<Value>> lines = {{text("x")}};
        EXPECT_EQ(replaceFile(c.path, lines), std::unexpected(FileError{c.path, c.reason}));
        EXPECT_EQ(RecordWriter::openAppend(c.path).error(), (FileError{c.path, c.reason}));
    }
    EXPECT_EQ(folder.names(), (std::set<std::string>{"a folder", "plain file"}));
    // Shows that no temporary file was made inside the folder that was given as the target.
    EXPECT_TRUE(std::filesystem::is_empty(folder / "a folder"));
}

TEST(RecordWriter, ReplaceInAReadOnlyFolderLeavesTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    TempFolder folder;
    writeBytes(folder / "bike.mtx", "\"old\"\r\n");
    // The old file itself stays writable. What is missing is the right to create a temporary file
    // beside it, so the save fails before it touches anything.
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0555));
    const std::vector<std::vector<Value>> lines = {{text("new")}};
    EXPECT_EQ(replaceFile(folder / "bike.mtx", lines),
              std::unexpected(FileError{folder / "bike.mtx", "Permission denied"}));
    // Given back so that the folder's contents can be removed again when the test ends.
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0755));
    EXPECT_EQ(readBytes(folder / "bike.mtx"), "\"old\"\r\n");
}

TEST(RecordWriter, ReplaceThatFailsMidwayLeavesTheOldFileWhole)
{
    TempFolder folder;
    const std::string old = "\"2012\",\"Make\",\"Model\"\r\n";
    writeBytes(folder / "bike.mtx", old);
    const FileError tooLarge{folder / "bike.mtx", "File too large"};
    {
        // The line below comes to 104 bytes, 100 letters with two quotes and a line end, so it
        // cannot fit into 64.
        FileSizeLimit limit(64);
        auto writer = RecordWriter::openOutput(folder / "bike.mtx");
        ASSERT_TRUE(writer);
        EXPECT_EQ(writer->writeLine({text(std::string(100, 'x'))}), std::unexpected(tooLarge));
        // The first failure sticks: a short line after it gets the same error, and so does the
        // commit, which then leaves the target alone. A caller may therefore check the commit
        // alone and still learn of a lost line.
        EXPECT_EQ(writer->writeLine({text("more")}), std::unexpected(tooLarge)) << "later writes do nothing";
        EXPECT_EQ(writer->commit(), std::unexpected(tooLarge)) << "the close still reports the failure";
    }
    EXPECT_EQ(readBytes(folder / "bike.mtx"), old);
    EXPECT_EQ(folder.names(), std::set<std::string>{"bike.mtx"}) << "the temporary file is removed";
}

TEST(RecordWriter, ARecordFileLargerThanTheReaderTakesIsNeverWritten)
{
    // What is saved must open again: 65 lines of a MiB each are more than a record file may hold.
    TempFolder folder;
    const std::string old = "\"2012\",\"Make\",\"Model\"\r\n";
    writeBytes(folder / "bike.mtx", old);
    // Each line is a MiB of text plus four bytes for its quotes and line end. Even 64 of them
    // would pass 64 MiB by 256 bytes; the 65th puts the total clearly over.
    const std::vector<std::vector<Value>> lines(65, {text(std::string(1 << 20, 'x'))});
    EXPECT_EQ(
        replaceFile(folder / "bike.mtx", lines),
        std::unexpected(FileError{folder / "bike.mtx", "File too large for a record file (over 64 MiB), not written"}));
    EXPECT_EQ(readBytes(folder / "bike.mtx"), old);
    EXPECT_EQ(folder.names(), std::set<std::string>{"bike.mtx"});
}

TEST(RecordWriter, FullDiskIsReportedForOutputAndAppend)
{
    const std::filesystem::path full = "/dev/full";
    if (!std::filesystem::is_character_file(full))
        GTEST_SKIP() << "no /dev/full here";
    const FileError noSpace{full, "No space left on device"};
    // Both functions have the same type, so one loop covers them. Opening the device succeeds, and
    // the lack of space comes out at the write and again at the commit.
    for (auto open : {&RecordWriter::openOutput, &RecordWriter::openAppend}) {
        auto writer = open(full);
        ASSERT_TRUE(writer) << "a device is opened in place";
        EXPECT_EQ(writer->writeLine({text("x"), num(1)}), std::unexpected(noSpace));
        EXPECT_EQ(writer->commit(), std::unexpected(noSpace));
    }
    // The one-call form has no writer for the caller to ask, so it has to return the error itself.
    EXPECT_EQ(appendLine(full, std::vector{text("x")}), std::unexpected(noSpace));
    EXPECT_TRUE(std::filesystem::is_character_file(full)) << "the device itself is never replaced";
}

TEST(RecordWriter, AppendAddsLinesAtTheEnd)
{
    TempFolder folder;
    const auto list = folder / "metafiles.paj";
    ASSERT_TRUE(appendLine(list, std::vector{text("/bikes/one.mtx")}));
    EXPECT_EQ(readBytes(list), "\"/bikes/one.mtx\"\r\n") << "a missing file is created with one line";

    auto writer = RecordWriter::openAppend(list);
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer->writeLine({text("/bikes/two.mtx")}));
    // Read before the commit: an appended line is in the file as soon as writeLine returns, unlike
    // a replacement, which stays unseen until its commit.
    EXPECT_EQ(readBytes(list), "\"/bikes/one.mtx\"\r\n\"/bikes/two.mtx\"\r\n") << "each line goes out at once";
    ASSERT_TRUE(writer->commit());
    EXPECT_EQ(folder.names(), std::set<std::string>{"metafiles.paj"});
}

// Every way the writer makes a file, under the umasks riders have: 0666 less the umask, so that its owner may
// append to it and replace it again, and nothing more or less.
TEST(RecordWriter, ANewFileGetsTheUsualPermissionsLessTheUmask)
{
    using Create = std::function<std::expected<void, FileError>(const std::filesystem::path &)>;
    // Each entry brings its function to the same form, a path in and success or an error out. The
    // two that open a writer commit it at once, with nothing written.
    const std::vector<std::pair<const char *, Create>> ways = {
        {"appendLine", [](const auto &path) { return appendLine(path, std::vector{text("x")}); }},
        {"openAppend", [](const auto &path) { return RecordWriter::openAppend(path)->commit(); }},
        {"replaceFile", [](const auto &path) { return replaceFile(path, std::vector<std::vector<Value>>{}); }},
        {"replaceFileBytes", [](const auto &path) { return replaceFileBytes(path, "x"); }},
        {"openOutput", [](const auto &path) { return RecordWriter::openOutput(path)->commit(); }},
    };
    // The expected modes are 0644, 0664, 0600 and 0666 in turn. No mask here takes a bit from the
    // owner, so the append further down must succeed each time.
    for (const mode_t mask : {mode_t{022}, mode_t{002}, mode_t{077}, mode_t{0}}) {
        for (const auto &[name, create] : ways) {
            // The umask is shown in decimal here, so 022 appears as 18.
            SCOPED_TRACE(std::string(name) + ", umask " + std::to_string(mask));
            // A new folder for each pair, since a file already there would pass on its own mode
            // and the umask would play no part.
            TempFolder folder;
            // The umask belongs to the whole process, so it is put back before the first ASSERT,
            // which could leave the test early.
            const mode_t old = ::umask(mask);
            const auto created = create(folder / "metafiles.paj");
            ::umask(old);
            ASSERT_TRUE(created);
            EXPECT_EQ(permissionBits(folder / "metafiles.paj"), 0666 & ~mask);
            EXPECT_TRUE(appendLine(folder / "metafiles.paj", std::vector{text("again")})) << "its owner adds to it";
        }
    }
}

// What a writer of whole files is handed: binary bytes, NULs and line ends among them, never changed.
std::string pdfLikeBytes(std::size_t size)
{
    std::string bytes = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\r\n"s;
    // 7919 leaves 239 when divided by 256, an odd number, so the bytes run 0, 239, 222 and so on
    // through all 256 values before they repeat. A byte that was changed, lost or shifted will
    // show.
    for (std::size_t i = 0; bytes.size() < size; ++i)
        bytes.push_back(static_cast<char>(i * 7919 % 256));
    // Matters for sizes below the 16 bytes of the opening: the loop then adds nothing, and this
    // cuts the opening short.
    bytes.resize(size);
    return bytes;
}

TEST(RecordWriter, ReplaceFileBytesPutsTheBytesInPlaceWhole)
{
    struct Case {
        const char *name;
        std::optional<std::string> old; // nullopt: no file yet
        std::string bytes;
    };
    // The longer old file would show a target overwritten without being cut: 4900 of its 5000
    // bytes would remain after the new 100.
    const Case cases[] = {
        {"a new file", std::nullopt, pdfLikeBytes(1000)},
        {"a longer old file", pdfLikeBytes(5000), pdfLikeBytes(100)},
        {"a megabyte", "old", pdfLikeBytes(1 << 20)},
        {"nothing", "old", ""},
        {"text that is no UTF-8 is kept as it is", "old", "caf\xE9\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        if (c.old)
            writeBytes(folder / "history.pdf", *c.old);
        ASSERT_TRUE(replaceFileBytes(folder / "history.pdf", c.bytes));
        // Compared inside EXPECT_TRUE, so a mismatch does not print up to a megabyte of binary
        // bytes.
        EXPECT_TRUE(readBytes(folder / "history.pdf") == c.bytes);
        EXPECT_EQ(folder.names(), std::set<std::string>{"history.pdf"});
    }

    // A link keeps pointing at the file, which is replaced.
    TempFolder folder;
    writeBytes(folder / "history.pdf", "old");
    std::filesystem::create_symlink("history.pdf", folder / "link.pdf");
    ASSERT_TRUE(replaceFileBytes(folder / "link.pdf", "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.pdf"));
    EXPECT_EQ(readBytes(folder / "history.pdf"), "new");
    EXPECT_EQ(folder.names(), (std::set<std::string>{"history.pdf", "link.pdf"}));
}

TEST(RecordWriter, ReplaceFileBytesThatFailsAtItsLastWriteLeavesTheOldFileWhole)
{
    TempFolder folder;
    const std::string old = pdfLikeBytes(3000);
    writeBytes(folder / "history.pdf", old);
    {
        // The write stops short at the limit, and the write of the rest fails.
        FileSizeLimit limit(4096);
        // Of the 10000 bytes 4096 fit under the limit, and the write of the other 5904 fails.
        // Success of the first write must not pass for success of the whole.
        EXPECT_EQ(replaceFileBytes(folder / "history.pdf", pdfLikeBytes(10000)),
                  std::unexpected(FileError{folder / "history.pdf", "File too large"}));
    }
    EXPECT_TRUE(readBytes(folder / "history.pdf") == old);
    EXPECT_EQ(folder.names(), std::set<std::string>{"history.pdf"}) << "the temporary file is removed";
}

// A device has to be written where it is: putting a new file in its place would leave a regular
// file under the device's name.
TEST(RecordWriter, ReplaceFileBytesWritesDevicesInPlace)
{
    for (const char *device : {"/dev/null", "/dev/full"})
        if (!std::filesystem::is_character_file(device))
            GTEST_SKIP() << "no " << device << " here";
    EXPECT_TRUE(replaceFileBytes("/dev/null", pdfLikeBytes(1000)));
    EXPECT_EQ(replaceFileBytes("/dev/full", pdfLikeBytes(1000)),
              std::unexpected(FileError{"/dev/full", "No space left on device"}));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null")) << "never replaced";
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full")) << "never replaced";
}

// Everything a pipe gives until its writer closes it, read on another thread.
std::future<std::string> readPipe(int fd)
{
    // launch::async is needed: under the default policy the reading might not start until get is
    // called, while the writer would already be waiting on a full pipe.
    return std::async(std::launch::async, [fd] {
        std::string received;
        char buffer[65536];
        // The pipe was opened without waiting for a writer, so poll first: it reports nothing until one comes.
        for (pollfd ready{fd, POLLIN, 0}; ::poll(&ready, 1, 10000) > 0;) {
            // Once the writer has closed the pipe and it is drained, read gives 0 and the loop
            // ends. If nothing comes for ten seconds poll gives 0, so a writer that never arrives
            // cannot hang the test.
            const ssize_t count = ::read(fd, buffer, sizeof buffer);
            if (count <= 0)
                break;
            received.append(buffer, static_cast<std::size_t>(count));
        }
        return received;
    });
}

TEST(RecordWriter, ReplaceFileBytesFeedsAPipeToItsReader)
{
    TempFolder folder;
    const auto fifo = folder / "history.pdf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // O_NONBLOCK lets this open return although nobody writes yet. It has to come before the save,
    // because a pipe without a reader is refused.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    auto received = readPipe(reader);
    // More than a pipe holds: the writer waits for the reader.
    const std::string bytes = pdfLikeBytes(1 << 20);
    EXPECT_TRUE(replaceFileBytes(fifo, bytes));
    // get waits until the reading thread has seen the end of the pipe, so the descriptor may be
    // closed only after it.
    EXPECT_TRUE(received.get() == bytes);
    ::close(reader);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo)) << "never replaced";
    EXPECT_EQ(folder.names(), std::set<std::string>{"history.pdf"});
}

TEST(RecordWriter, WritingRefusesWhatIsNoFileDeviceOrPipe)
{
    TempFolder folder;
    std::filesystem::create_directory(folder / "folder");
    ASSERT_EQ(::mkfifo((folder / "unread pipe").c_str(), 0600), 0);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (folder / "socket").string();
    // Strictly less, so that a zero byte is left after the path: copy adds none, and the zeroed
    // struct supplies it.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    // Binding is what creates the socket's entry in the folder; nothing has to listen or connect
    // for the test.
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    // A block device of no driver: were it ever opened, the open would fail, never write to a disk. Only root may
    // make one.
    const bool blockDevice = ::mknod((folder / "disk").c_str(), S_IFBLK | 0600, ::makedev(0, 0)) == 0;

    struct Case {
        const char *name;
        const char *reason;
    };
    const Case cases[] = {
        {"folder", "Is a directory"},
        {"socket", "Is a socket, not a file"},
        {"unread pipe", "Is a pipe that nothing reads from"},
        {"disk", "Is a block device, not a file"},
    };
    // Taken after the setup, so it holds the disk entry only where it could be made.
    const auto before = folder.names();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Compares the text and not the pointers, and leaves out the block device where the
        // process had no right to make one.
        if (c.name == std::string_view("disk") && !blockDevice)
            continue;
        const FileError refused{folder / c.name, c.reason};
        // The three ways of writing must refuse with the same reason, so the kind of target is
        // judged alike for replacing and appending.
        EXPECT_EQ(replaceFileBytes(folder / c.name, "bytes"), std::unexpected(refused));
        EXPECT_EQ(replaceFile(folder / c.name, std::vector<std::vector<Value>>{{text("x")}}), std::unexpected(refused));
        EXPECT_EQ(appendLine(folder / c.name, std::vector{text("x")}), std::unexpected(refused));
    }
    ::close(listening);
    EXPECT_EQ(folder.names(), before) << "nothing replaced, nothing left beside them";
    EXPECT_TRUE(std::filesystem::is_directory(folder / "folder"));
    EXPECT_TRUE(std::filesystem::is_socket(folder / "socket"));
    EXPECT_TRUE(std::filesystem::is_fifo(folder / "unread pipe"));
}

} // namespace
} // namespace moltrax
