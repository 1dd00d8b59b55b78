/*
 * Fills a temporary folder with good, damaged and odd entries and reads it as one service history.
 * Files that give a service are grouped by motorcycle, and the others are listed with a reason, so
 * one bad file does not stop the rest. A helper counts file opens through inotify to show that
 * each service file is opened once.
 */
#include "core/model/history/ServiceHistoryFolder.h"
#include "core/model/service/ServiceFile.h"
#include "support/files/Bytes.h"
#include "support/files/SampleRecords.h"
#include "support/files/TempFolder.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace moltrax;

namespace {

// How often each file of the folder was opened while `work` ran, as the kernel saw it. Closes are watched too, so
// that two opens in a row are never merged into one event.
template <class Work> std::map<std::string, int> opensDuring(const std::filesystem::path &folder, Work work)
{
    // Without IN_NONBLOCK the last read would wait forever for more events; with it, read fails
    // once the queue is empty and the loop below ends.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(watch, 0);
    // The watch has to be in place before the work runs, as inotify reports only what happens
    // afterwards.
    EXPECT_GE(::inotify_add_watch(watch, folder.c_str(), IN_OPEN | IN_CLOSE), 0);
    work();
    std::map<std::string, int> opens;
    alignas(inotify_event) char buffer[65536];
    for (ssize_t count; (count = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (const char *at = buffer; at < buffer + count;) {
            const auto *event = reinterpret_cast<const inotify_event *>(at);
            // Events about the folder itself, such as opening it to list its entries, carry no
            // name and are not counted.
            if (event->len > 0 && (event->mask & IN_OPEN))
                ++opens[event->name];
            // Events vary in size: len covers the name with its padding, so this step lands on the
            // next event.
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    return opens;
}

TEST(ServiceHistoryFolder, ListsEveryFileThatCannotBeReadAndGoesOn)
{
    TempFolder folder;
    ServiceRecord good = roadKingVisit("3/7/2012", "12,000");
    ASSERT_TRUE(writeServiceFile(folder / "Shadow.mrs", good));
    ASSERT_TRUE(writeServiceFile(folder / "UPPER.MRS", roadKingVisit("3/8/2012", "12,100")));
    ASSERT_TRUE(writeServiceFile(folder / "twice.mrs", roadKingVisit("1/1/2001", "1")));
    // Two saved lines: the last one counts, as in the service manager.
    writeBytes(folder / "twice.mrs", readBytes(folder / "twice.mrs") + readBytes(folder / "Shadow.mrs"));
    // Created but never saved, so it holds no service and belongs in the unread list.
    ASSERT_TRUE(createServiceFile(folder / "Empty.mrs"));
    writeBytes(folder / "Cut.mrs", "\"12 Main St\",\"2004\",\"Harley\",\"Road King\",\"1HD1\"\r\n");
    writeBytes(
        folder / "BadTick.mrs",
        "\"\",\"2004\",\"Harley\",\"Road King\",\"1HD1\",\"\",1,yes,0,0,0,\"1\",\"3/7/2012\",\"\",\"\",\"\",\"\"\r\n");
    writeBytes(folder / "EscTick.mrs", "\"\",\"2004\",\"Harley\",\"Road King\",\"1HD1\",\"\",\"\x1B[2J\",0,0,0,0,\"1\","
                                       "\"3/7/2012\",\"\",\"\",\"\",\"\"\r\n");
    std::filesystem::create_directory(folder / "Folder.mrs");
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a reader
    // that simply opened it would hang this test.
    ASSERT_EQ(::mkfifo((folder / "Pipe.mrs").c_str(), 0600), 0);
    writeBytes(folder / "notes.txt", "not a service file");

    const auto history = readServiceHistory(folder.path());
    ASSERT_TRUE(history);
    // The three good files describe the same bike and so form one motorcycle. UPPER.MRS shows that
    // the case of the extension does not matter.
    ASSERT_EQ(history->motorcycles.size(), 1u);
    EXPECT_EQ(serviceFileNames(history->motorcycles[0]),
              (std::vector<std::string>{"Shadow.mrs", "twice.mrs", "UPPER.MRS"}));
    EXPECT_EQ(history->motorcycles[0].services[0].record, good);
    // notes.txt is missing from this list as well, since it is no service file by its name. The
    // escape byte of EscTick.mrs appears spelt out as \x1B, so printing the reason cannot send a
    // control sequence to a terminal.
    EXPECT_EQ(
        history->unread,
        (std::vector<UnreadServiceFile>{
            {"BadTick.mrs", "the record is damaged: its air filter field holds \"yes\" where a tick belongs"},
            {"Cut.mrs", "the record is damaged or cut short: it holds 5 fields where a service has 17"},
            {"Empty.mrs", "it holds no service yet: it was created but never saved"},
            {"EscTick.mrs", "the record is damaged: its oil change field holds \"\\x1B[2J\" where a tick belongs"},
            {"Folder.mrs", "it is a folder, not a service file"},
            {"Pipe.mrs", "it is not a regular file"},
        }));

    // A folder that cannot be read fails the whole call, unlike a single file in it.
    const auto missing = readServiceHistory(folder / "nowhere");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().path, folder / "nowhere");
    EXPECT_EQ(missing.error().reason, "No such file or directory");
}

TEST(ServiceHistoryFolder, ReadsEachServiceFileOnce)
{
    TempFolder folder;
    ASSERT_TRUE(writeServiceFile(folder / "Shadow.mrs", roadKingVisit("3/7/2012", "12,000")));
    writeBytes(folder / "Cut.mrs", "\"12 Main St\",\"2004\"\r\n");
    writeBytes(folder / "notes.txt", "not a service file");

    const auto opens = opensDuring(folder.path(), [&] { EXPECT_TRUE(readServiceHistory(folder.path())); });
    // Damaged Cut.mrs is opened once too, so finding the reason takes no second read. notes.txt is
    // not opened at all.
    EXPECT_EQ(opens, (std::map<std::string, int>{{"Cut.mrs", 1}, {"Shadow.mrs", 1}}));
}

} // namespace
