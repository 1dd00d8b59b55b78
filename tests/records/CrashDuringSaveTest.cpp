#include "RecordTestSupport.h"

#include "core/records/RecordWriter.h"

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
const Lines shortRecord = {
    {text("2012"), text("Make"), text("Model"), text("N/A"), text("N/A"), Value(), date(2012, 8, 11, 14, 3, 27)}};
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

// A child process that saves the two records in turn until it is killed.
pid_t startSavingForever(const std::filesystem::path &file)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (unsigned i = 0;; ++i)
            (void)replaceFile(file, i % 2 == 0 ? longRecord : shortRecord);
    }
    return pid;
}

// A folder in memory where there is one: a kill then lands anywhere in a save instead of mostly in a wait for the
// disk, which a killed process sits out anyway.
class MemoryFolder {
public:
    MemoryFolder()
    {
        const std::filesystem::path shm = "/dev/shm";
        const auto base = ::access(shm.c_str(), W_OK) == 0 ? shm : std::filesystem::temp_directory_path();
        std::string pattern = (base / "moltrax-crash-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        folder = pattern;
    }
    ~MemoryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    MemoryFolder(const MemoryFolder &) = delete;
    MemoryFolder &operator=(const MemoryFolder &) = delete;

    std::filesystem::path operator/(const std::filesystem::path &name) const { return folder / name; }

private:
    std::filesystem::path folder;
};

void killAndReap(pid_t pid)
{
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

TEST(CrashDuringSave, TheFileIsAlwaysOneOfTheTwoRecords)
{
    MemoryFolder folder;
    const auto file = folder / "bike.mtx";
    ASSERT_TRUE(replaceFile(file, shortRecord));
    const std::string shortBytes = bytesOf(shortRecord);
    const std::string longBytes = bytesOf(longRecord);

    // Kills land anywhere in the child's first save or two, however fast the saves are.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(replaceFile(file, i % 2 == 0 ? longRecord : shortRecord));
    const auto saveTime = (std::chrono::steady_clock::now() - start) / 5;
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long> delay(
        0, std::chrono::duration_cast<std::chrono::microseconds>(3 * saveTime / 2 + std::chrono::microseconds(300))
               .count());

    int longSeen = 0;
    int shortSeen = 0;
    for (int trial = 0; trial < 200; ++trial) {
        const pid_t pid = startSavingForever(file);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        killAndReap(pid);
        const std::string bytes = readBytes(file);
        if (bytes == longBytes)
            ++longSeen;
        else if (bytes == shortBytes)
            ++shortSeen;
        else
            FAIL() << "after kill " << trial << " the file holds " << bytes.size() << " bytes that are neither record";
    }
    EXPECT_GT(longSeen, 0) << "no child ever finished a save: the kills came too early to prove anything";
    EXPECT_GT(shortSeen, 0);
}

// A crash after the lines are written and before close() leaves a temporary file behind. Each later save of the
// same file clears those away, and nothing else in the folder.
TEST(CrashDuringSave, TheNextSaveLeavesNoTemporaryFile)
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
    ASSERT_EQ(folder.names().size(), 5u) << "each crash leaves a temporary file";

    ASSERT_TRUE(replaceFile(file, longRecord));
    EXPECT_EQ(readBytes(file), bytesOf(longRecord));
    EXPECT_EQ(folder.names(), (std::set<std::string>{"bike.mtx", ".bike.mtx.notes"}));
}

} // namespace
} // namespace moltrax
