// Carries out one record-file operation and prints its outcome, so that a test can run it under strace with a
// failing system call injected and see what the caller would have been told.
//
//     record_file_operation save|append|delete|replacebytes FILE
//
// Prints "ok" and exits 0, or prints "error: " and the reason and exits 1.
//
//     record_file_operation hold FILE [--OPTION]
//
// Takes FILE's lock as a writer of the file would, prints "locked" and its pid, and keeps it until its standard
// input ends; the option stands for what a holder would be doing, for the waiter's message.
#include "core/records/FileLock.h"
#include "core/records/FileOps.h"
#include "core/records/RecordWriter.h"

#include <cstdio>
#include <string_view>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

// getppid() is called nowhere else: it marks where the operation's own system calls begin and end.
void mark()
{
    ::syscall(SYS_getppid);
}

} // namespace

int main(int argc, char **argv)
{
    using namespace moltrax;
    if (argc >= 3 && argv[1] == std::string_view("hold")) {
        const auto lock = FileLock::acquire(argv[2]);
        if (!lock) {
            std::printf("error: %s\n", describe(lock.error()).c_str());
            return 1;
        }
        std::printf("locked %d\n", static_cast<int>(::getpid()));
        std::fflush(stdout);
        char ignored;
        while (::read(0, &ignored, 1) > 0) {
        }
        return 0;
    }
    if (argc != 3) {
        std::fputs("usage: record_file_operation save|append|delete|replacebytes FILE\n", stderr);
        return 2;
    }
    const std::string_view operation = argv[1];
    const std::filesystem::path file = argv[2];
    const std::vector<std::vector<Value>> lines = {
        {Value::text("2012"), Value::text("Harley"), Value::text("FXR"), Value(), Value::number(1)},
        {Value::text("a second line")}};
    // The start of a PDF: binary bytes, a NUL among them.
    const std::string_view bytes("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n\0\x01\x02 stream\r\nendstream\n", 37);

    std::expected<void, FileError> result = std::unexpected(FileError{file, "unknown operation"});
    mark();
    if (operation == "save")
        result = replaceFile(file, lines);
    else if (operation == "append")
        result = appendLine(file, lines.front());
    else if (operation == "delete")
        result = deleteFile(file);
    else if (operation == "replacebytes")
        result = replaceFileBytes(file, bytes);
    mark();

    if (result) {
        std::puts("ok");
        return 0;
    }
    std::printf("error: %s\n", describe(result.error()).c_str());
    return 1;
}
