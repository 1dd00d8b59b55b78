/*
 * Tests the lock that keeps programs from changing the same file at once, using real processes to
 * compete for it. A helper program or a forked child takes the lock, and the test then checks
 * waiting, the refusal message and release when the holder ends. The other tests look at where the
 * lock file lives: in the user's runtime folder, or in a private folder in /tmp when that cannot
 * be used. Both the environment and the working folder affect that place, so tests that change
 * them put them back.
 */
#include "core/records/FileLock.h"
#include "core/records/WorkingFolder.h"
#include "support/files/Bytes.h"
#include "support/files/TempFolder.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifndef MOLTRAX_RECORD_FILE_OPERATION
#error "MOLTRAX_RECORD_FILE_OPERATION must name the helper program"
#endif

namespace moltrax {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Another process that holds a file's lock until it is let go, as a second program writing the file would.
class Holder {
public:
    // Returns once the helper has spoken or ended, so a test can rely on the lock being held when
    // said starts with "locked". A null option ends the argument list early, and the helper gets
    // no option.
    Holder(const fs::path &file, const char *option)
    {
        int in[2], out[2];
        // Close-on-exec keeps the child from inheriting its own copy of the release end. With such
        // a copy it would never see its input end, and letGo would wait for ever. The copies made
        // by dup2 do not carry the flag, so the child keeps its input and output.
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::execl(MOLTRAX_RECORD_FILE_OPERATION, "record_file_operation", "hold", file.c_str(), option, nullptr);
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        // Closing this end is the signal to finish: the helper's standard input then ends.
        release = in[1];
        char buffer[64];
        // Blocks until the helper writes. The parent has closed its own write end by now, so a
        // helper that dies silently gives a count of 0 and an empty text instead of a hang.
        const ssize_t count = ::read(out[0], buffer, sizeof buffer);
        said = std::string(buffer, count > 0 ? static_cast<std::size_t>(count) : 0);
        ::close(out[0]);
    }
    ~Holder() { letGo(); }

    // Ends the holder, and with it its lock.
    void letGo()
    {
        if (release >= 0)
            ::close(release);
        // With both members back at -1 a second call does nothing, so a test may let go early and
        // leave the destructor to run as well.
        release = -1;
        if (pid > 0)
            ::waitpid(pid, nullptr, 0);
        pid = -1;
    }

    pid_t pid = -1;
    std::string said; // "locked PID"

private:
    int release = -1;
};

// Sets or unsets an environment variable for the length of a scope and then restores what was
// there, including its absence.
class Environment {
public:
    Environment(const char *name, std::optional<std::string> value) : name(name)
    {
        // The old value is copied, because the pointer from getenv may no longer be good after the
        // variable is set.
        if (const char *old = std::getenv(name))
            before = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~Environment()
    {
        if (before)
            ::setenv(name, before->c_str(), 1);
        else
            ::unsetenv(name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object. The tests pass literals.
    const char *name;
    std::optional<std::string> before;
};

TEST(FileLock, ASecondWriterWaitsItsTimeThenSaysWhoHoldsTheLock)
{
    TempFolder folder;
    const fs::path log = folder / "fuellog.csv";
    Holder holder(log, "--import-fuel");
    // The pid the helper reports is the one fork returned, since exec keeps the process id.
    ASSERT_EQ(holder.said, "locked " + std::to_string(holder.pid) + "\n");

    const auto start = std::chrono::steady_clock::now();
    const auto refused = FileLock::acquire(log, 300ms);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms) << "it waited before it gave up";
    ASSERT_FALSE(refused);
    // The message gives the holder's program, pid and option, so the option passed to the helper
    // must reappear in it.
    EXPECT_EQ(refused.error(),
              (FileError{log, "It is being changed by record_file_operation (pid " + std::to_string(holder.pid) +
                                  ", --import-fuel); try again when it has finished"}));

    holder.letGo();
    EXPECT_TRUE(FileLock::acquire(log, 300ms)) << "the lock ends with its holder";
}

// A holder forked from a process that held a lock before is named by its own pid, never its parent's.
TEST(FileLock, AForkedHolderIsNamedByItsOwnPid)
{
    TempFolder folder;
    const fs::path units = folder / "fuelunits.csv";
    // Taken and dropped in one statement, so the parent has held a lock before the fork but does
    // not hold it during the fork.
    ASSERT_TRUE(FileLock::acquire(units));
    int locked[2];
    ASSERT_EQ(::pipe(locked), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        const auto lock = FileLock::acquire(units);
        (void)!::write(locked[1], "x", 1);
        ::sleep(lock ? 10 : 0);
        ::_exit(0);
    }
    char ready;
    // Waits until the child has tried for the lock. The byte is sent whether or not it succeeded;
    // a child that has the lock then sleeps and keeps it.
    ASSERT_EQ(::read(locked[0], &ready, 1), 1);
    // With no time to wait, the refusal comes while the child is alive. The result is checked only
    // after the child has been killed and reaped.
    const auto refused = FileLock::acquire(units, 0ms);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(locked[0]);
    ::close(locked[1]);
    // SIGKILL lets no destructor run, so the lock must not depend on the holder tidying up.
    EXPECT_TRUE(FileLock::acquire(units, 1s)) << "a killed holder's lock ends with it";
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().reason.find("(pid " + std::to_string(child)), std::string::npos)
        << refused.error().reason;
}

TEST(FileLock, AWriterThatWaitsGetsTheLockWhenItsHolderFinishes)
{
    TempFolder folder;
    const fs::path plan = folder / "maintenance-plan.csv";
    Holder holder(plan, nullptr);
    ASSERT_TRUE(holder.said.starts_with("locked"));
    // Lets go from a second thread, because the main thread is blocked in acquire. The limit of 10
    // seconds is far above the 200 ms, so a success means the waiter noticed the release.
    std::thread finishing([&] {
        std::this_thread::sleep_for(200ms);
        holder.letGo();
    });
    const auto start = std::chrono::steady_clock::now();
    const auto waited = FileLock::acquire(plan, 10s);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
    // The holder has no locking of its own, so the thread must be done with it before the
    // destructor uses it.
    finishing.join();
    EXPECT_TRUE(waited);
}

// Writers that read, change and replace one file, many times over at once, each under the lock: none loses
// another's change, however often the lock file is removed and made again between them.
TEST(FileLock, WritersTakingTurnsLoseNothing)
{
    TempFolder folder;
    const fs::path counter = folder / "counter";
    writeBytes(counter, "0");
    // Four writers with 50 turns each must bring the counter to 200. Two that read the same number
    // would both write the same successor, and the total would fall short.
    constexpr int writers = 4, turns = 50;
    std::vector<pid_t> children;
    for (int i = 0; i < writers; ++i) {
        const pid_t child = ::fork();
        if (child == 0) {
            for (int turn = 0; turn < turns; ++turn) {
                // The lock lasts for one turn of the loop, which gives the others a chance between
                // turns. A writer that cannot get it in 20 seconds exits with 1, and the parent
                // sees that in its status.
                const auto lock = FileLock::acquire(counter, 20s);
                if (!lock)
                    ::_exit(1);
                const int count = std::stoi(readBytes(counter));
                // All writers use the same name for the new file, so the lock protects this step
                // as well as the count.
                writeBytes(folder / "next", std::to_string(count + 1));
                fs::rename(folder / "next", counter);
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = -1;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(readBytes(counter), std::to_string(writers * turns));
    const auto lock = fileLockPath(counter);
    ASSERT_TRUE(lock);
    EXPECT_FALSE(fs::exists(*lock)) << "the last writer took its lock file along";
}

TEST(FileLock, EveryNameOfAFileHasOneLockOutsideItsFolder)
{
    TempFolder folder;
    TempFolder runtime;
    // Points the runtime folder at a temporary one, so the expected place is known and the user's
    // own is left alone.
    const Environment xdg("XDG_RUNTIME_DIR", runtime.path().string());
    fs::create_directory(folder / "sync");
    const fs::path log = folder / "sync" / "fuellog.csv";
    writeBytes(log, "");
    fs::create_symlink(log, folder / "link.csv");
    const fs::path oldWorking = workingFolder();
    setWorkingFolder(folder / "sync");

    const auto lock = fileLockPath(log);
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->parent_path(), runtime / "moltrax");
    EXPECT_TRUE(lock->filename().string().starts_with("fuellog.csv.")) << *lock;
    // A relative name, a symbolic link and a path with a detour all lead to one file, so they must
    // share its lock. Otherwise two programs could each hold a lock on it.
    for (const fs::path &name :
         {fs::path("fuellog.csv"), folder / "link.csv", folder / "sync" / ".." / "sync" / "fuellog.csv"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fileLockPath(name), lock);
    }
    // A neighbour in the same folder and a file of the same name in another folder need locks of
    // their own. The file name alone therefore cannot be the whole lock name.
    for (const fs::path &other : {folder / "sync" / "fuelunits.csv", folder / "fuellog.csv"}) {
        SCOPED_TRACE(other);
        EXPECT_NE(fileLockPath(other), lock);
    }
    setWorkingFolder(oldWorking);

    ASSERT_TRUE(FileLock::acquire(log));
    // These are the names at the top of the folder; the folder that holds the file is listed
    // separately below.
    EXPECT_EQ(folder.names(), (std::set<std::string>{"link.csv", "sync"}));
    std::set<std::string> beside;
    for (const auto &entry : fs::directory_iterator(folder / "sync"))
        beside.insert(entry.path().filename().string());
    EXPECT_EQ(beside, std::set<std::string>{"fuellog.csv"}) << "nothing beside the file";
}

TEST(FileLock, WithoutARuntimeFolderOfItsOwnTheLockIsInAPrivateFolderInTmp)
{
    TempFolder folder;
    const fs::path file = folder / "maintenance-reminders.csv";
    TempFolder readOnly;
    ::chmod(readOnly.path().c_str(), 0500);
    const fs::path fallback = "/tmp/moltrax-" + std::to_string(::geteuid());
    struct Case {
        const char *name;
        std::optional<std::string> runtime;
    };
    // Each value makes the runtime folder unusable in a different way, and all must lead to the
    // same fallback.
    const Case cases[] = {
        {"unset", std::nullopt},
        {"empty", ""},
        {"relative", "run/user"},
        {"missing", (folder / "nowhere").string()},
        {"not writable", readOnly.path().string()},
        {"a file", file.string()},
    };
    writeBytes(file, "");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Environment xdg("XDG_RUNTIME_DIR", c.runtime);
        // Left open to others by someone: made private again.
        ::chmod(fallback.c_str(), 0755);
        const auto lock = fileLockPath(file);
        ASSERT_TRUE(lock);
        EXPECT_EQ(lock->parent_path(), fallback);
        // lstat does not follow links, so a link to a folder would fail the directory check.
        struct stat info {};
        ASSERT_EQ(::lstat(fallback.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 07777, 0700u);
        EXPECT_EQ(info.st_uid, ::geteuid());
        EXPECT_TRUE(FileLock::acquire(file));
    }
    ::chmod(readOnly.path().c_str(), 0700);
}

// Anyone may make a name in /tmp first: a folder there that another user made, or a link, is never used. Only
// root can plant one for another user, so this runs in the root pass (.AsRoot); as anyone else it has nothing to
// set up.
TEST(FileLock, AFolderInTmpThatIsNotTheUsersOwnIsRefused)
{
    if (::geteuid() != 0)
        return;
    TempFolder folder;
    const fs::path file = folder / "fuellog.csv";
    struct Case {
        const char *name;
        // Each case has its own user id, because the folder in /tmp is named after the id.
        uid_t user;
        std::function<void(const fs::path &)> plant;
        std::string reason;
    };
    // The first folder is made by root, so it is not owned by the user who wants it. In the second
    // case the folder itself does belong to that user, but the name in /tmp is a link and is
    // refused for that alone.
    const Case cases[] = {
        {"another user's folder", 4242, [](const fs::path &at) { fs::create_directory(at); },
         "Belongs to another user"},
        {"a link to a folder of the user's", 4243,
         [&](const fs::path &at) {
             fs::create_directory(folder / "elsewhere");
             ::chown((folder / "elsewhere").c_str(), 4243, 4243);
             fs::create_directory_symlink(folder / "elsewhere", at);
         },
         "Not a directory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path planted = "/tmp/moltrax-" + std::to_string(c.user);
        fs::remove_all(planted);
        c.plant(planted);
        int result[2];
        ASSERT_EQ(::pipe(result), 0);
        // Giving up root cannot be undone, so it happens in a child, which sends its result back
        // through the pipe.
        const pid_t child = ::fork();
        if (child == 0) {
            ::unsetenv("XDG_RUNTIME_DIR");
            // The group ids go first: once the user id is dropped, the process may no longer
            // change its groups.
            if (::setresgid(c.user, c.user, c.user) != 0 || ::setresuid(c.user, c.user, c.user) != 0)
                ::_exit(2);
            const auto lock = FileLock::acquire(file, 0ms);
            const std::string said = lock ? "locked" : lock.error().reason;
            (void)!::write(result[1], said.data(), said.size());
            ::_exit(0);
        }
        ::close(result[1]);
        char buffer[256];
        const ssize_t count = ::read(result[0], buffer, sizeof buffer);
        ::close(result[0]);
        ::waitpid(child, nullptr, 0);
        EXPECT_EQ(std::string(buffer, count > 0 ? static_cast<std::size_t>(count) : 0),
                  "Its lock cannot be taken: " + planted.string() + ": " + c.reason);
        fs::remove_all(planted);
    }
}

} // namespace
} // namespace moltrax
