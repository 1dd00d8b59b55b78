/*
 * Tests the service alert window and the check that brings it up on the due day. The first fixture
 * opens the window alone, sets or deletes an alert through its boxes and buttons, and compares the
 * bytes of the alert file and its marker with what the window then shows. The second starts from
 * the main window, changes the alert files or the clock, and waits for the main window's timer to
 * act. Both use a scripted clock and US date formats, so the expected texts do not depend on the
 * machine's day or locale.
 */
#include "core/model/alert/ServiceAlert.h"
#include "support/ControlNames.h"
#include "support/Drive.h"
#include "support/ScriptedPlatform.h"
#include "support/WindowFixture.h"
#include "support/files/Bytes.h"
#include "support/files/FileSizeLimit.h"
#include "support/files/SampleRecords.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/platform/Text.h"

#include <QComboBox>
#include <QLocale>

using namespace moltrax;
using namespace moltrax::testing;
namespace fs = std::filesystem;

namespace {

const QString noMessage = "Please type your service alert message in the text box to continue.";
const QString noDate =
    "Please enter the service alert date. This is the date you want to be alerted each time Moltrax is started.";

// The time of day is the same for each date, so the cases differ by day alone.
QDateTime at(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(9, 30));
}

// Dates in the month/day/year form that the alert texts are written in.
class UsDates {
public:
    UsDates() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~UsDates() { QLocale::setDefault(saved); }

private:
    // Members are initialised before the constructor body runs, so this takes a copy of the
    // default locale in force before it is switched to US English.
    QLocale saved;
};

// What the user sees of the alert window, and the ways they use it.
struct AlertWindowView {
    // Not owned, and not updated when the window is closed and opened again: the view has to be
    // assigned anew, as reopen() does.
    QWidget *w;

    QString text(const char *name) const { return control<QPlainTextEdit>(w, name)->toPlainText(); }
    QString alertText() const { return text("txtAlert"); }
    bool deleteEnabled() const { return control(w, "cmdDeleteAlert")->isEnabled(); }
    QStringList dateBoxes() const
    {
        QStringList texts;
        for (const char *name : {"cboMonth", "cboDay", "cboYear"})
            texts << control<QComboBox>(w, name)->currentText();
        return texts;
    }
    // Goes through the line edits instead of the lists, so a test can enter texts that no list
    // offers, such as "Month" or a year of "13". Each box is cleared first, since the keys would
    // otherwise be added to the text already there.
    void typeDate(const QString &month, const QString &day, const QString &year) const
    {
        const std::pair<const char *, QString> boxes[] = {{"cboMonth", month}, {"cboDay", day}, {"cboYear", year}};
        for (const auto &[name, text] : boxes) {
            QLineEdit *edit = control<QComboBox>(w, name)->lineEdit();
            edit->clear();
            QTest::keyClicks(edit, text);
        }
    }
};

class frmServiceDateTest : public WindowFixture {
protected:
    void SetUp() override
    {
        // Has to come before the window opens, because the caption shows the day at opening.
        platform.setNow(at(2013, 3, 10));
        // An ASSERT inside reopen() returns only from reopen(); this wrapper makes the failure end
        // the caller as well, before it uses a null w.
        ASSERT_NO_FATAL_FAILURE(reopen());
    }

    // Gives the window a fresh load, which is when it reads the alert file. Tests that write the
    // file by hand call this afterwards, and both w and view are replaced, so pointers to controls
    // taken earlier must not be used again.
    void reopen()
    {
        registry.unload(WindowId::frmServiceDate);
        settle();
        w = open(WindowId::frmServiceDate);
        ASSERT_NE(w, nullptr);
        view = {w};
    }

    void set(const QString &month, const QString &day, const QString &year, const QString &message)
    {
        view.typeDate(month, day, year);
        type(w, "txtService", message);
        click(w, "cmdSet");
    }

    // Holds the date and the message as quoted fields ending in CR LF. An existing but empty file
    // stands for a deleted alert, which the window shows differently from no file at all.
    fs::path alertFile() const { return home.moltrax() / "nextservice.pjm"; }
    // Holds the quoted date alone. Its presence decides whether a delete is confirmed and clears
    // the boxes or just empties the alert file.
    fs::path markerFile() const { return home.moltrax() / "nextservice.pjt"; }

    UsDates dates;
    QWidget *w = nullptr;
    AlertWindowView view{nullptr};
};

TEST_F(frmServiceDateTest, OpensWithTodayAsCaptionTheThreeListsAndNoAlert)
{
    // The caption has no leading zero in the month, unlike the 03/15/2013 form used in the files
    // and the alert text.
    EXPECT_EQ(w->windowTitle(), "3/10/2013");
    EXPECT_EQ(view.dateBoxes(), QStringList({"Month", "Day", "Year"}));
    struct List {
        const char *name;
        int count;
        const char *first, *second, *last;
    };
    // Both end years are in the list, so 2012 to 2032 makes 21 entries.
    for (const List &list : {List{"cboMonth", 12, "01", "02", "12"}, List{"cboDay", 31, "01", "02", "31"},
                             List{"cboYear", 21, "2012", "2013", "2032"}}) {
        auto *box = control<QComboBox>(w, list.name);
        EXPECT_TRUE(box->isEditable()) << list.name;
        ASSERT_EQ(box->count(), list.count) << list.name;
        EXPECT_EQ(box->itemText(0), list.first) << list.name;
        EXPECT_EQ(box->itemText(1), list.second) << list.name;
        EXPECT_EQ(box->itemText(list.count - 1), list.last) << list.name;
    }
    EXPECT_EQ(view.alertText(), "");
    EXPECT_FALSE(view.deleteEnabled());
    for (const char *name : {"txtService", "cmdSet", frmServiceDateControls::clearTextButton,
                             frmServiceDateControls::exitButton, "txtAlert"})
        EXPECT_TRUE(control(w, name)->isEnabled()) << name;
    // Opening the window with no alert must not create the file, or the next opening would report
    // a deleted alert.
    EXPECT_FALSE(fs::exists(alertFile()));
    const QImage shown = w->grab().toImage();
    EXPECT_EQ(shown.pixelColor(3, 3), QColor(64, 64, 64));
    const QWidget *alertBox = control(w, "txtAlert");
    // The box is empty at this point, so its centre shows plain background and not a letter.
    EXPECT_EQ(shown.pixelColor(alertBox->geometry().center()), QColor(255, 255, 192));
}

TEST_F(frmServiceDateTest, LoadShowsWhatTheAlertFileHolds)
{
    struct Case {
        const char *name;
        // nullopt leaves no file, while an empty string writes a file of zero bytes; the first two
        // cases tell these apart.
        std::optional<std::string> bytes;
        QString alertText;
        bool deleteEnabled;
    };
    // With several records the last one is shown, even after an older alert. A record lacking its
    // date or its message shows nothing and leaves the delete button disabled. The CR LF inside a
    // message comes out of the text box as a single line feed.
    const Case cases[] = {
        {"no file", std::nullopt, "", false},
        {"deleted alert", "", "No Service Alerts At This Time", false},
        {"alert", changeOilLine, "Service Alert ! : 03/15/2013 Change oil", true},
        {"past alert, last line counts", "\"01/02/2012\",\"old\"\r\n" + changeOilLine,
         "Service Alert ! : 03/15/2013 Change oil", true},
        {"message missing", "\"03/15/2013\",\"\"\r\n", "", false},
        {"date missing", ",\"Change oil\"\r\n", "", false},
        {"message with a line break", "\"03/15/2013\",\"Change oil\r\nand filter\"\r\n",
         "Service Alert ! : 03/15/2013 Change oil\nand filter", true},
    };
    for (const Case &c : cases) {
        // Removed in each pass so that the file of the previous case cannot stand in for a missing
        // one.
        fs::remove(alertFile());
        if (c.bytes)
            writeBytes(alertFile(), *c.bytes);
        ASSERT_NO_FATAL_FAILURE(reopen());
        EXPECT_EQ(view.alertText(), c.alertText) << c.name;
        EXPECT_EQ(view.deleteEnabled(), c.deleteEnabled) << c.name;
    }
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(frmServiceDateTest, SetRefusesAnEmptyMessageAndATextThatIsNoDate)
{
    struct Case {
        const char *name;
        QString month, day, year, message, shown;
    };
    // Each case has one thing wrong, so the text shown tells which check refused it. The first has
    // a valid date with no message; the others have a message with a bad date. 2013 is not a leap
    // year, so 02/29 is refused here, while a later test sets 02/29/2016 with success.
    const Case cases[] = {
        {"empty message", "03", "15", "2013", "", noMessage},
        {"boxes untouched", "Month", "Day", "Year", "Change oil", noDate},
        {"no such day", "02", "30", "2013", "Change oil", noDate},
        {"29th outside a leap year", "02", "29", "2013", "Change oil", noDate},
        {"two-digit year", "03", "15", "13", "Change oil", noDate},
    };
    for (const Case &c : cases) {
        // The same window serves all the cases, so messages left from the previous one would spoil
        // the count of 1.
        platform.messages.clear();
        set(c.month, c.day, c.year, c.message);
        ASSERT_EQ(platform.messages.size(), 1u) << c.name;
        EXPECT_EQ(platform.lastMessage().text, c.shown) << c.name;
        EXPECT_EQ(platform.lastMessage().style, MessageStyle::Ok) << c.name;
        EXPECT_EQ(platform.lastMessage().title, "Moltrax Motorcycle Service Keeper") << c.name;
        // The caption loses its date on a refused set too, not just on a successful one.
        EXPECT_EQ(w->windowTitle(), "") << c.name;
        EXPECT_FALSE(fs::exists(alertFile())) << c.name;
        EXPECT_FALSE(fs::exists(markerFile())) << c.name;
        EXPECT_FALSE(view.deleteEnabled()) << c.name;
    }
}

TEST_F(frmServiceDateTest, SetStoresTheAlertConfirmsItAndShowsIt)
{
    // Month and day chosen from the lists, the year typed.
    control<QComboBox>(w, "cboMonth")->setCurrentIndex(2);
    // The lists start at 01, so index 14 is day 15, just as index 2 above is month 03.
    control<QComboBox>(w, "cboDay")->setCurrentIndex(14);
    QLineEdit *year = control<QComboBox>(w, "cboYear")->lineEdit();
    // Selecting the old text lets the typed year replace "Year" instead of being added to it.
    year->selectAll();
    QTest::keyClicks(year, "2013");
    ASSERT_EQ(view.dateBoxes(), QStringList({"03", "15", "2013"}));
    type(w, "txtService", "Change oil");
    click(w, "cmdSet");
    EXPECT_EQ(readBytes(alertFile()), changeOilLine);
    // The marker is written along with the alert and takes the same date, which the delete button
    // later relies on.
    EXPECT_EQ(readBytes(markerFile()), "\"03/15/2013\"\r\n");
    EXPECT_EQ(platform.messageTexts(),
              QStringList({"New Service Alert Added. On 03/15/2013 Moltrax will alert you with this message: "
                           "Change oil"}));
    EXPECT_EQ(view.alertText(), "Service Alert ! : 03/15/2013 Change oil");
    EXPECT_TRUE(view.deleteEnabled());
    EXPECT_EQ(w->windowTitle(), "");

    // A second alert replaces the first without a question; line breaks are stored as CR LF.
    set("02", "29", "2016", "Tyres\nand chain");
    // The line feed typed in the box is stored as CR LF, yet the confirmation and the alert box
    // below keep the plain line feed.
    EXPECT_EQ(readBytes(alertFile()), "\"02/29/2016\",\"Tyres\r\nand chain\"\r\n");
    EXPECT_EQ(readBytes(markerFile()), "\"02/29/2016\"\r\n");
    EXPECT_EQ(platform.lastMessage().text,
              "New Service Alert Added. On 02/29/2016 Moltrax will alert you with this message: Tyres\nand chain");
    EXPECT_EQ(view.alertText(), "Service Alert ! : 02/29/2016 Tyres\nand chain");
    // One confirmation for each of the two sets; a question before overwriting would have made it
    // three.
    EXPECT_EQ(platform.messages.size(), 2u);
}

TEST_F(frmServiceDateTest, DeleteWithTheMarkerEmptiesTheAlertAndConfirms)
{
    set("03", "15", "2013", "Change oil");
    platform.messages.clear();
    click(w, "cmdDeleteAlert");
    // The alert file stays, with no content, while the marker is removed. That is why the reopened
    // window below says there are no alerts instead of showing an empty box.
    EXPECT_EQ(readBytes(alertFile()), "");
    EXPECT_FALSE(fs::exists(markerFile()));
    EXPECT_EQ(platform.messageTexts(), QStringList({"Service Alert Was Deleted"}));
    EXPECT_EQ(view.alertText(), "");
    EXPECT_EQ(view.text("txtService"), "");
    // Deleting does not disable the button in the open window; it is disabled at the next load,
    // when the empty file is read.
    EXPECT_TRUE(view.deleteEnabled());
    EXPECT_EQ(view.dateBoxes(), QStringList({"03", "15", "2013"}));

    ASSERT_NO_FATAL_FAILURE(reopen());
    EXPECT_EQ(view.alertText(), "No Service Alerts At This Time");
    EXPECT_FALSE(view.deleteEnabled());
}

TEST_F(frmServiceDateTest, DeleteWithoutTheMarkerOnlyEmptiesTheFile)
{
    // Writes the alert file by hand, so no marker exists. The delete then empties the file but
    // gives no confirmation and leaves the alert text and the typed message as they were.
    writeBytes(alertFile(), changeOilLine);
    ASSERT_NO_FATAL_FAILURE(reopen());
    type(w, "txtService", "typed");
    click(w, "cmdDeleteAlert");
    EXPECT_EQ(readBytes(alertFile()), "");
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(view.alertText(), "Service Alert ! : 03/15/2013 Change oil");
    EXPECT_EQ(view.text("txtService"), "typed");
    EXPECT_TRUE(view.deleteEnabled());
}

TEST_F(frmServiceDateTest, ClearTextEmptiesOnlyTheMessageAndExitOrCloseUnloads)
{
    writeBytes(alertFile(), changeOilLine);
    ASSERT_NO_FATAL_FAILURE(reopen());
    // A date that differs from the stored 03/15/2013, so the checks below can tell the typed boxes
    // from the alert and show that clearing the message touches neither.
    view.typeDate("04", "01", "2013");
    type(w, "txtService", "Change oil");
    click(w, frmServiceDateControls::clearTextButton);
    EXPECT_EQ(view.text("txtService"), "");
    EXPECT_EQ(view.dateBoxes(), QStringList({"04", "01", "2013"}));
    EXPECT_EQ(view.alertText(), "Service Alert ! : 03/15/2013 Change oil");

    click(w, frmServiceDateControls::exitButton);
    EXPECT_FALSE(registry.isLoaded(WindowId::frmServiceDate));
    ASSERT_NO_FATAL_FAILURE(reopen());
    // The date typed before the exit is gone: nothing entered but not set outlives the window.
    EXPECT_EQ(view.dateBoxes(), QStringList({"Month", "Day", "Year"}));
    w->close();
    EXPECT_FALSE(registry.isLoaded(WindowId::frmServiceDate));
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(frmServiceDateTest, ASetThatCannotBeWrittenSaysWhyAndKeepsTheOldAlert)
{
    set("03", "15", "2013", "Change oil");
    platform.messages.clear();
    {
        // The new record, with quotes and CR LF, takes 40 bytes and cannot fit in 16. The marker
        // line takes 14 and would fit, so the old date found in it below shows that a failed alert
        // write leaves the marker alone too. The inner block ends the limit before the files are
        // checked.
        FileSizeLimit limit(16);
        set("04", "01", "2013", "Check the tyre pressure");
    }
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.lastMessage().text, "The file could not be saved:\n" + toQ(alertFile()) + "\nFile too large.");
    EXPECT_EQ(platform.lastMessage().title, "Moltrax Motorcycle Service Keeper");
    EXPECT_EQ(readBytes(alertFile()), changeOilLine);
    EXPECT_EQ(readBytes(markerFile()), "\"03/15/2013\"\r\n");
    EXPECT_EQ(view.alertText(), "Service Alert ! : 03/15/2013 Change oil") << "the alert still stored";
}

TEST_F(frmServiceDateTest, ADeleteThatCannotEmptyTheFileSaysSo)
{
    set("03", "15", "2013", "Change oil");
    platform.messages.clear();
    fs::remove(alertFile());
    // A directory under the alert file's name cannot be opened for writing, which makes the
    // emptying fail. The marker and the shown text must then stay, since the alert was not
    // deleted.
    fs::create_directory(alertFile());
    click(w, "cmdDeleteAlert");
    EXPECT_EQ(platform.messageTexts(),
              QStringList({"The file could not be emptied:\n" + toQ(alertFile()) + "\nIs a directory."}));
    EXPECT_TRUE(fs::exists(markerFile()));
    EXPECT_EQ(view.alertText(), "Service Alert ! : 03/15/2013 Change oil");
}

// The alert check runs when the alert files change, when the day turns and when the alert window closes; Timer1
// gathers those into one check.
class frmServiceDateAlertCheck : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The due day of the alerts that these tests write; those that need another day set the
        // clock again.
        platform.setNow(at(2013, 3, 15));
    }

    // Looks the window up at each call and gives null when it is not loaded. The check closes and
    // recreates nothing by itself, but the tests close the window and get a new one back, so a
    // stored pointer would go stale.
    Form *alertWindow() const { return registry.find(WindowId::frmServiceDate); }
    bool alertShown() const { return alertWindow() && alertWindow()->isVisible(); }
    // Waits for the check that a change brings.
    void tick() { ASSERT_TRUE(nextTick(main, frmMain2Controls::alertTimer)); }
    // Lets whatever a change brings pass, where nothing is to happen.
    void quiet() { settle(400); }

    fs::path folder() const { return home.moltrax(); }

    UsDates dates;
};

TEST_F(frmServiceDateAlertCheck, OnTheDayTheWindowComesWithinATickAndAfterEveryCloseUntilDeleted)
{
    ASSERT_TRUE(writeServiceAlert(folder(), {"03/15/2013", "Change oil"}));
    tick();
    ASSERT_TRUE(alertShown());
    AlertWindowView view{alertWindow()};
    EXPECT_EQ(view.alertText(), "Service Alert ! : 03/15/2013 Change oil");
    EXPECT_TRUE(view.deleteEnabled());

    // The alert is still stored and due, so the close alone, with no file changed, has to bring
    // the next check.
    click(alertWindow(), frmServiceDateControls::exitButton);
    EXPECT_FALSE(registry.isLoaded(WindowId::frmServiceDate));
    tick();
    ASSERT_TRUE(alertShown()) << "a closed alert window is back at the next tick";
    // The view still points to the window that was closed; it is bound to the new one here.
    view = {alertWindow()};
    EXPECT_EQ(view.alertText(), "Service Alert ! : 03/15/2013 Change oil");

    click(alertWindow(), "cmdDeleteAlert");
    // The confirmation depends on the marker, so writeServiceAlert above must have left one next
    // to the alert file.
    EXPECT_EQ(platform.messageTexts(), QStringList({"Service Alert Was Deleted"}));
    tick();
    EXPECT_EQ(view.alertText(), "") << "the deleted alert is not put back";
    click(alertWindow(), frmServiceDateControls::exitButton);
    // This close brings a check as well, but it finds the emptied file. The further wait catches a
    // window that would come back late.
    tick();
    quiet();
    EXPECT_FALSE(registry.isLoaded(WindowId::frmServiceDate));
}

TEST_F(frmServiceDateAlertCheck, ShowsNothingOnAnyOtherDayOrForAnAlertThatCannotBeDue)
{
    struct Case {
        const char *name;
        QDateTime today;
        std::optional<std::string> bytes;
    };
    // The date has to match in full: one day off on either side, or the same day in 2014, is not
    // due. The last three keep the clock on the due day and spoil the file instead, so the day
    // cannot be what holds the window back.
    const Case cases[] = {
        {"the day after", at(2013, 3, 16), changeOilLine},
        {"the day before", at(2013, 3, 14), changeOilLine},
        {"a year later", at(2014, 3, 15), changeOilLine},
        {"no alert file", at(2013, 3, 15), std::nullopt},
        {"deleted alert", at(2013, 3, 15), ""},
        {"no such date", at(2013, 3, 15), "\"02/30/2013\",\"Change oil\"\r\n"},
    };
    for (const Case &c : cases) {
        fs::remove(folder() / "nextservice.pjm");
        if (c.bytes)
            writeBytes(folder() / "nextservice.pjm", *c.bytes);
        // The clock and the file are both in place before the tick, so the check sees one complete
        // case and not a mix of two.
        platform.setNow(c.today);
        tick();
        quiet();
        EXPECT_FALSE(registry.isLoaded(WindowId::frmServiceDate)) << c.name;
    }
    // An alert file that cannot be read is never due, and never reported at every check.
    fs::remove(folder() / "nextservice.pjm");
    fs::create_directory(folder() / "nextservice.pjm");
    tick();
    EXPECT_FALSE(registry.isLoaded(WindowId::frmServiceDate));
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(frmServiceDateAlertCheck, AWindowAlreadyUpIsNotBroughtToTheFrontAgain)
{
    ASSERT_TRUE(writeServiceAlert(folder(), {"03/15/2013", "Change oil"}));
    tick();
    ASSERT_TRUE(alertShown());
    main->activateWindow();
    // The wait makes sure that the main window really is active, or the later check of the active
    // window would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    // Serves as a trace: if a check set the unchanged alert again, it would overwrite this text.
    control<QPlainTextEdit>(alertWindow(), "txtAlert")->setPlainText("typed over");
    writeBytes(folder() / "unrelated.txt", "a check comes"); // the folder changed: a check runs
    tick();
    quiet();
    EXPECT_EQ(QApplication::activeWindow(), main) << "the user keeps typing where they were";
    EXPECT_EQ(AlertWindowView{alertWindow()}.alertText(), "typed over") << "an unchanged alert is not set again";

    // Same date, new message: the change of text alone is enough for the open window to be
    // updated.
    ASSERT_TRUE(writeServiceAlert(folder(), {"03/15/2013", "Change oil and filter"}));
    tick();
    EXPECT_EQ(AlertWindowView{alertWindow()}.alertText(), "Service Alert ! : 03/15/2013 Change oil and filter")
        << "a changed alert is";
}

// Some characters come back out of the box changed; the check must not take that for a new alert.
TEST_F(frmServiceDateAlertCheck, AnAlertThatTheBoxGivesBackChangedIsSetOnce)
{
    // For these messages a comparison of the box's text with the alert's would differ at every
    // check, and the box would be filled again and again, losing the user's place.
    const struct {
        const char *name;
        std::string message;
    } cases[] = {{"no-break space", "Change\u00A0oil"}, {"lone carriage return", "Change\roil"}};
    for (const auto &c : cases) {
        ASSERT_TRUE(writeServiceAlert(folder(), {"03/15/2013", c.message}));
        tick();
        quiet();
        ASSERT_TRUE(alertShown()) << c.name;
        auto *box = control<QPlainTextEdit>(alertWindow(), "txtAlert");
        int sets = 0;
        // Connected after the alert is first shown, so that first filling is not counted and the
        // expected number is 0.
        const auto counting = QObject::connect(box, &QPlainTextEdit::textChanged, [&sets] { ++sets; });
        // The case name and the number make each file name new, for example "no-break space0", so
        // each pass adds a file to the folder.
        for (int i = 0; i < 3; ++i) {
            // Each new file in the folder brings a check.
            writeBytes(folder() / (std::string(c.name) + std::to_string(i)), "a check comes");
            tick();
        }
        // The box stays open after this pass while the counter, captured by reference, goes out of
        // scope; the next case would otherwise write to a dead variable.
        QObject::disconnect(counting);
        EXPECT_EQ(sets, 0) << c.name;
    }
}

TEST_F(frmServiceDateAlertCheck, AHugeAlertShowsItsBeginningAndWhereTheRestIs)
{
    const std::string word(1000 * 1000, 'x'); // one word: no place to break a line
    ASSERT_TRUE(writeServiceAlert(folder(), {"03/15/2013", word}));
    tick();
    ASSERT_TRUE(alertShown());
    const QString shown = AlertWindowView{alertWindow()}.alertText();
    EXPECT_TRUE(shown.startsWith("Service Alert ! : 03/15/2013 xxxx"));
    // Far below the million characters of the message: 70 * 1024 is 71680, which leaves room for
    // the date in front and the closing note besides the part that is shown.
    EXPECT_LT(shown.size(), 70 * 1024);
    EXPECT_TRUE(shown.endsWith(" more characters; the whole of it is in " + toQ(folder() / "nextservice.pjm") + "]"))
        << shown.right(200).toStdString();
}

TEST_F(frmServiceDateAlertCheck, WaitsWhileAnotherWindowIsModal)
{
    ASSERT_TRUE(writeServiceAlert(folder(), {"03/15/2013", "Change oil"}));
    // Starts as true so that the test fails if the callback never runs.
    bool shownUnderTheSchedule = true;
    // Runs inside the modal loop that the click below starts. Two ticks pass there with a due
    // alert waiting, and the alert window must not have been loaded. Unloading the schedule then
    // ends the loop and lets the click return.
    QTimer::singleShot(0, [&] {
        nextTick(main, frmMain2Controls::alertTimer);
        nextTick(main, frmMain2Controls::alertTimer);
        shownUnderTheSchedule = registry.isLoaded(WindowId::frmServiceDate);
        registry.unload(WindowId::frmServiceCalculator);
    });
    click(main, "cmdMaint"); // the service schedule, modal until the timer above closes it
    EXPECT_FALSE(shownUnderTheSchedule);
    // Nothing is written after the modal window is gone, so the alert held back during it must be
    // picked up without a new change.
    tick();
    EXPECT_TRUE(alertShown());
}

TEST_F(frmServiceDateAlertCheck, TheAlertWindowOpensFromTheMainWindowAndTheServiceManager)
{
    // No alert is written in this test, so the window can come only from the button and the menu.
    platform.setNow(at(2013, 3, 10));
    click(main, frmMain2Controls::reminderButton);
    EXPECT_TRUE(alertShown());
    // Unloaded so that the second opening is the menu's own work and not the window left from the
    // button.
    registry.unload(WindowId::frmServiceDate);
    Form *manager = open(WindowId::frmService);
    trigger(manager, "mnuNextService");
    EXPECT_TRUE(alertShown());
    EXPECT_EQ(alertWindow()->windowTitle(), "3/10/2013");
    trigger(manager, "mnuGasTool");
    EXPECT_TRUE(registry.find(WindowId::frmTrip)->isVisible());
}

} // namespace
