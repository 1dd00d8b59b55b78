/*
 * Drives the maintenance plan window the way a rider does, by choosing a row, typing in boxes and
 * clicking or pressing keys, then checks what the list shows and what the plan file holds. The
 * fixture fixes the clock, the locale and two service records before it opens the window. From
 * there a test either edits through the window and reads the file back, or writes a file itself
 * and calls reload() to see it listed. Dates, averages and overdue states all rest on today being
 * 16 December 2026, so a new expected value has to be worked out from that day.
 */
#include "ui/plan/frmMaintenancePlan.h"

#include "core/model/plan/MaintenancePlan.h"
#include "core/model/service/ServiceFile.h"
#include "support/Drive.h"
#include "support/WindowFixture.h"
#include "support/files/Bytes.h"
#include "support/files/FileSizeLimit.h"
#include "support/files/SampleRecords.h"
#include "ui/forms/Controls.h"
#include "ui/platform/Text.h"

#include <QApplication>
#include <QLocale>
#include <QTreeWidget>

using namespace moltrax;
using namespace moltrax::testing;
namespace fs = std::filesystem;

namespace {

// One Road King, bought at 900 miles in January: a regular service at 9,800 miles in September, seen on 16
// December by a rider in the United States, whose dates read month first.
class frmMaintenancePlanTest : public WindowFixture {
protected:
    // The default locale is shared by the whole process, so it is set before any window formats a
    // date and put back in the destructor, even after a test that switches to German.
    frmMaintenancePlanTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~frmMaintenancePlanTest() override { QLocale::setDefault(savedLocale); }

    void SetUp() override
    {
        // The clock is set and both records are written before the window opens, so its first
        // listing already has a today and two readings to work from.
        platform.setNow(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
        ASSERT_TRUE(writeServiceFile(home.moltrax() / "january.mrs", roadKingVisit("2026-01-10", "900")));
        ServiceRecord visit = roadKingVisit("2026-09-10", "9,800");
        // This flag is what gives Engine Oil its last-done entry of 9,800 miles; the January visit
        // without it counts as a reading.
        visit.regularService = 1;
        ASSERT_TRUE(writeServiceFile(home.moltrax() / "september.mrs", visit));
        window = static_cast<frmMaintenancePlan *>(open(WindowId::frmMaintenancePlan));
        ASSERT_NE(window, nullptr);
    }

    fs::path planFile() const { return home.moltrax() / "maintenance-plan.csv"; }

    // Reads the plan back from disk rather than from the window, so a test sees what was really
    // written. A failed read or a second motorcycle fails the test and yields an empty plan.
    MotorcyclePlan savedPlan() const
    {
        // A plan back to the schedule alone has no rows.
        const auto plan = readMaintenancePlan(planFile(), std::chrono::year(2026) / 12 / 16);
        EXPECT_TRUE(plan && plan->motorcycles.size() <= 1);
        return plan && plan->motorcycles.size() == 1 ? plan->motorcycles.front() : MotorcyclePlan{};
    }

    // The list's row of that item, or -1.
    int rowOf(const QString &item) const
    {
        for (int row = 0; row < window->lstItems->topLevelItemCount(); ++row)
            if (window->lstItems->topLevelItem(row)->text(0) == item)
                return row;
        // The match is on the whole text and is case-sensitive, so "Battery" does not find
        // "Battery: Yuasa".
        return -1;
    }

    // Looks the row up afresh on each call, because saving can re-sort the list. An item without a
    // row gives a text that shows plainly in a failed comparison.
    QString column(const QString &item, int column) const
    {
        const int row = rowOf(item);
        return row < 0 ? QStringLiteral("(not listed)") : window->lstItems->topLevelItem(row)->text(column);
    }

    // Makes the row current, which is what fills the boxes and aims the buttons at that item. The
    // ASSERT needs a void function and leaves just this helper, so the test itself carries on
    // after a failure.
    void select(const QString &item)
    {
        const int row = rowOf(item);
        ASSERT_GE(row, 0) << item.toStdString();
        window->lstItems->setCurrentItem(window->lstItems->topLevelItem(row));
    }

    void pressEnter(const char *box) { QTest::keyClick(control(window, box), Qt::Key_Return); }

    // Takes the default locale while members are initialised, which is before the constructor body
    // replaces it.
    QLocale savedLocale;
    frmMaintenancePlan *window = nullptr;
};

// The order must match the columns of lstItems. The enum is unscoped so that its names pass as the
// int that text() and column() take.
enum Columns { Item, Action, LastDone, DueAt, DueBy, Estimated, State };

TEST_F(frmMaintenancePlanTest, ShowsTheBikeWithItsOverdueItemsFirst)
{
    EXPECT_EQ(window->cboMotorcycle->currentText(), "2004 Harley-Davidson Road King");
    // 8,900 miles between 10 January and 10 September is 243 days, so 36.6 miles a day, shown as
    // 37.
    EXPECT_EQ(window->lblReading->text(), "Last reading 9,800 mi on 9/10/2026, about 37 mi a day");
    EXPECT_EQ(window->lstItems->topLevelItemCount(), 25);
    EXPECT_EQ(window->lstItems->topLevelItem(0)->text(State), "overdue");
    EXPECT_EQ(column("Engine Oil", LastDone), "9/10/2026 at 9,800 mi");
    EXPECT_EQ(column("Engine Oil", DueAt), "15,000 mi");
    EXPECT_EQ(column("Engine Oil", State), "later");
    EXPECT_FALSE(window->lblProblem->isVisible());
}

TEST_F(frmMaintenancePlanTest, AnIntervalOfItsOwnMovesTheItemAndIsWrittenAtOnce)
{
    const int before = rowOf("Engine Oil");
    select("Engine Oil");
    type(window, "txtEveryMonths", "2");
    // Enter in the box saves without a click on cmdSaveItem.
    pressEnter("txtEveryMonths");

    EXPECT_EQ(savedPlan().items, std::vector<PlanItem>({{"Engine Oil", true, {}, 2, ""}}));
    // Two months after the service of 9/10/2026 is 11/10/2026, already past on 16 December, so the
    // item turns overdue and moves up the list.
    EXPECT_EQ(column("Engine Oil", DueBy), "11/10/2026");
    EXPECT_EQ(column("Engine Oil", State), "overdue");
    EXPECT_LT(rowOf("Engine Oil"), before);
    EXPECT_EQ(window->lstItems->currentItem()->text(Item), "Engine Oil") << "the item stays chosen";

    // Emptied again, the item follows the schedule and needs no line of its own.
    type(window, "txtEveryMonths", "");
    // With no interval, no action and the switch on, nothing differs from the schedule, so the row
    // is dropped from the file instead of being written empty.
    click(window, "cmdSaveItem");
    EXPECT_TRUE(savedPlan().items.empty());
    EXPECT_EQ(column("Engine Oil", DueAt), "15,000 mi");
}

TEST_F(frmMaintenancePlanTest, MarkingDoneMovesTheItemOn)
{
    ASSERT_EQ(column("Wheel Spokes", State), "overdue");
    select("Wheel Spokes");
    // Choosing an item offers today and the last reading as the day and miles it was done; the
    // miles are shown without grouping.
    EXPECT_EQ(boxText(control(window, "txtDoneDate")), "12/16/2026");
    EXPECT_EQ(boxText(control(window, "txtDoneMiles")), "9800");
    type(window, "txtDoneDate", "12/1/2026");
    type(window, "txtDoneMiles", "10,100");
    click(window, "cmdMarkDone");

    // The mark leaves the plan's items alone: work done is kept in its own list, with the typed
    // 10,100 stored as the number 10100.
    EXPECT_EQ(savedPlan().done,
              std::vector<DoneMark>(
                  {{"Wheel Spokes",
                    std::chrono::year_month_day{std::chrono::year(2026), std::chrono::December, std::chrono::day(1)},
                    10100}}));
    EXPECT_EQ(column("Wheel Spokes", LastDone), "12/1/2026 at 10,100 mi");
    EXPECT_NE(column("Wheel Spokes", State), "overdue");
}

TEST_F(frmMaintenancePlanTest, MarkingDoneAtTheOfferedReadingAddsNoReadingAndALaterDayIsRefused)
{
    const QString reading = window->lblReading->text();
    select("Wheel Spokes");
    // Typed in ISO form yet quoted back in the message the locale's way, as 12/1/2062. The refusal
    // also leaves the plan file uncreated.
    type(window, "txtDoneDate", "2062-12-01");
    click(window, "cmdMarkDone");
    EXPECT_EQ(platform.messageTexts(),
              QStringList({"12/1/2062 is after today. Type the day it was done, today or before."}));
    EXPECT_FALSE(fs::exists(planFile()));

    // Today and the last reading, as offered: the item is done, but the bike was not ridden 0 miles since.
    type(window, "txtDoneDate", "2026-12-16");
    click(window, "cmdMarkDone");
    using namespace std::chrono;
    // The false in the last field marks miles that were merely offered, not a new reading.
    EXPECT_EQ(savedPlan().done, std::vector<DoneMark>({{"Wheel Spokes", 2026y / 12 / 16, 9800, false}}));
    // Had 9,800 miles on 16 December counted as a reading, the label would carry that day and the
    // average would fall to about 26 miles a day, 8,900 over 340 days.
    EXPECT_EQ(window->lblReading->text(), reading);
    EXPECT_EQ(column("Wheel Spokes", LastDone), "12/16/2026 at 9,800 mi");
}

TEST_F(frmMaintenancePlanTest, ListsWhatThePlanLeavesOut)
{
    writeBytes(planFile(), "vin,year,make,model,item,kind,on,every_miles,every_months,action,done_date,done_miles\r\n"
                           "1HD1,2004,Harley-Davidson,Road King,Engine Oil,item,yes,0,,,,\r\n");
    ASSERT_TRUE(writeServiceFile(home.moltrax() / "spring.mrs", roadKingVisit("spring", "10,000")));
    window->reload();
    // isVisibleTo asks whether the label would show within the window, whatever the state of the
    // window itself.
    EXPECT_TRUE(window->lblProblem->isVisibleTo(window));
    EXPECT_EQ(window->lblProblem->text(),
              "Left out of what is due:\n"
              "  maintenance-plan.csv line 2: every_miles is not a number of miles from 1 to 1000000: 0\n"
              "  spring.mrs: its date \"spring\" cannot be read");
    // One bad row costs that row alone. Saving is blocked when the file as a whole cannot be read,
    // as a later test shows.
    EXPECT_TRUE(window->cmdSaveItem->isEnabled()) << "the plan itself can be read";
}

// Another writer's change to the plan while the window is open (a second window, another program) stays: the
// window's change is made on the file as it is now.
TEST_F(frmMaintenancePlanTest, AChangeMadeElsewhereMeanwhileIsKept)
{
    select("Engine Oil");
    type(window, "txtEveryMonths", "2");
    pressEnter("txtEveryMonths");
    // Writes to the file behind the window's back. The callback takes front(), so the motorcycle
    // must already be in the plan, which the Engine Oil save above has seen to.
    ASSERT_TRUE(changeMaintenancePlan(planFile(), std::chrono::year(2026) / 12 / 16, [](MaintenancePlan &plan) {
        plan.motorcycles.front().items.push_back({"Air Filter", true, {}, 6, ""});
    }));

    select("Wheel Spokes");
    click(window, "cmdMarkDone");
    const MotorcyclePlan saved = savedPlan();
    // Both items survive a save that was about Wheel Spokes: writing back a copy held since the
    // window opened would have lost Air Filter.
    EXPECT_EQ(saved.items, std::vector<PlanItem>({{"Engine Oil", true, {}, 2, ""}, {"Air Filter", true, {}, 6, ""}}));
    ASSERT_EQ(saved.done.size(), 1u);
    EXPECT_EQ(saved.done.front().item, "Wheel Spokes");
}

// A day typed as the locale writes it or as ISO 8601 is kept as ISO, and numbers without their grouping.
TEST_F(frmMaintenancePlanTest, DaysAndMilesAreTypedTheLocalesWayOrTheFilesAndKeptTheFilesWay)
{
    // The four columns that name the motorcycle start each of its rows, so the searches below can
    // match a row from there to its line end.
    const std::string bike = "1HD1,2004,Harley-Davidson,Road King,";
    select("Wheel Spokes");
    type(window, "txtDoneDate", "12/1/2026");
    type(window, "txtDoneMiles", "10,100");
    click(window, "cmdMarkDone");
    select("Spark Plugs");
    type(window, "txtDoneDate", "2026-12-05");
    type(window, "txtDoneMiles", "10150");
    click(window, "cmdMarkDone");
    EXPECT_TRUE(platform.messages.empty()) << platform.messageTexts().join(" / ").toStdString();
    EXPECT_NE(readBytes(planFile()).find(bike + "Wheel Spokes,done,,,,,2026-12-01,10100,yes\r\n"), std::string::npos)
        << readBytes(planFile());
    EXPECT_NE(readBytes(planFile()).find(bike + "Spark Plugs,done,,,,,2026-12-05,10150,yes\r\n"), std::string::npos);
    EXPECT_EQ(column("Spark Plugs", LastDone), "12/5/2026 at 10,150 mi");

    // In Germany: day first, a point between thousands.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Lists the stored ISO days and plain numbers again, now in the German form; the file itself
    // does not change with the locale.
    window->reload();
    EXPECT_EQ(column("Spark Plugs", LastDone), "05.12.2026 at 10.150 mi");
    select("Air Cleaner");
    EXPECT_EQ(boxText(control(window, "txtDoneDate")), "16.12.2026");
    type(window, "txtEveryMiles", "1.500");
    // Under this locale the point groups thousands, so "1.500" is 1500 miles and not one and a
    // half. Air Cleaner stays chosen after the save, so the done boxes below still belong to it.
    click(window, "cmdSaveItem");
    type(window, "txtDoneDate", "6.12.2026");
    type(window, "txtDoneMiles", "10.200");
    click(window, "cmdMarkDone");
    select("Drive Belt");
    // The month-first form that was accepted earlier is neither German nor ISO, so it is refused
    // rather than taken for another day.
    type(window, "txtDoneDate", "12/7/2026");
    click(window, "cmdMarkDone");
    EXPECT_EQ(platform.messageTexts(),
              QStringList({"\"12/7/2026\" is not a date. Type the day it was done, for example 16.12.2026 or "
                           "2026-12-16."}));
    EXPECT_NE(readBytes(planFile()).find(bike + "Air Cleaner,item,yes,1500,,,,,\r\n"), std::string::npos)
        << readBytes(planFile());
    EXPECT_NE(readBytes(planFile()).find(bike + "Air Cleaner,done,,,,,2026-12-06,10200,yes\r\n"), std::string::npos);
    EXPECT_EQ(column("Air Cleaner", LastDone), "06.12.2026 at 10.200 mi");
    select("Air Cleaner");
    EXPECT_EQ(boxText(control(window, "txtEveryMiles")), "1500");
}

TEST_F(frmMaintenancePlanTest, AnItemSwitchedOffIsGreyedAtTheEndAndCanBeSwitchedOnAgain)
{
    select("Engine Oil");
    // The switch saves at once, with no click on cmdSaveItem. The row it writes carries just the
    // off state, with both intervals left empty.
    click(window, "chkOn");
    EXPECT_EQ(savedPlan().items, std::vector<PlanItem>({{"Engine Oil", false, {}, {}, ""}}));
    EXPECT_EQ(rowOf("Engine Oil"), window->lstItems->topLevelItemCount() - 1);
    EXPECT_EQ(column("Engine Oil", State), "off");

    select("Engine Oil");
    EXPECT_FALSE(window->chkOn->isChecked());
    click(window, "chkOn");
    EXPECT_EQ(column("Engine Oil", State), "later");
}

TEST_F(frmMaintenancePlanTest, SwitchingAnItemOffAndOnByKeyboardKeepsTheFocusOnTheSwitch)
{
    window->activateWindow();
    // A widget gets keyboard focus only in the active window, so the focus checks mean nothing
    // until this has succeeded.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    select("Engine Oil");
    window->chkOn->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window->chkOn, Qt::Key_Space);
    EXPECT_EQ(column("Engine Oil", State), "off");
    EXPECT_EQ(QApplication::focusWidget(), window->chkOn);
    // The next Space switches it on again; it opens nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(column("Engine Oil", State), "later");
    EXPECT_EQ(QApplication::focusWidget(), window->chkOn);
    // If the list's refresh had moved the focus to a button that asks for a name, the second Space
    // would have opened an input box here.
    EXPECT_TRUE(platform.inputsShown.empty());
}

TEST_F(frmMaintenancePlanTest, AnItemOfTheRidersOwnIsAddedGivenAnIntervalAndRemoved)
{
    // The answer is queued first, because the click asks for the name and needs it straight away.
    platform.answerInput("Chain Lubrication");
    click(window, "cmdAddItem");
    EXPECT_EQ(window->lstItems->currentItem()->text(Item), "Chain Lubrication");
    // Without an active window, as on some test platforms, no widget can hold the focus, so the
    // check is waived there.
    EXPECT_TRUE(window->txtEveryMiles->hasFocus() || !QApplication::activeWindow());

    type(window, "txtEveryMiles", "500");
    type(window, "txtAction", "Clean and lubricate");
    // Enter in one box saves all of them: the 500 miles typed in the other box is written too.
    pressEnter("txtAction");
    EXPECT_EQ(savedPlan().items, std::vector<PlanItem>({{"Chain Lubrication", true, 500, {}, "Clean and lubricate"}}));
    // The first reading is 900, so the item falls due at 1,400, far behind the last reading of
    // 9,800.
    EXPECT_EQ(column("Chain Lubrication", DueAt), "1,400 mi") << "never done: 500 miles after the first reading";
    EXPECT_EQ(column("Chain Lubrication", State), "overdue");

    // A name the plan has already is refused, a schedule item's too.
    for (const char *taken : {"chain lubrication", "Engine Oil"}) {
        platform.answerInput(taken);
        click(window, "cmdAddItem");
    }
    EXPECT_EQ(platform.messageTexts(), QStringList({"The plan already has an item called chain lubrication.",
                                                    "The plan already has an item called Engine Oil."}));

    select("Chain Lubrication");
    platform.answerYes();
    // For an item the schedule does not have, going back to the schedule means removing it, which
    // is confirmed first by the queued yes.
    click(window, "cmdSchedule");
    EXPECT_TRUE(savedPlan().items.empty());
    EXPECT_EQ(rowOf("Chain Lubrication"), -1);
}

TEST_F(frmMaintenancePlanTest, WhatCannotBeReadOrWrittenChangesNothing)
{
    select("Engine Oil");
    // One value that is no number and the two just outside the range 1 to 1000000. With the
    // unreadable day below, that makes the four messages counted.
    for (const char *typed : {"abc", "0", "1000001"}) {
        type(window, "txtEveryMiles", typed);
        click(window, "cmdSaveItem");
    }
    type(window, "txtEveryMiles", "");
    type(window, "txtDoneDate", "the other day");
    click(window, "cmdMarkDone");
    EXPECT_EQ(platform.messages.size(), 4u);
    EXPECT_FALSE(fs::exists(planFile()));

    {
        // A plan's header alone is longer than 16 bytes, so this save has to fail. The block ends
        // the limit before the steps that follow.
        const FileSizeLimit full(16);
        type(window, "txtEveryMonths", "6");
        click(window, "cmdSaveItem");
    }
    EXPECT_TRUE(platform.lastMessage().text.startsWith("The file could not be saved:\n" + toQ(planFile()) + "\n"))
        << platform.lastMessage().text.toStdString();
    EXPECT_FALSE(fs::exists(planFile()));
    // The list keeps showing what is saved, so the failed six months give no due date, while the
    // box keeps them for another try.
    EXPECT_EQ(column("Engine Oil", DueBy), "");
    EXPECT_EQ(boxText(control(window, "txtEveryMonths")), "6") << "what was typed stays";

    // A plan file that is not one: shown as the schedule has it, and nothing saved over it.
    writeBytes(planFile(), "not a plan\r\n");
    window->reload();
    EXPECT_TRUE(window->lblProblem->isVisibleTo(window));
    EXPECT_TRUE(window->lblProblem->text().contains("could not be read")) << window->lblProblem->text().toStdString();
    // Saving or adding would replace a file whose contents could not be understood, so both
    // buttons are switched off.
    EXPECT_FALSE(window->cmdSaveItem->isEnabled());
    EXPECT_FALSE(window->cmdAddItem->isEnabled());
    EXPECT_EQ(readBytes(planFile()), "not a plan\r\n");
}

TEST_F(frmMaintenancePlanTest, AServiceSavedWhileTheWindowIsOpenShowsWithoutReopening)
{
    ServiceRecord oil = roadKingVisit("2026-12-10", "12,000");
    // An oil change by itself moves Engine Oil on, without the visit being a regular service.
    oil.oilChange = 1;
    ASSERT_TRUE(writeServiceFile(home.moltrax() / "december.mrs", oil));
    // No reload() here: the wait lets the window's own events run until it has noticed the new
    // file, for up to five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return column("Engine Oil", LastDone) == "12/10/2026 at 12,000 mi"; }, 5000))
        << column("Engine Oil", LastDone).toStdString();
    EXPECT_TRUE(window->lblReading->text().startsWith("Last reading 12,000 mi on 12/10/2026"))
        << window->lblReading->text().toStdString();
}

TEST_F(frmMaintenancePlanTest, AReminderShowsItsOwnMotorcycle)
{
    ASSERT_TRUE(writeServiceFile(home.moltrax() / "sv.mrs", serviceFor("JS1VP", "2019", "Suzuki", "SV650")));
    window->reload();
    ASSERT_EQ(window->cboMotorcycle->count(), 2);
    // Each of the two is chosen in turn, so at least one step has to change the selection,
    // whichever was shown first.
    for (const char *vin : {"JS1VP", "1HD1"}) {
        // The VIN alone is enough for the key; year, make and model are left empty.
        window->chooseMotorcycle(motorcycleKey(vin, "", "", ""));
        EXPECT_EQ(window->cboMotorcycle->currentText().contains("Suzuki"), vin == std::string("JS1VP"));
    }
}

TEST_F(frmMaintenancePlanTest, TheServiceManagersRecordsMenuOpensThePlanAndTheFuelLog)
{
    // SetUp has opened the plan window, so without this isLoaded would be true before the menu did
    // anything. The member pointer is not used after this, and the loop's own window hides it.
    registry.unload(WindowId::frmMaintenancePlan);
    Form *service = open(WindowId::frmService);
    ASSERT_NE(service, nullptr);
    for (const auto &[command, window] :
         {std::pair{"mnuMaintenancePlan", WindowId::frmMaintenancePlan}, std::pair{"mnuFuelLog", WindowId::frmFuelLog},
          std::pair{"mnuParts", WindowId::frmParts}}) {
        trigger(service, command);
        EXPECT_TRUE(registry.isLoaded(window)) << command;
    }
}

// Insurance paid every year comes round in the list, and is renewed where it is paid: in the costs.
TEST_F(frmMaintenancePlanTest, AnExpenseThatComesRoundIsListedButNotChangedHere)
{
    // Paid on 2025-12-01 and repeating after 12 months, the expense falls due on 12/1/2026,
    // fifteen days before the test's today.
    writeBytes(home.moltrax() / "expenses.csv",
               "id,vin,year,make,model,date,category,description,amount,currency,odometer,distance_unit,"
               "repeat_months\r\n"
               "1,1HD1,2004,Harley-Davidson,Road King,2025-12-01,insurance,,480.00,USD,,,12\r\n");
    window->reload();
    select("Insurance renewal");
    EXPECT_EQ(column("Insurance renewal", DueBy), "12/1/2026");
    EXPECT_EQ(column("Insurance renewal", State), "overdue");
    EXPECT_EQ(window->lblItem->text(), "Insurance renewal (an expense: record its payment in Costs)");
    // The list's type is spelled out because the widgets are of different classes and need QWidget
    // as their common base.
    for (QWidget *control : std::initializer_list<QWidget *>{window->txtEveryMiles, window->chkOn, window->cmdSaveItem,
                                                             window->cmdMarkDone})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_FALSE(fs::exists(planFile()));
}

// A battery near its four years is listed with the items, and replaced where the parts are kept.
TEST_F(frmMaintenancePlanTest, APartThatWearsIsListedButNotChangedHere)
{
    // The part row leaves life_months empty, so the four years are the program's own figure:
    // fitted on 2022-12-01, due on 12/1/2026.
    writeBytes(home.moltrax() / "parts.csv",
               "record,part,vin,year,make,model,kind,name,date_code,date,odometer,distance_unit,reason,depth,"
               "depth_unit,life_distance,life_distance_unit,life_months,min_tread,min_tread_unit,expense,notes\r\n"
               "part,1,1HD1,2004,Harley-Davidson,Road King,battery,Yuasa,,,,,,,,,,,,,,\r\n"
               "fit,1,,,,,,,,2022-12-01,,,,,,,,,,,,\r\n");
    window->reload();
    select("Battery: Yuasa");
    EXPECT_EQ(column("Battery: Yuasa", Action), "Replace");
    EXPECT_EQ(column("Battery: Yuasa", DueBy), "12/1/2026");
    EXPECT_EQ(column("Battery: Yuasa", State), "overdue");
    EXPECT_EQ(window->lblItem->text(), "Battery: Yuasa (a part: replace it in Tyres and Parts)");
    for (QWidget *control : std::initializer_list<QWidget *>{window->txtEveryMiles, window->chkOn, window->cmdSaveItem,
                                                             window->cmdMarkDone})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    // The schedule's own Battery item stays as it was, changed here.
    select("Battery");
    // Shows that the controls are enabled again on leaving the part's row, not left off by it.
    EXPECT_TRUE(window->cmdSaveItem->isEnabled());
    EXPECT_FALSE(fs::exists(planFile()));
}

} // namespace
