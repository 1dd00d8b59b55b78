/*
 * Drives the main window through its named controls and checks what it shows, what it enables and
 * how it opens, closes and ends the program. A scripted platform takes the place of message boxes,
 * of the program's end and of a second start, so a test acts first and then reads from it what was
 * asked or ended. Windows that would ask a question on closing are swapped for AskingForm, and the
 * fixture's list of names tells whether and in what order their closing steps ran. Such a window
 * has to be defined before it is shown. The refused second start builds its own platform and
 * registry.
 */
#include "ui/main/frmMain2.h"
#include "app/Windows.h"
#include "support/ControlNames.h"
#include "support/Drive.h"
#include "support/ScriptedPlatform.h"
#include "support/TempHome.h"
#include "support/WindowFixture.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/state/ChatHelp.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

using namespace moltrax;
using namespace moltrax::testing;

namespace {

// A window that would ask a question if its own closing steps ran, and notes when they do.
class AskingForm final : public Form {
public:
    // The list is kept by reference, so a test can still read the names once the window itself is
    // gone. In the initializer the name outside the parentheses is the member and the one inside
    // is the parameter.
    AskingForm(WindowRegistry &registry, WindowId id, QStringList &unloaded) : Form(registry, id), unloaded(unloaded) {}

protected:
    void formUnload() override
    {
        // The name goes in before the question is put, so the list keeps the order in which
        // closing began, whatever the answer; the answer itself is not used.
        unloaded << objectName();
        platform().message(QStringLiteral("Have you saved your file?"), MessageStyle::YesNoQuestion);
    }

private:
    QStringList &unloaded;
};

class frmMain2Test : public MainWindowFixture {
protected:
    // The id is captured by value because the maker is kept by the registry and can run after this
    // function has returned. The list is reached through the fixture.
    void defineAsking(WindowId id)
    {
        registry.define(id, [this, id](WindowRegistry &r) { return new AskingForm(r, id, unloaded); });
    }

    QStringList unloaded;
};

TEST_F(frmMain2Test, StartsOnTheNewTabWithNoProjectCurrent)
{
    // The comparison is exact, so the title needs all 66 spaces between its two parts; one more or
    // less fails.
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Traxie") + QString(66, ' ') +
                                       QStringLiteral("Moltrax Motorcycle Maintenance Record Keeping"));
    EXPECT_TRUE(main->isVisible());
    auto *tabs = control<QTabWidget>(main, "SSTab1");
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), "Current Motorcycle Projects");
    EXPECT_EQ(tabs->tabText(1), "New Motorcycle Projects");
    EXPECT_EQ(tabs->tabText(2), "Live Motorcycle Chat");
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(control<QLineEdit>(main, "txtHoldName")->text(), "invisible but holds the form name");
    EXPECT_FALSE(control<QLineEdit>(main, "txtHoldName")->isVisibleTo(main));
    // These are off at the start because the boxes they depend on are still empty.
    for (const char *name : {frmMain2Controls::customizeButton, "cmdDelete", "cmdSave", "chkAddPicture"})
        EXPECT_FALSE(control(main, name)->isEnabled()) << name;
    for (const char *name : {"lblYear", "lblMake", "lblModel", "lblBought", "lblSold"})
        EXPECT_TRUE(control<QLabel>(main, name)->text().isEmpty()) << name;
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(frmMain2Test, TypingAtStartGoesToTheYearBox)
{
    // Qt reports a focus widget only while one of the program's windows is active, hence the wait
    // before asking for it.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QWidget *focused = QApplication::focusWidget();
    ASSERT_EQ(focused, control(main, "txtYear"));
    // The keys go to whatever holds the focus, not to a box looked up by name, so the text
    // arriving in txtYear shows where a rider's typing would land.
    QTest::keyClicks(focused, "2004");
    EXPECT_EQ(control<QLineEdit>(main, "txtYear")->text(), "2004");
}

// Where the keyboard is shows, on the tabs as on every box and button of the pages: a control drawn with the focus
// differs from itself without it.
TEST_F(frmMain2Test, TheFocusIsVisibleOnEveryControlTheTabsIncluded)
{
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    auto *tabs = control<QTabWidget>(main, "SSTab1");
    QWidget *const boxes[] = {control(main, "txtYear"), control(main, "txtMake")};
    // Draws the control twice, first after sending the focus to one of the two boxes and then with
    // the focus on the control itself, and expects the two pictures to differ.
    const auto showsFocus = [&](QWidget *w) {
        SCOPED_TRACE(w->objectName().isEmpty() ? std::string(w->metaObject()->className())
                                               : w->objectName().toStdString());
        // The comparison serves as an index: for any other control it is 0 and picks txtYear,
        // while for txtYear itself it is 1 and picks txtMake. The control being drawn is thus
        // never the one asked to take the focus here.
        boxes[w == boxes[0]]->setFocus(Qt::TabFocusReason);
        const QImage without = w->grab().toImage();
        w->setFocus(Qt::TabFocusReason);
        // A failed ASSERT leaves only this lambda, so the loop below goes on to the next control.
        ASSERT_TRUE(w->hasFocus());
        EXPECT_NE(w->grab().toImage(), without);
    };
    // The third page is left out: showing the chat creates its web view.
    for (int page : {0, 1}) {
        tabs->setCurrentIndex(page);
        // The search returns children of every page, so the visibility test narrows it to the
        // current one. Disabled controls cannot take the focus and are passed over.
        for (QWidget *w : main->findChildren<QWidget *>())
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                showsFocus(w);
    }
}

TEST_F(frmMain2Test, SaveIsEnabledExactlyWhileYearMakeAndModelHoldText)
{
    struct Case {
        const char *name, *year, *make, *model;
        bool enabled;
    };
    // Each row is typed over the one before, so the buttons have to go off again as well as on.
    // The row with a single space shows that text is not trimmed before it is judged: " " is
    // enough for a year.
    const Case cases[] = {
        {"all three", "1999", "Harley", "FXR", true},
        {"model missing", "1999", "Harley", "", false},
        {"year missing", "", "Harley", "FXR", false},
        {"make missing", "1999", "", "FXR", false},
        {"a year of one space counts", " ", "Harley", "FXR", true},
        {"dates play no part", "1", "2", "3", true},
    };
    // No timer helps: the rule follows the boxes themselves.
    control<QTimer>(main, frmMain2Controls::alertTimer)->stop();
    for (const Case &c : cases) {
        type(main, "txtYear", c.year);
        type(main, "txtMake", c.make);
        type(main, "txtModel", c.model);
        // The purchase date is emptied in every row, yet the complete rows still enable Save, so
        // that date is not required.
        type(main, "txtBought", "");
        EXPECT_EQ(control(main, "cmdSave")->isEnabled(), c.enabled) << c.name;
        EXPECT_EQ(control(main, "chkAddPicture")->isEnabled(), c.enabled) << c.name;
    }
}

TEST_F(frmMain2Test, OneCharacterInModelEnablesSaveAtOnce)
{
    control<QTimer>(main, frmMain2Controls::alertTimer)->stop();
    type(main, "txtYear", "1999");
    type(main, "txtMake", "Harley");
    // Two boxes out of three must not be enough; without this check the test could pass with Save
    // on from the beginning.
    ASSERT_FALSE(control(main, "cmdSave")->isEnabled());
    type(main, "txtModel", "F");
    EXPECT_TRUE(control(main, "cmdSave")->isEnabled());
    EXPECT_TRUE(control(main, "chkAddPicture")->isEnabled());
}

TEST_F(frmMain2Test, AddPictureKeepsItsTickWhileDisabled)
{
    type(main, "txtYear", "1999");
    type(main, "txtMake", "Harley");
    type(main, "txtModel", "FXR");
    click(main, "chkAddPicture");
    ASSERT_TRUE(control<QCheckBox>(main, "chkAddPicture")->isChecked());
    // Emptying the year turns the check box off but leaves its tick: being enabled and being
    // ticked are separate states, and only the first follows the boxes.
    type(main, "txtYear", "");
    EXPECT_FALSE(control(main, "chkAddPicture")->isEnabled());
    EXPECT_TRUE(control<QCheckBox>(main, "chkAddPicture")->isChecked());
}

TEST_F(frmMain2Test, HelpButtonsShowTheirTexts)
{
    click(main, frmMain2Controls::newProjectHelpButton);
    click(main, frmMain2Controls::projectsHelpButton);
    // Messages are kept in the order shown, so index 0 belongs to the first button clicked and
    // index 1 to the second.
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[0].text,
              "Begin new motorcycle projects by filling out the fields. Year, Make and Model are required. When you "
              "are done click the ''Save New Project'' button and go to the Current Motorcycle Projects tab and begin "
              "customizing your project.");
    EXPECT_EQ(platform.messages[1].text, "Open and load your projects in this tab. After your project is loaded you "
                                         "can customize it by clicking the ''Customize Project'' button");
    for (const ShownMessage &m : platform.messages) {
        EXPECT_EQ(m.style, MessageStyle::Ok);
        EXPECT_EQ(m.title, "Moltrax Motorcycle Service Keeper");
    }
}

// Exit differs from closing the window: two windows that would ask are open, yet neither runs its
// closing steps, so nothing is asked and the list stays empty.
TEST_F(frmMain2Test, ExitEndsAtOnceWithoutAnyWindowAsking)
{
    defineAsking(WindowId::frmService);
    defineAsking(WindowId::frmTrip);
    registry.show(WindowId::frmService);
    registry.show(WindowId::frmTrip);
    click(main, frmMain2Controls::exitButton);
    EXPECT_TRUE(platform.ended);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(unloaded.isEmpty());
}

TEST_F(frmMain2Test, ClosingTheMainWindowUnloadsEveryWindowLastLoadedFirst)
{
    defineAsking(WindowId::frmService);
    defineAsking(WindowId::frmTrip);
    defineAsking(WindowId::frmServiceDate);
    registry.show(WindowId::frmService);
    registry.show(WindowId::frmTrip);
    registry.show(WindowId::frmServiceDate);
    // One answer for each of the three windows, given ahead because the questions come up while
    // close() is still running.
    platform.answerYes();
    platform.answerYes();
    platform.answerYes();
    main->close();
    EXPECT_EQ(unloaded, QStringList({"frmServiceDate", "frmTrip", "frmService"}));
    // An empty load order means the main window has left the registry too, not only the three
    // opened here.
    EXPECT_TRUE(registry.loadOrder().isEmpty());
    EXPECT_TRUE(platform.ended);
}

TEST_F(frmMain2Test, MinimizeMinimizes)
{
    click(main, frmMain2Controls::minimizeButton);
    // The window state is a set of flags, so the bit is tested by itself and others may be set
    // beside it.
    EXPECT_TRUE(main->windowState() & Qt::WindowMinimized);
}

TEST_F(frmMain2Test, ScheduleOpensModallyFromTheButtonAndTheYearLabel)
{
    // A list of its own for this test: the schedule is hidden rather than unloaded, and nothing is
    // read from it.
    QStringList none;
    registry.define(WindowId::frmServiceCalculator,
                    [&](WindowRegistry &r) { return new AskingForm(r, WindowId::frmServiceCalculator, none); });
    for (const char *opener : {"cmdMaint", frmMain2Controls::yearCaption}) {
        bool sawModal = false;
        // Set before the click, because it has to fire while the modal window is up. It notes what
        // it sees and hides the window so that the click can return. The flag stays false if no
        // window is found.
        QTimer::singleShot(0, [&] {
            Form *schedule = registry.find(WindowId::frmServiceCalculator);
            sawModal = schedule && schedule->isVisible() && schedule->windowModality() == Qt::ApplicationModal;
            registry.hide(WindowId::frmServiceCalculator);
        });
        // The year caption is a label, not a button, so it is pressed with a plain mouse click.
        if (QString(opener) == frmMain2Controls::yearCaption)
            QTest::mouseClick(control(main, opener), Qt::LeftButton);
        else
            click(main, opener);
        EXPECT_TRUE(sawModal) << opener;
    }
}

// Idle, the program sleeps: the alert check waits for a change, and nothing looks more often than once a minute.
TEST_F(frmMain2Test, NoTimerRunsMoreOftenThanOnceAMinute)
{
    // Gives the check set off by opening the window time to run and stop; only then must the alert
    // timer be at rest.
    settle(300);
    const auto timers = main->findChildren<QTimer *>();
    EXPECT_FALSE(control<QTimer>(main, frmMain2Controls::alertTimer)->isActive());
    for (const QTimer *timer : timers) {
        // Single-shot timers fire once and are passed over; a repeating one must wait at least
        // 60,000 ms.
        if (timer->isActive() && !timer->isSingleShot()) {
            EXPECT_GE(timer->interval(), 60 * 1000) << timer->objectName().toStdString();
        }
    }
    // Without this the loop above would also pass with no timer running at all.
    EXPECT_TRUE(std::any_of(timers.begin(), timers.end(), [](const QTimer *t) { return t->isActive(); }))
        << "something watches for the day to turn";
}

TEST_F(frmMain2Test, ChatTabIsSentToTheHelpPageWhenFirstShown)
{
    settle(200);
    EXPECT_EQ(main->findChild<WebView *>(), nullptr) << "no web view, and so no web engine, before the tab is shown";
    auto *tabs = control<QTabWidget>(main, "SSTab1");
    // Shown, left and shown again: the second visit must neither make another view nor load the
    // page anew.
    tabs->setCurrentWidget(control(main, "chatPage"));
    tabs->setCurrentIndex(0);
    tabs->setCurrentWidget(control(main, "chatPage"));
    ASSERT_EQ(main->findChildren<WebView *>().size(), 1) << "one view, made once";
    // The search goes by class as well as name, so it gives null unless the view made is the
    // recording one, whose list of visits is read next.
    auto *view = main->findChild<RecordingWebView *>("WebBrowser1");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->visited.size(), 1);
    EXPECT_EQ(view->visited[0], QUrl(helpPageUrl));
    EXPECT_EQ(view->toolTip(), "Must Have Internet Connection And Microsoft IE Browser Installed To Use Chat Rooms");
}

TEST(frmMain2SecondInstance, IsRefusedBeforeItsWindowShows)
{
    TempHome home;
    ScriptedPlatform platform;
    // Said before the window is first shown, since the refusal happens while it is being loaded.
    // The shared fixture already has the main window open, so it cannot be used here.
    platform.setAnotherInstance(true);
    WindowRegistry registry(platform);
    defineWindows(registry);
    registry.show(WindowId::frmMain2);
    settle();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.lastMessage().text, "Application is currenty running.");
    EXPECT_EQ(platform.lastMessage().style, MessageStyle::Ok);
    EXPECT_FALSE(registry.isLoaded(WindowId::frmMain2));
    EXPECT_TRUE(platform.ended);
    EXPECT_TRUE(platform.toldRunningInstance);
    // Looks beyond the registry, in case a main window was made and shown without being listed
    // there.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == "frmMain2" && w->isVisible());
}

TEST_F(frmMain2Test, ASecondStartBringsTheWindowForwardFromMinimized)
{
    EXPECT_FALSE(platform.toldRunningInstance);
    // Minimized and with another window active, the main window has to win back both its place on
    // screen and the activation.
    main->showMinimized();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    platform.startAgain();
    EXPECT_FALSE(main->isMinimized());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(main));
}

// moltrax --window NAME while Moltrax runs: the running one opens that window; a name it does not know opens none.
TEST_F(frmMain2Test, ASecondStartAskingForAWindowOpensIt)
{
    const std::pair<const char *, WindowId> asked[] = {{"plan", WindowId::frmMaintenancePlan},
                                                       {"fuel", WindowId::frmFuelLog},
                                                       {"costs", WindowId::frmCosts},
                                                       {"parts", WindowId::frmParts}};
    for (const auto &[name, id] : asked) {
        platform.startAgain(name);
        // The loaded check comes first, so a window that was not opened fails the test instead of
        // being looked up and followed as a null pointer.
        EXPECT_TRUE(registry.isLoaded(id) && registry.find(id)->isVisible()) << name;
    }
    const QStringList before = registry.loadOrder();
    // frmService is a window's id but not a name that can be asked for, so the load order must
    // stay exactly as it was.
    platform.startAgain("frmService");
    EXPECT_EQ(registry.loadOrder(), before);
}

} // namespace
