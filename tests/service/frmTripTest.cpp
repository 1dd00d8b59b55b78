/*
 * Drives the trip window through its controls and checks what it draws, writes, asks and deletes.
 * Each test starts with a freshly opened window, at a fixed date and under the US locale. File
 * names and Yes/No replies are queued on the scripted platform before the menu command that uses
 * them, since the dialog runs inside that command. The tests keep three things apart: the boxes,
 * the last calculation, and the path of the report last opened. The last two outlive the window
 * itself.
 */
#include "core/records/WorkingFolder.h"
#include "support/ControlNames.h"
#include "support/Drive.h"
#include "support/ScriptedPlatform.h"
#include "support/WindowFixture.h"
#include "support/files/Bytes.h"
#include "support/files/SampleRecords.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/platform/Text.h"
#include "ui/service/ReportArea.h"
#include "ui/state/ChatHelp.h"

#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTest>

using namespace moltrax;
using namespace moltrax::testing;
namespace fs = std::filesystem;

namespace {

const QString nameInUse = "Sorry that file name is currently in use so try a different name instead.";

class frmTripTest : public WindowFixture {
protected:
    // Set before SetUp opens the window, as the drawn numbers follow the default locale.
    // savedLocale is initialised before this body runs, so it holds the earlier default, which the
    // destructor puts back for the tests that follow.
    frmTripTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~frmTripTest() override { QLocale::setDefault(savedLocale); }

    void SetUp() override
    {
        // The clock has to be set before the window opens, as its title shows the day: 11 August
        // 2012 gives 8/11/2012.
        platform.setNow(QDateTime(QDate(2012, 8, 11), QTime(10, 0)));
        ASSERT_NO_FATAL_FAILURE(reopen());
    }

    // Replaces the window by a new one and points w at it. The ASSERT only leaves this helper, so
    // a caller that must stop too wraps the call in ASSERT_NO_FATAL_FAILURE.
    void reopen()
    {
        registry.unload(WindowId::frmTrip);
        // Runs deletions that are still posted, so that a window waiting for one is gone before
        // the next opens.
        settle();
        w = open(WindowId::frmTrip);
        ASSERT_NE(w, nullptr);
    }

    ReportArea *area() const { return control<ReportArea>(w, "picTable"); }
    QStringList report() const { return area()->lines(); }
    QString box(const char *name) const { return control<QLineEdit>(w, name)->text(); }
    QStringList boxes() const
    {
        return {box("txtFirstOdometerReading"), box("txtSecondOdometerReading"), box("txtGasgallons")};
    }
    void fill(const QString &first, const QString &second, const QString &gallons)
    {
        type(w, "txtFirstOdometerReading", first);
        type(w, "txtSecondOdometerReading", second);
        type(w, "txtGasgallons", gallons);
    }

    void save(const fs::path &path)
    {
        platform.answerFile(toQ(path));
        trigger(w, "mnuSaveReport");
    }
    void openReport(const fs::path &path)
    {
        platform.answerFile(toQ(path));
        trigger(w, "mnuOpenFile");
    }
    void deleteReport(bool yes)
    {
        yes ? platform.answerYes() : platform.answerNo();
        trigger(w, "mnuDeleteReport");
    }

    fs::path dir() const { return home.work(); }

    QLocale savedLocale;
    QWidget *w = nullptr;
};

TEST_F(frmTripTest, OpensWithTheInitialBoxesAnEmptyReportAndTheChatPage)
{
    EXPECT_EQ(w->windowTitle(), "Today's Date Is: 8/11/2012");
    EXPECT_EQ(boxes(), QStringList({"65000", "65100", "10.38"}));
    EXPECT_TRUE(report().isEmpty());
    QStringList menus;
    for (QAction *menu : control<QMenuBar>(w, "menuBar")->actions())
        menus << menu->objectName() + "=" + menu->text();
    EXPECT_EQ(menus,
              QStringList({"mnuOpenFile=&Open File", "mnuSaveReport=&Save Report", "mnuDeleteReport=&Delete Report"}));
    auto *web = control<RecordingWebView>(w, "WebBrowser1");
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->visited, QList<QUrl>({QUrl(helpPageUrl)}));
    EXPECT_EQ(control<QLabel>(w, frmTripControls::chatCaption)->text(), "Motorcycle Maintenance Talk");

    EXPECT_EQ(w->focusWidget(), area());
    const QStringList tabbed = {"picTable",
                                "txtSecondOdometerReading",
                                "txtGasgallons",
                                "txtFirstOdometerReading",
                                frmTripControls::calculateButton,
                                "WebBrowser1",
                                frmTripControls::clearButton};
    // Follows the focus chain round from the report area until it comes back there. Widgets not in
    // the list, such as inner parts of a control, are passed over, so only the relative order of
    // the seven counts.
    QStringList order;
    QWidget *next = area();
    do {
        if (tabbed.contains(next->objectName()))
            order << next->objectName();
        next = next->nextInFocusChain();
    } while (next != area());
    EXPECT_EQ(order, tabbed);
    EXPECT_EQ(w->grab().toImage().pixelColor(w->width() - 3, w->height() - 3), QColor(64, 64, 64));
}

TEST_F(frmTripTest, TheChatPageIsTheAddressTheSettingsGive)
{
    const struct {
        const char *name;
        QString setting;
        QUrl shown;
    } cases[] = {
        {"an address", "https://talk.example.invalid/bikes", QUrl("https://talk.example.invalid/bikes")},
        {"blanks around it", "  https://talk.example.invalid/  ", QUrl("https://talk.example.invalid/")},
        {"an empty setting", "", QUrl(helpPageUrl)},
    };
    for (const auto &c : cases) {
        // The temporary QSettings writes its file when it is destroyed at the end of the
        // statement, so reopen() finds the new address.
        QSettings(programSettingsFile(), QSettings::IniFormat).setValue("chat/address", c.setting);
        reopen();
        EXPECT_EQ(control<RecordingWebView>(w, "WebBrowser1")->visited, QList<QUrl>({c.shown})) << c.name;
    }
    // Guards the user's own settings: the file written above must lie in the test's temporary
    // home.
    EXPECT_TRUE(QFileInfo(programSettingsFile()).absolutePath().startsWith(toQ(home.path())));
}

TEST_F(frmTripTest, EnterAndReturnClickTheFocusedButton)
{
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        // The clear button at the end of each round empties the boxes, so the second key needs
        // them filled again.
        fill("65000", "65100", "10.38");
        auto *calculate = control<QPushButton>(w, frmTripControls::calculateButton);
        calculate->setFocus(Qt::TabFocusReason);
        QTest::keyClick(calculate, key);
        // value(3) gives an empty string when the report has fewer than four lines, so a key that
        // did nothing fails the comparison instead of reading past the end.
        EXPECT_EQ(report().value(3), "The calculated average miles per gallon of gas for 100 miles is: 9mpg") << key;
        auto *clear = control<QPushButton>(w, frmTripControls::clearButton);
        clear->setFocus(Qt::TabFocusReason);
        QTest::keyClick(clear, key);
        EXPECT_TRUE(report().isEmpty()) << key;
    }
}

// The result is rounded towards minus infinity, not towards zero: 100 / 10.38 = 9.63 gives 9, and
// -100 / 10.38 = -9.63 gives -10. Gallons that are 0, empty or no number give 0mpg. Reading a
// number stops at a comma but skips blanks, so "65,000" counts as 65, and 65100 - 65 = 65035 over
// 10.38 gives 6265.
TEST_F(frmTripTest, CalculateDrawsTheMileageRoundedDown)
{
    struct Case {
        const char *name;
        QString first, second, gallons;
        QString fourthLine;
        QLocale locale = QLocale(QLocale::English, QLocale::UnitedStates);
    };
    const QString lead = "The calculated average miles per gallon of gas for ";
    const Case cases[] = {
        {"initial values", "65000", "65100", "10.38", lead + "100 miles is: 9mpg"},
        {"no gallons", "65000", "65100", "0", lead + "100 miles is: 0mpg"},
        {"empty gallons", "65000", "65100", "", lead + "100 miles is: 0mpg"},
        {"gallons no number", "65000", "65100", "abc", lead + "100 miles is: 0mpg"},
        {"readings swapped", "65100", "65000", "10.38", lead + "-100 miles is: -10mpg"},
        {"a comma ends the number", "65,000", "65100", "10.38", lead + "65035 miles is: 6265mpg"},
        {"blanks inside", " 6 5 0 0 0 ", "65100", "1e1", lead + "100 miles is: 10mpg"},
        {"user's decimal comma", "0", "99.5", "10", lead + "99,5 miles is: 9mpg", QLocale(QLocale::German)},
    };
    for (const Case &c : cases) {
        // Set on every round, so no case inherits the locale of the one before. Under the German
        // one a point is still read as the decimal sign, while the drawn distance takes a comma:
        // 99.5 is typed, 99,5 is shown, and 9.95 rounds down to 9.
        QLocale::setDefault(c.locale);
        fill(c.first, c.second, c.gallons);
        click(w, frmTripControls::calculateButton);
        EXPECT_EQ(report(), QStringList({" \t        Average Miles Per Gallon Report", "", "", c.fourthLine}))
            << c.name;
    }
    // The title stands in the second print zone, 14 columns from the left edge.
    EXPECT_EQ(area()->pieceLefts(0), QList<int>({0, area()->zoneWidth()}));
    EXPECT_EQ(area()->zoneWidth(), 14 * QFontMetrics(area()->font()).averageCharWidth());
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(frmTripTest, SaveReportWritesTheSevenLinesWithTheLastCalculation)
{
    save(dir() / "before.gas");
    EXPECT_EQ(readBytes(dir() / "before.gas"), uncalculatedGasReport);
    ASSERT_EQ(platform.dialogs.size(), 1u);
    EXPECT_TRUE(platform.dialogs[0].save);
    EXPECT_EQ(platform.dialogs[0].title, "Save Motorcycle Project As");
    EXPECT_EQ(platform.dialogs[0].filter, "Moltrax Motorcycle  Files (*.gas)|*.gas|");
    EXPECT_EQ(platform.dialogs[0].initDir, toQ(workingFolder()));
    EXPECT_EQ(platform.messageTexts(), QStringList({"Your file was saved"}));

    click(w, frmTripControls::calculateButton);
    const QStringList drawn = report();
    save(dir() / "after.gas");
    EXPECT_EQ(readBytes(dir() / "after.gas"), calculatedGasReport);
    EXPECT_EQ(report(), drawn);
    EXPECT_EQ(w->windowTitle(), "Today's Date Is: 8/11/2012");

    // The calculation is the last one made, not what the boxes hold now; no extension is added to a typed name.
    click(w, frmTripControls::clearButton);
    EXPECT_EQ(boxes(), QStringList({"", "", ""}));
    EXPECT_TRUE(report().isEmpty());
    save(dir() / "cleared");
    // 100 and 9 come from the calculation made before the clear, while the last three lines follow
    // the boxes and are therefore empty.
    EXPECT_EQ(readBytes(dir() / "cleared"),
              gasReportHeadLines + "\"The calculated average miles per gallon of gas for \",\"100\",\" miles is\"\r\n"
                                   "\"9\",\"mpg\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n");
    EXPECT_FALSE(fs::exists(dir() / "cleared.gas"));
}

// A cancelled dialog ends in the same message as a taken name, which is why the text is expected
// twice.
TEST_F(frmTripTest, SaveRefusesANameInUseAndACancel)
{
    writeBytes(dir() / "taken.gas", "kept");
    save(dir() / "taken.gas");
    EXPECT_EQ(readBytes(dir() / "taken.gas"), "kept");
    platform.answerCancel();
    trigger(w, "mnuSaveReport");
    EXPECT_EQ(platform.messageTexts(), QStringList({nameInUse, nameInUse}));
    // taken.gas is the only entry allowed; a file created by either attempt would make the count
    // 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir()), fs::directory_iterator()), 1) << "nothing written";
}

TEST_F(frmTripTest, OpenFileDrawsTheReportWithoutTouchingTheBoxes)
{
    click(w, frmTripControls::calculateButton);
    save(dir() / "trip.gas");
    // These values differ from those in the file, so boxes overwritten by the open would show.
    fill("1", "2", "3");
    openReport(dir() / "trip.gas");
    EXPECT_EQ(w->windowTitle(), "       trip.gas");
    EXPECT_EQ(
        report(),
        QStringList({"              Average Miles Per Gallon of Gas Report", "              Report Date: 8/11/2012", "",
                     "", "The calculated average miles per gallon of gas for ", "100\tmiles is      9\tmpg", "",
                     "The calculation based on first odometer reading: 65000", "And the second odometer reading: 65100",
                     "And your total gallons of gas purchased:10.38"}));
    const int zone = area()->zoneWidth();
    EXPECT_EQ(area()->pieceLefts(5), QList<int>({0, zone, 2 * zone}));
    EXPECT_EQ(boxes(), QStringList({"1", "2", "3"}));
    ASSERT_EQ(platform.dialogs.size(), 2u);
    EXPECT_FALSE(platform.dialogs[1].save);
    EXPECT_EQ(platform.dialogs[1].filter, "Gas Report Files (*.gas)|*.gas|");
    // The open command sets a filter but no title, so the dialog keeps the one from the save
    // above.
    EXPECT_EQ(platform.dialogs[1].title, "Save Motorcycle Project As") << "the title last set on this dialog";

    // The boxes were not read back into the calculation either.
    save(dir() / "again.gas");
    // The new file mixes both sources: 100 and 9 from the kept calculation, then 1 from the first
    // box.
    EXPECT_NE(readBytes(dir() / "again.gas").find("\"100\",\" miles is\"\r\n\"9\",\"mpg\"\r\n\"1\"\r\n"),
              std::string::npos);
}

TEST_F(frmTripTest, OpenFileShowsWhatEachKindOfFileHolds)
{
    writeBytes(dir() / "before.gas", uncalculatedGasReport);
    writeBytes(dir() / "no-extension", calculatedGasReport);
    openReport(dir() / "before.gas");
    EXPECT_EQ(report()[5], "\tmiles is      \tmpg");
    ASSERT_EQ(platform.dialogs.size(), 1u);
    EXPECT_EQ(platform.dialogs[0].title, "") << "no title set on this dialog yet";

    openReport(dir() / "no-extension");
    EXPECT_EQ(w->windowTitle(), "       no-extension");
    EXPECT_EQ(report()[5], "100\tmiles is      9\tmpg");

    // A missing file still changes the title and empties the report; the only message of the whole
    // test comes from it.
    openReport(dir() / "gone.gas");
    EXPECT_EQ(w->windowTitle(), "       gone.gas");
    EXPECT_TRUE(report().isEmpty());
    EXPECT_EQ(platform.messageTexts(), QStringList({"No No"}));
}

TEST_F(frmTripTest, ACancelledOpenChangesNothing)
{
    writeBytes(dir() / "trip.gas", calculatedGasReport);
    openReport(dir() / "trip.gas");
    const QStringList drawn = report();
    platform.answerCancel();
    trigger(w, "mnuOpenFile");
    EXPECT_EQ(w->windowTitle(), "       trip.gas");
    EXPECT_EQ(report(), drawn);
    EXPECT_TRUE(platform.messages.empty());
    deleteReport(true);
    EXPECT_FALSE(fs::exists(dir() / "trip.gas")) << "the report opened before the cancel is still current";
}

TEST_F(frmTripTest, DeleteReportDeletesTheReportLastOpenedAndClears)
{
    writeBytes(dir() / "trip.gas", calculatedGasReport);
    writeBytes(dir() / "other.gas", calculatedGasReport);

    // The question is asked and Yes clears the boxes even with no report open.
    deleteReport(true); // before any open: nothing to delete
    EXPECT_EQ(boxes(), QStringList({"", "", ""}));
    EXPECT_TRUE(fs::exists(dir() / "trip.gas"));
    EXPECT_TRUE(fs::exists(dir() / "other.gas"));

    openReport(dir() / "trip.gas");
    fill("1", "2", "3");
    deleteReport(false);
    EXPECT_TRUE(fs::exists(dir() / "trip.gas"));
    EXPECT_EQ(boxes(), QStringList({"1", "2", "3"}));
    EXPECT_EQ(report().size(), 10);

    deleteReport(true);
    EXPECT_FALSE(fs::exists(dir() / "trip.gas"));
    EXPECT_EQ(boxes(), QStringList({"", "", ""}));
    EXPECT_TRUE(report().isEmpty());
    EXPECT_EQ(w->windowTitle(), "       trip.gas");
    // One question for each of the three deletes so far, the declined one included, and no notice
    // after the one that succeeded.
    ASSERT_EQ(platform.messages.size(), 3u);
    for (const ShownMessage &m : platform.messages) {
        EXPECT_EQ(m.text, "Do you want to permaintly delete the current record?");
        EXPECT_EQ(m.style, MessageStyle::YesNoWarning);
        EXPECT_EQ(m.title, "Please Reply");
    }
    deleteReport(true);
    EXPECT_TRUE(fs::exists(dir() / "other.gas")) << "no report is current after a delete";
}

TEST_F(frmTripTest, TheCalculationAndTheCurrentReportSurviveAClose)
{
    click(w, frmTripControls::calculateButton);
    writeBytes(dir() / "trip.gas", calculatedGasReport);
    openReport(dir() / "trip.gas");
    w->close();
    EXPECT_FALSE(registry.isLoaded(WindowId::frmTrip));
    ASSERT_NO_FATAL_FAILURE(reopen());
    EXPECT_EQ(w->windowTitle(), "Today's Date Is: 8/11/2012");
    // The new window shows its initial values again, the same ones the calculation above used.
    // That is why later.gas must equal the complete sample: its results are the kept ones, its
    // last three lines come from the boxes.
    EXPECT_EQ(boxes(), QStringList({"65000", "65100", "10.38"}));
    EXPECT_TRUE(report().isEmpty());

    save(dir() / "later.gas");
    EXPECT_EQ(readBytes(dir() / "later.gas"), calculatedGasReport);
    ASSERT_EQ(platform.dialogs.size(), 2u);
    // Removes trip.gas, opened before the close, although later.gas was saved since: saving does
    // not change which report is current.
    deleteReport(true);
    EXPECT_FALSE(fs::exists(dir() / "trip.gas"));
}

// The two saves fail at different points. The missing folder keeps the file from being created,
// while /dev/full is a Linux device that opens normally and refuses the data, so that failure only
// shows once bytes are written out.
TEST_F(frmTripTest, FailedSavesAndDeletesSaySoInsteadOfSuccess)
{
    struct Case {
        const char *name;
        fs::path target;
        QString reason;
    };
    const Case cases[] = {
        {"missing folder", dir() / "gone" / "trip.gas", "No such file or directory"},
        {"full disk", "/dev/full", "No space left on device"},
    };
    for (const Case &c : cases) {
        platform.messages.clear();
        save(c.target);
        EXPECT_EQ(platform.messageTexts(),
                  QStringList({"The file could not be saved:\n" + toQ(c.target) + "\n" + c.reason + "."}))
            << c.name;
        EXPECT_EQ(platform.lastMessage().title, "Moltrax Motorcycle Service Keeper");
    }

    // A report that is there but cannot be deleted, even by root.
    platform.messages.clear();
    openReport("/proc/self/mem");
    // Drops whatever opening this special file may have shown, so the count below covers the
    // delete alone: the question, then the failure.
    platform.messages.clear();
    deleteReport(true);
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_TRUE(platform.lastMessage().text.startsWith("The file could not be deleted:\n/proc/self/mem\n"))
        << platform.lastMessage().text.toStdString();
    // After Yes the boxes are cleared even though the file could not be removed.
    EXPECT_EQ(boxes(), QStringList({"", "", ""}));
}

} // namespace
