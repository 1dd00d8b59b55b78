#include "ValueMakers.h"

#include "core/records/RecordWriter.h"
#include "support/files/Bytes.h"
#include "support/files/SampleRecords.h"
#include "support/files/TempFolder.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace moltrax {
namespace {

using Lines = std::vector<std::vector<Value>>;

// Two records of different lengths, so that a file cut short or mixed from both can never pass for either.
const Lines shortRecord = {sampleProjectValues()};
const Lines longRecord = {
    {text("1999"), text("Harley"), text("FXR"), text("2001"), text(""), text("/pics/fxr.png"), date(2013, 1, 2)},
    {text(std::string(20000, 'x')), num(1), text("line\r\nbreak")}};

std::string bytesOf(const Lines &lines)
{
    std::string bytes;
    for (const auto &line : lines)
        bytes += RecordWriter::formatLine(line);
    return bytes;
}

// A child process that saves `first`, then the other record, and so on until it is killed. Returns when the
// child is about to start, so that a delay counts from there and not from the fork.
pid_t startSaving(const std::filesystem::path &file, const Lines &first, const Lines &second)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        (void)!::write(ready[1], "r", 1);
        for (unsigned i = 0;; ++i)
            (void)replaceFile(file, i % 2 == 0 ? first : second);
    }
    ::close(ready[1]);
    char signal = 0;
    (void)!::read(ready[0], &signal, 1);
    ::close(ready[0]);
    return pid;
}

// A folder in memory where there is one: a kill then lands anywhere in a save instead of mostly in a wait for the
// disk, which a killed process sits out anyway.
std::filesystem::path memoryBase()
{
    const std::filesystem::path shm = "/dev/shm";
    return ::access(shm.c_str(), W_OK) == 0 ? shm : std::filesystem::temp_directory_path();
}

void killAndReap(pid_t pid)
{
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

TEST(RecordWriterCrash, TheFileIsAlwaysOneOfTheTwoRecords)
{
    TempFolder folder(memoryBase());
    const auto file = folder / "bike.mtx";
    ASSERT_TRUE(replaceFile(file, shortRecord));
    const std::string shortBytes = bytesOf(shortRecord);
    const std::string longBytes = bytesOf(longRecord);

    // Kills land anywhere in the child's first save or two, however fast the saves are.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(replaceFile(file, i % 2 == 0 ? longRecord : shortRecord));
    const auto saveTime =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start) / 5;
    std::mt19937 random(std::random_device{}());
    // A child just forked saves slower than this process, warmed up, does: while no kill has fallen after a rename
    // the range grows, and while none has fallen before one it shrinks.
    long longest = std::max(1L, 2 * static_cast<long>(saveTime.count()));

    int changed = 0;
    int kept = 0;
    for (int trial = 0; trial < 200; ++trial) {
        if (trial > 0 && trial % 20 == 0) {
            if (changed == 0)
                longest *= 2;
            else if (kept == 0)
                longest = std::max(1L, longest / 2);
        }
        std::uniform_int_distribution<long> delay(0, longest);
        const std::string before = readBytes(file);
        const bool holdsLong = before == longBytes;
        const pid_t pid = startSaving(file, holdsLong ? shortRecord : longRecord, holdsLong ? longRecord : shortRecord);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        killAndReap(pid);
        const std::string after = readBytes(file);
        if (after != longBytes && after != shortBytes)
            FAIL() << "after kill " << trial << " the file holds " << after.size() << " bytes that are neither record";
        ++(after == before ? kept : changed);
    }
    // Both show that the kills fell before and after a save's rename.
    EXPECT_GT(changed, 0);
    EXPECT_GT(kept, 0);
}

// A crash after the lines are written and before close() leaves a temporary file behind. Each later save of the
// same file clears those away, and nothing else in the folder.
TEST(RecordWriterCrash, TheNextSaveLeavesNoTemporaryFile)
{
    TempFolder folder;
    const auto file = folder / "bike.mtx";
    ASSERT_TRUE(replaceFile(file, shortRecord));
    writeBytes(folder / ".bike.mtx.notes", "the user's own");
    for (int crash = 0; crash < 3; ++crash) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            auto writer = RecordWriter::openOutput(file);
            if (writer)
                (void)writer->writeLine(longRecord.front());
            ::raise(SIGKILL);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    ASSERT_GT(folder.names().size(), 2u) << "a crash leaves a temporary file";

    ASSERT_TRUE(replaceFile(file, longRecord));
    EXPECT_EQ(readBytes(file), bytesOf(longRecord));
    EXPECT_EQ(folder.names(), (std::set<std::string>{"bike.mtx", ".bike.mtx.notes"}));
}

} // namespace
} // namespace moltrax
