// Any bytes at all, read as the maintenance plan file and as the reminders' memory, each a file on disk as the
// program reads them. Nothing may crash, hang or leak, and whatever is read must come back the same once written
// and read again.
#include "PrivateFolder.h"

#include "core/model/plan/DueReminders.h"
#include "core/model/plan/MaintenancePlan.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace moltrax;
namespace fs = std::filesystem;

// A day well inside the dates people type, so that marks before and after it both occur.
constexpr std::chrono::year_month_day today = std::chrono::year(2026) / 12 / 16;

[[noreturn]] void changed(const char *what)
{
    std::fprintf(stderr, "written and read again, %s came back changed\n", what);
    std::abort();
}

const PrivateFolder &folder()
{
    static const PrivateFolder folder;
    return folder;
}

void writeInput(const fs::path &file, const std::string &bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

void checkPlan(const std::string &bytes)
{
    const fs::path input = folder().path / "maintenance-plan.csv";
    const fs::path output = folder().path / "written-plan.csv";
    writeInput(input, bytes);
    const auto read = readMaintenancePlan(input, today);
    if (!read)
        return; // not a plan at all: no header, or a quote left open
    if (!writeMaintenancePlan(output, *read))
        std::abort();
    const auto again = readMaintenancePlan(output, today);
    if (!again)
        changed("a plan, now unreadable,");
    if (again->motorcycles != read->motorcycles)
        changed("a plan's motorcycles");
    // Rows it cannot read are kept as they stood; only their lines move, to the end of the file.
    if (again->unread.size() != read->unread.size())
        changed("the number of the plan's unread rows");
    for (std::size_t i = 0; i < read->unread.size(); ++i)
        if (again->unread[i].text != read->unread[i].text || again->unread[i].reason != read->unread[i].reason)
            changed("an unread row of the plan");
    if (maintenancePlanCsv(*again) != maintenancePlanCsv(*read))
        changed("the plan's bytes");
}

void checkReminders(const std::string &bytes)
{
    const fs::path input = folder().path / "maintenance-reminders.csv";
    const fs::path output = folder().path / "written-reminders.csv";
    writeInput(input, bytes);
    const auto read = readDueReminders(input);
    if (!read)
        std::abort(); // a file that exists is always read, at worst remembering nothing
    if (!writeDueReminders(output, *read))
        std::abort();
    const auto again = readDueReminders(output);
    if (!again || *again != *read)
        changed("the reminders' memory");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    checkPlan(bytes);
    checkReminders(bytes);
    return 0;
}
