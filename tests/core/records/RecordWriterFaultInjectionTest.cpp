// Runs a save, an append, a delete and a replacement by bytes in a helper process under strace, failing one of its
// system calls at a time, and checks what is left on disk against what the helper was told.
#include "core/records/FileError.h"
#include "support/files/Bytes.h"
#include "support/files/TempFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

#ifndef MOLTRAX_RECORD_FILE_OPERATION
#error "MOLTRAX_RECORD_FILE_OPERATION must name the helper program"
#endif

namespace moltrax {
namespace {

namespace fs = std::filesystem;

struct Errno {
    const char *name;
    int value;
};

// The calls that work on files, and the errors a disk or a file system really gives them.
const std::map<std::string, std::vector<Errno>> &injectedErrors()
{
    static const std::map<std::string, std::vector<Errno>> errors = {
        {"openat", {{"EACCES", EACCES}, {"ENOSPC", ENOSPC}}},
        {"write", {{"ENOSPC", ENOSPC}, {"EIO", EIO}}},
        {"pwrite64", {{"ENOSPC", ENOSPC}}},
        {"writev", {{"ENOSPC", ENOSPC}}},
        {"fsync", {{"EIO", EIO}}},
        {"fdatasync", {{"EIO", EIO}}},
        {"close", {{"EIO", EIO}}},
        {"rename", {{"EACCES", EACCES}, {"EIO", EIO}}},
        {"renameat", {{"EIO", EIO}}},
        {"renameat2", {{"EIO", EIO}}},
        {"unlink", {{"EACCES", EACCES}, {"EIO", EIO}}},
        {"unlinkat", {{"EACCES", EACCES}, {"EIO", EIO}}},
        {"fchmod", {{"EPERM", EPERM}}},
        {"fchown", {{"EPERM", EPERM}}},
        {"ftruncate", {{"EIO", EIO}}},
        {"newfstatat", {{"EACCES", EACCES}}},
        {"statx", {{"EACCES", EACCES}}},
        {"fstat", {{"EIO", EIO}}},
        {"getdents64", {{"EIO", EIO}}},
        {"read", {{"EIO", EIO}}},
    };
    return errors;
}

// One system call the operation made, as strace showed it.
struct Call {
    std::string name;
    std::string line;
    int occurrence = 0;     // counted over the whole process, as strace's when= counts
    bool essential = false; // it carries the data: its failure must fail the operation
};

std::string firstQuoted(const std::string &text, std::size_t from = 0)
{
    const auto open = text.find('"', from);
    const auto close = open == std::string::npos ? open : text.find('"', open + 1);
    return close == std::string::npos ? std::string() : text.substr(open + 1, close - open - 1);
}

std::string secondQuoted(const std::string &text)
{
    const auto open = text.find('"');
    const auto close = open == std::string::npos ? open : text.find('"', open + 1);
    return close == std::string::npos ? std::string() : firstQuoted(text, close + 1);
}

std::string firstArgument(const std::string &line)
{
    const auto open = line.find('(');
    return line.substr(open + 1, line.find_first_of(",)", open) - open - 1);
}

std::string result(const std::string &line)
{
    const auto equals = line.rfind(" = ");
    if (equals == std::string::npos)
        return {};
    const auto end = line.find(' ', equals + 3);
    return line.substr(equals + 3, end == std::string::npos ? end : end - equals - 3);
}

// Strace's lines, each with its call's name; signals, exits and pid prefixes left out.
std::vector<std::pair<std::string, std::string>> parseLog(const fs::path &log)
{
    std::vector<std::pair<std::string, std::string>> calls;
    std::istringstream in(readBytes(log));
    for (std::string line; std::getline(in, line);) {
        std::size_t start = line.find_first_not_of("0123456789 ");
        if (start == std::string::npos)
            continue;
        line.erase(0, start);
        const auto paren = line.find('(');
        if (paren == std::string::npos || line.starts_with("---") || line.starts_with("+++") || line[0] == '<')
            continue;
        calls.emplace_back(line.substr(0, paren), line);
    }
    return calls;
}

// The calls between the helper's two getppid() marks, with those that carry the data marked essential: the
// creating open and every write, sync and close on what it opened, the open of the target itself, and the
// rename or unlink of the target.
std::vector<Call> operationCalls(const fs::path &log, const fs::path &target)
{
    std::vector<Call> calls;
    std::map<std::string, int> seen;
    std::set<std::string> dataFds;
    int marks = 0;
    for (const auto &[name, line] : parseLog(log)) {
        const int occurrence = ++seen[name];
        if (name == "getppid") {
            ++marks;
            continue;
        }
        if (marks != 1)
            continue;
        Call call{name, line, occurrence};
        if (name == "openat") {
            call.essential = line.find("O_CREAT") != std::string::npos || firstQuoted(line) == target.string();
            if (call.essential && !result(line).starts_with("-"))
                dataFds.insert(result(line));
        } else if (name == "write" || name == "pwrite64" || name == "writev" || name == "fsync" ||
                   name == "fdatasync" || name == "close") {
            call.essential = dataFds.contains(firstArgument(line));
            if (name == "close")
                dataFds.erase(firstArgument(line));
        } else if (name.starts_with("rename")) {
            call.essential = secondQuoted(line) == target.string();
        } else if (name.starts_with("unlink")) {
            call.essential = firstQuoted(line) == target.string();
        }
        calls.push_back(call);
    }
    return calls;
}

struct State {
    std::optional<std::string> bytes; // nullopt: the file is gone
    fs::perms mode = fs::perms::none;
    std::set<std::string> names;

    bool operator==(const State &) const = default;
};

void PrintTo(const State &state, std::ostream *out)
{
    *out << (state.bytes ? ::testing::PrintToString(*state.bytes) : "no file") << ", mode " << std::oct
         << static_cast<unsigned>(state.mode) << std::dec << ", folder " << ::testing::PrintToString(state.names);
}

// What a run of the helper printed and left behind.
struct Outcome {
    bool exited = false;
    int exitCode = -1;
    std::string output;
    std::string errors;
    State state;
};

struct Operation {
    const char *name;
    const char *file;
    std::set<std::string> essentialNames; // the calls a normal run must show, so the log was read right
    // An append that failed at its close has already put its whole line in the file: a close cannot take back
    // a write that went through, so the error is reported with the line in place.
    bool errorMayKeepTheChange = false;
};

void PrintTo(const Operation &operation, std::ostream *out)
{
    *out << operation.name;
}

const std::string oldRecord = "\"2001\",\"Old\",\"Record\"\r\n";
// Kept from others, so that a save which could not keep it would show.
constexpr fs::perms oldMode = fs::perms(0600);

bool changesPermissions(const Call &call)
{
    return call.name == "fchmod" || call.name == "fchown";
}

class RecordWriterFaultInjection : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::system("command -v strace >/dev/null 2>&1") != 0)
            FAIL() << "strace is needed: scripts/install-deps.sh installs it";
    }

    // Runs the operation on a fresh copy of the old file, under strace with the given injection (none when
    // empty), and writes strace's log to `log`.
    Outcome run(const Operation &operation, const std::string &inject, const fs::path &log, fs::path &target)
    {
        folders.emplace_back(std::make_unique<TempFolder>());
        const TempFolder &folder = *folders.back();
        target = folder / operation.file;
        writeBytes(target, oldRecord);
        fs::permissions(target, oldMode);

        const fs::path errors = logs / "stderr";
        // LeakSanitizer cannot stop the world of a process that strace already traces.
        std::string command =
            "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" strace -f -qq -s 4096 -o '" + log.string() +
            "'";
        if (!inject.empty())
            command += " -e inject=" + inject;
        command += std::string(" '") + MOLTRAX_RECORD_FILE_OPERATION + "' " + operation.name + " '" + target.string() +
                   "' 2>'" + errors.string() + "'";

        Outcome outcome;
        FILE *pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr)
            return outcome;
        char buffer[4096];
        for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            outcome.output.append(buffer, count);
        const int status = ::pclose(pipe);
        outcome.exited = WIFEXITED(status);
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.errors = readBytes(errors);
        if (fs::exists(target)) {
            outcome.state.bytes = readBytes(target);
            outcome.state.mode = fs::status(target).permissions();
        }
        outcome.state.names = folder.names();
        return outcome;
    }

    // Fails each call of the operation that `chosen` picks, one run at a time, with each error of its kind. The
    // helper must then report that error and leave the old file as it was, or, for a call that carries no
    // data, may report success with the file just as a normal run leaves it.
    void injectEach(const Operation &operation, const std::function<bool(const Call &)> &chosen)
    {
        fs::path target;
        const Outcome done = run(operation, "", logs / "normal", target);
        ASSERT_EQ(done.output, "ok\n") << done.errors;
        const std::vector<Call> calls = operationCalls(logs / "normal", target);
        std::set<std::string> essentialNames;
        for (const auto &call : calls)
            if (call.essential)
                essentialNames.insert(call.name);
        ASSERT_EQ(essentialNames, operation.essentialNames) << "the operation's calls as strace shows them";

        const State old{oldRecord, oldMode, {operation.file}};
        int injected = 0;
        for (const auto &call : calls) {
            const auto errors = injectedErrors().find(call.name);
            if (errors == injectedErrors().end() || !chosen(call))
                continue;
            for (const auto &error : errors->second) {
                const std::string inject =
                    call.name + ":error=" + error.name + ":when=" + std::to_string(call.occurrence);
                SCOPED_TRACE(inject + "  " + call.line);
                const Outcome outcome = run(operation, inject, logs / "injected", target);
                ++injected;

                ASSERT_TRUE(outcome.exited && (outcome.exitCode == 0 || outcome.exitCode == 1))
                    << "the helper crashed: " << outcome.errors;
                std::vector<std::string> failed;
                for (const auto &after : operationCalls(logs / "injected", target))
                    if (after.line.find("(INJECTED)") != std::string::npos)
                        failed.push_back(after.name);
                ASSERT_EQ(failed, std::vector{call.name}) << "the injection hit the operation, and only once";

                if (outcome.output == "ok\n") {
                    EXPECT_FALSE(call.essential) << "a failed " << call.name << " was reported as success";
                    EXPECT_EQ(outcome.state, done.state) << "success leaves what a normal run leaves";
                    continue;
                }
                EXPECT_EQ(outcome.output, "error: " + describe(fileErrorFromErrno(target, error.value)) + "\n");
                if (operation.errorMayKeepTheChange && outcome.state == done.state)
                    continue;
                EXPECT_EQ(outcome.state, old) << "a failed operation leaves the old file, with nothing beside it";
            }
        }
        EXPECT_GT(injected, 0);
    }

    TempFolder logs;
    std::vector<std::unique_ptr<TempFolder>> folders;
};

const Operation save{"save", "bike.mtx", {"openat", "write", "fsync", "close", "rename"}};
const Operation append{"append", "metafiles.paj", {"openat", "write", "close"}, true};
const Operation remove{"delete", "bike.mtx", {"unlink"}};
const Operation replaceBytes{"replacebytes", "history.pdf", {"openat", "write", "fsync", "close", "rename"}};

class EachOperation : public RecordWriterFaultInjection, public ::testing::WithParamInterface<Operation> {};

TEST_P(EachOperation, AFailingCallIsReportedAndLeavesTheOldFile)
{
    injectEach(GetParam(), [](const Call &call) { return !changesPermissions(call); });
}

INSTANTIATE_TEST_SUITE_P(RecordWriterFaultInjection, EachOperation,
                         ::testing::Values(save, append, remove, replaceBytes),
                         [](const ::testing::TestParamInfo<Operation> &info) { return std::string(info.param.name); });

// The replaced file keeps the old one's permissions: when they cannot be set, the save fails, or at least leaves
// the file no more open to others than it was.
TEST_F(RecordWriterFaultInjection, ASaveThatCannotKeepThePermissionsNeverWidensThem)
{
    injectEach(save, changesPermissions);
}

// A save that has written and closed its temporary file waits at its rename (strace holds it there) while a
// second save of the same file tidies up: the second must take the first's file for a live one, never for a
// leftover, so both saves end well and the last rename wins.
TEST_F(RecordWriterFaultInjection, ASaveAboutToRenameKeepsItsTemporaryFileFromAnotherSavesTidying)
{
    TempFolder folder;
    const fs::path target = folder / "bike.mtx";
    writeBytes(target, oldRecord);
    const std::string helper =
        std::string("'") + MOLTRAX_RECORD_FILE_OPERATION + "' replacebytes '" + target.string() + "'";
    // What the helper writes, as a normal save leaves it.
    ASSERT_EQ(std::system((helper + " >/dev/null").c_str()), 0);
    const std::string saved = readBytes(target);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        writeBytes(target, oldRecord);
        const std::string delayed = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" strace -f -qq -o "
                                    "/dev/null -e inject=rename:delay_enter=1500000 " +
                                    helper + " 2>&1";
        FILE *first = ::popen(delayed.c_str(), "r");
        ASSERT_NE(first, nullptr);
        // Its temporary file whole, and a moment more for the sync and the close.
        const auto written = [&] {
            for (const auto &name : folder.names())
                if (name.starts_with(".bike.mtx.") && fs::file_size(folder / name) == saved.size())
                    return true;
            return false;
        };
        for (int wait = 0; wait < 1000 && !written(); ++wait)
            ::usleep(10000);
        ::usleep(300000);
        EXPECT_EQ(std::system((helper + " >/dev/null").c_str()), 0) << "the second save";
        std::string output;
        char buffer[4096];
        for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, first)) > 0;)
            output.append(buffer, count);
        EXPECT_EQ(::pclose(first), 0);
        EXPECT_EQ(output, "ok\n") << "the first save";
        EXPECT_EQ(readBytes(target), saved);
        EXPECT_EQ(folder.names(), std::set<std::string>{"bike.mtx"});
    }
}

} // namespace
} // namespace moltrax
