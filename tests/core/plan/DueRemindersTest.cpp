/*
 * Checks which maintenance reminders are given and when they are held back. item and listOf build
 * a due list for one motorcycle; dueReminders turns it into reminders and updates the
 * DueReminderMemory it is given, so the order of calls decides what the next one returns. The last
 * test writes that memory to a file and reads it back.
 */
#include "core/model/plan/DueReminders.h"

#include "support/files/Bytes.h"
#include "support/files/TempFolder.h"

#include <gtest/gtest.h>

namespace moltrax {
namespace {

using namespace std::chrono;

DueItem item(std::string name, DueState state, std::optional<long> miles = 15000)
{
    DueItem due;
    due.item = std::move(name);
    due.action = "Replace or Change";
    due.dueMiles = miles;
    due.state = state;
    return due;
}

DueList listOf(std::vector<DueItem> items)
{
    MotorcycleDue bike;
    bike.name = "2004 Harley-Davidson Road King";
    bike.key = "vin\n1hd1";
    bike.items = std::move(items);
    return {year(2026) / 12 / 16, {bike}, {}, {}};
}

TEST(DueReminders, RemindOncePerItemAndStateAndAgainAfterAServiceBringsItBack)
{
    DueReminderMemory memory;
    // Battery is later, so it gives no reminder. The call also records Engine Oil as due soon,
    // which is where the steps below start from.
    const auto first =
        dueReminders(listOf({item("Engine Oil", DueState::DueSoon), item("Battery", DueState::Later)}), memory);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].title, "Maintenance due soon");
    EXPECT_EQ(first[0].body,
              "2004 Harley-Davidson Road King\nEngine Oil: Replace or Change, at 15000 miles (due soon)");

    // The steps share one memory, so their order matters. A spell as later lets the next due soon
    // remind again, and the change from due soon to overdue counts as new.
    struct Step {
        const char *name;
        DueState oil;
        std::size_t reminders;
    };
    // clang-format off
    const Step steps[] = {
        {"the same again", DueState::DueSoon, 0},
        {"serviced", DueState::Later, 0},
        {"due soon the next time", DueState::DueSoon, 1},
        {"now overdue", DueState::Overdue, 1},
        {"still overdue", DueState::Overdue, 0},
        // clang-format on
    };
    for (const Step &step : steps)
        EXPECT_EQ(dueReminders(listOf({item("Engine Oil", step.oil)}), memory).size(), step.reminders) << step.name;
}

TEST(DueReminders, OneReminderAMotorcycleOverdueFirstInItsTitle)
{
    DueReminderMemory memory;
    // Has no miles, so the reminder names its date instead.
    DueItem dated = item("Brake Fluid", DueState::Overdue, std::nullopt);
    dated.dueDate = year(2026) / 11 / 1;
    const auto reminders = dueReminders(listOf({dated, item("Engine Oil", DueState::DueSoon)}), memory);
    ASSERT_EQ(reminders.size(), 1u);
    EXPECT_EQ(reminders[0].title, "Maintenance overdue");
    EXPECT_EQ(reminders[0].body, "2004 Harley-Davidson Road King\n"
                                 "Brake Fluid: Replace or Change, by 2026-11-01 (overdue)\n"
                                 "Engine Oil: Replace or Change, at 15000 miles (due soon)");
}

TEST(DueReminders, TheMemoryIsKeptInAFileAndAMissingOrDamagedOneRemembersNothing)
{
    TempFolder folder;
    const auto file = folder.path() / "maintenance-reminders.csv";
    EXPECT_EQ(readDueReminders(file), DueReminderMemory{});
    DueReminderMemory memory;
    (void)dueReminders(listOf({item("Engine Oil", DueState::DueSoon), item("Air Cleaner", DueState::Overdue)}), memory);
    ASSERT_TRUE(writeDueReminders(file, memory));
    EXPECT_EQ(readDueReminders(file), memory);
    DueReminderMemory readBack = *readDueReminders(file);
    EXPECT_TRUE(dueReminders(listOf({item("Engine Oil", DueState::DueSoon)}), readBack).empty());

    // The quote is never closed, so the file is taken as damaged and reads as an empty memory.
    writeBytes(file, "uid,state\r\n\"open");
    EXPECT_EQ(readDueReminders(file), DueReminderMemory{});
}

} // namespace
} // namespace moltrax
