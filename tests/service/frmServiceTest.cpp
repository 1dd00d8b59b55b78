/*
 * Drives the service manager window through its menus, boxes and keys, then checks the widgets,
 * the messages and dialogs noted by a scripted platform, and the bytes of the .mrs files in the
 * service folder. The fixture opens the window before a test begins, and its helpers queue an
 * answer before they trigger the menu that asks for it. Which file is current is judged from
 * outside, by the title, the state of the file menus and the file that Save writes. The box names
 * come from the window's own binding table, so the loops follow that table when it changes.
 */
#include "ui/service/frmService.h"
#include "app/Windows.h"
#include "support/ControlNames.h"
#include "support/Drive.h"
#include "support/ScriptedPlatform.h"
#include "support/TempHome.h"
#include "support/WindowFixture.h"
#include "support/files/Bytes.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/platform/Text.h"
#include "ui/service/ServiceBindings.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

using namespace moltrax;
using namespace moltrax::testing;

namespace {

// Adjacent literals join without a separator, so the blank before the closing quote of the second
// piece is part of the expected prompt.
const QString newFilePrompt =
    "Great! Now give your new service file a name, I prefer to call my files by their model names RoadKing,Shadow..."
    "but call it anything you want and click OK. Once you click ok you can start inputing your service information "
    "immediately.";

// The boxes as the window binds them to the record's fields.
QStringList boundNames(bool ticks)
{
    // A binding is a tick when its field variant holds a ServiceTick. Comparing that with the
    // argument selects one half of the table, true for the check boxes and false for the rest, in
    // table order.
    QStringList names;
    for (const ServiceBinding &binding : serviceBindings)
        if (std::holds_alternative<ServiceTick>(binding.field) == ticks)
            names << binding.control;
    return names;
}
// Both lists are built before main runs, so the binding table must already be usable during static
// initialization.
const QStringList textBoxNames = boundNames(false);
const QStringList checkBoxNames = boundNames(true);

// Shared setup and shorthand for the window tests. The helpers look controls up by object name, so
// renaming a control in the window breaks them at run time rather than at compile time.
class frmServiceTest : public WindowFixture {
protected:
    void SetUp() override
    {
        w = open(WindowId::frmService);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use w
        // without checking it again.
        ASSERT_NE(w, nullptr);
    }

    std::filesystem::path folder() const { return home.moltrax(); }

    QString text(const QString &name) const
    {
        // Text boxes come in two widget types: a QLineEdit is tried first, otherwise the box is
        // taken to be a QPlainTextEdit. Pass the name of a text box, because with another widget
        // both casts give null and the last line would dereference it. Line breaks come back as
        // "\n".
        QWidget *box = control(w, name);
        if (auto *line = qobject_cast<QLineEdit *>(box))
            return line->text();
        return qobject_cast<QPlainTextEdit *>(box)->toPlainText();
    }
    bool ticked(const QString &name) const { return control<QCheckBox>(w, name)->isChecked(); }
    bool enabled(const QString &menu) const { return control<QAction>(w, menu)->isEnabled(); }

    // The menus Save, Delete, Print and Exit, in that order.
    std::vector<bool> fileMenus() const
    {
        // Three patterns matter below: {false, false, true, false} on a freshly opened window,
        // four times true while a file is current, and four times false after a delete.
        return {enabled("mnuSaveRecord"), enabled("mnuDeleteRecord"), enabled("mnuPrintRecord"), enabled("mnuExit")};
    }

    // The answer is queued first because the menu handler asks for the name while trigger is still
    // running.
    void createFile(const QString &answer)
    {
        platform.answerInput(answer);
        trigger(w, "mnuCreateServiceFileFirst");
    }

    // The path stands for what the user picks in the file dialog. It need not exist or lie in the
    // service folder, and several tests depend on that.
    void openFile(const std::filesystem::path &path)
    {
        platform.answerFile(toQ(path));
        trigger(w, "mnuOpenFile");
    }

    // Needs a current file, since most text boxes are disabled without one, and unticked check
    // boxes, since a click toggles.
    void fillEverything()
    {
        // Dropping the three-letter prefix gives each box its own value: txtMake gets Make, "x". A
        // swapped column therefore shows, and the comma and quotes test the quoting in the file.
        for (const QString &name : textBoxNames)
            type(w, name, name.mid(3) + ", \"x\"");
        // These two boxes take several lines, so they get a second text with line breaks, which
        // replaces the one from the loop.
        type(w, "txtDealerAddress", "12 Main St, Suite \"B\"\nSpringfield");
        type(w, "txtNotes", "Oil \"20W50\"\nPlugs gapped, 0.038\n");
        // With Filter and Transmission left alone the ticks read 1,0,1,0,1 in file order.
        click(w, "chkOil");
        click(w, "chkPlugs");
        click(w, "chkService");
    }

    // Stale once the window is unloaded. A test that closes the window must fetch the new one from
    // open or the registry before using a helper again.
    QWidget *w = nullptr;
};

TEST_F(frmServiceTest, OpensWithNoFileCurrent)
{
    EXPECT_EQ(w->windowTitle(), QString(56, ' ') + "MAINTENANCE AND SERVICE MANAGER");
    QStringList captions;
    // Compares names, captions and order in one go; the ampersands mark the access keys.
    for (QAction *menu : control<QMenuBar>(w, "menuBar")->actions())
        captions << menu->objectName() + "=" + menu->text();
    EXPECT_EQ(captions,
              QStringList({"mnuOpenFile=&Open Service File", "mnuCreateServiceFileFirst=&New Service File",
                           "mnuSaveRecord=&Save File", "mnuDeleteRecord=&Delete File", "mnuExit=E&xit",
                           "mnuPrintRecord=&Print File", "mnuRecords=&Records", "mnuNextService=&Next Service Reminder",
                           "mnuServiceSchedule=S&ervice Schedule", "mnuGasTool=&Gas Tool", "mnuHelp=&Help"}));
    // Print is the one file menu that works before a file is current; even Exit is disabled.
    EXPECT_EQ(fileMenus(), (std::vector<bool>{false, false, true, false}));
    for (const QString &name : textBoxNames) {
        // The odometer box is the exception: it accepts typing before there is a file, as do the
        // check boxes below. Other tests use this to put something into the window before a file
        // is created or opened.
        EXPECT_EQ(control(w, name)->isEnabled(), name == "txtOdometer") << name.toStdString();
        EXPECT_TRUE(text(name).isEmpty()) << name.toStdString();
    }
    for (const QString &name : checkBoxNames) {
        EXPECT_TRUE(control(w, name)->isEnabled()) << name.toStdString();
        EXPECT_FALSE(ticked(name)) << name.toStdString();
    }
    // Picture4 lies just beyond the right edge until the window is widened.
    EXPECT_GT(control(w, frmServiceControls::helpPicture)->x(), control(w, "client")->width() - 5);
    // The sampled point is in the middle, three pixels above the bottom edge, where the black
    // background is expected.
    EXPECT_EQ(w->grab().toImage().pixelColor(w->width() / 2, w->height() - 3), QColor(0, 0, 0));
}

TEST_F(frmServiceTest, AfterNewServiceFileTheTypingGoesToTheShop)
{
    w->activateWindow();
    // Qt reports a focus widget only for the active window, so the test cannot go on until
    // activation has happened.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    createFile("Shadow");
    QWidget *focused = QApplication::focusWidget();
    ASSERT_EQ(focused, control(w, "txtDealership"));
    QTest::keyClicks(focused, "Joe Cycles");
    EXPECT_EQ(boxText(focused), "Joe Cycles");
    // The space in "Joe Cycles" would toggle a check box that held the focus. The search covers
    // every check box in the window, not just the bound ones.
    for (const QCheckBox *tick : w->findChildren<QCheckBox *>())
        EXPECT_FALSE(tick->isChecked()) << tick->objectName().toStdString();
}

TEST_F(frmServiceTest, TabLeavesTheMultiLineBoxesInsteadOfTypingIntoThem)
{
    // A disabled box cannot take the focus, and both multi-line boxes are disabled until a file is
    // current.
    createFile("Shadow");
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    for (const char *name : {"txtDealerAddress", "txtNotes"}) {
        auto *box = control<QPlainTextEdit>(w, name);
        box->clear();
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box, "62701");
        // A QPlainTextEdit inserts a tab character by default. Here Tab has to move the focus and
        // leave "62701" as it was.
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(box->toPlainText(), "62701") << name;
        EXPECT_NE(QApplication::focusWidget(), box) << name << " kept the focus";
        // Shift+Tab goes to whichever widget received the focus and must lead straight back, so
        // the box works in both directions of the tab order.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), box) << name;
        EXPECT_EQ(box->toPlainText(), "62701") << name;
    }
}

TEST_F(frmServiceTest, NewServiceFileCreatesAnEmptyFileInTheServiceFolder)
{
    struct Case {
        const char *answer, *fileName;
    };
    // The extension is appended whatever the answer ends with, so "Shadow.mrs" becomes
    // "Shadow.mrs.mrs" instead of colliding with the first case.
    const Case cases[] = {
        {"Shadow", "Shadow.mrs"},
        {"Shadow.mrs", "Shadow.mrs.mrs"},
        {"Road King", "Road King.mrs"},
        {"*", "*.mrs"}, // "*" is a plain character: Shadow.mrs does not make this name taken
    };
    for (const Case &c : cases) {
        // Puts something into the window so that the emptying can be seen. The click sets the tick
        // in each round only because the creation before it cleared the box again.
        type(w, "txtOdometer", "123");
        click(w, "chkOil");
        createFile(c.answer);
        ASSERT_TRUE(std::filesystem::exists(folder() / c.fileName)) << c.fileName;
        // A new file holds zero bytes, not a record of empty fields; nothing is written into it
        // until Save.
        EXPECT_EQ(readBytes(folder() / c.fileName), "") << c.fileName;
        EXPECT_EQ(w->windowTitle(), c.fileName);
        EXPECT_EQ(fileMenus(), (std::vector<bool>{true, true, true, true}));
        for (const QString &name : textBoxNames) {
            EXPECT_TRUE(control(w, name)->isEnabled()) << name.toStdString();
            EXPECT_TRUE(text(name).isEmpty()) << name.toStdString();
        }
        for (const QString &name : checkBoxNames)
            EXPECT_FALSE(ticked(name)) << name.toStdString();
        const ShownMessage &m = platform.lastMessage();
        EXPECT_EQ(m.text, QString("Your new file %1 was saved successfully and you can now start entering your "
                                  "information into the fields.")
                              .arg(c.fileName));
        EXPECT_EQ(m.style, MessageStyle::Ok);
        EXPECT_EQ(m.title, "Moltrax Motorcycle Service Keeper");
    }
    // One prompt per case, so no name was asked for twice. The assertion also guards the index
    // below.
    ASSERT_EQ(platform.inputsShown.size(), 4u);
    EXPECT_EQ(platform.inputsShown[0].prompt, newFilePrompt);
    EXPECT_EQ(platform.inputsShown[0].title, "Moltrax Service File Name");
}

TEST_F(frmServiceTest, RefusedNewServiceFileChangesNothing)
{
    // Known content in the file whose name is tried again, so that overwriting or truncating it
    // would show.
    writeBytes(folder() / "Taken.mrs", "\"kept\"\r\n");
    createFile("Current");
    type(w, "txtMake", "Honda");
    struct Case {
        QString answer, message;
    };
    // The placeholders take the refused name and the reason.
    const QString unusable = "The name \"%1\" cannot be used for a service file because %2. No file was created.";
    // The order of the checks is visible here: "../Escape" holds both a separator and "..", and
    // the separator is the reason given. For the last case, 252 letters plus the 4 bytes of ".mrs"
    // make 256, one more than allowed, so 251 such letters would be the longest name within the
    // limit.
    const Case cases[] = {
        {"", "No file was created"},
        {"Taken", "That file name already exists. Please choose a different file name."},
        {"../Escape", unusable.arg("../Escape", "it holds a path separator")},
        {"sub/dir", unusable.arg("sub/dir", "it holds a path separator")},
        {"back\\slash", unusable.arg("back\\slash", "it holds a path separator")},
        {"..", unusable.arg("..", "it holds \"..\"")},
        {"tab\there", unusable.arg("tab\there", "it holds a control character")},
        {".", unusable.arg(".", "it is only \".\"")},
        {"   ", unusable.arg("   ", "it holds only blanks")},
        {"gpj\u202E.exe",
         unusable.arg("gpj\u202E.exe", "it holds an invisible or direction-changing character (U+202E)")},
        {QString(252, 'x'), unusable.arg(QString(252, 'x'), "it is too long: with \".mrs\" added it takes 256 bytes, "
                                                            "and a file name may take at most 255")},
    };
    // The cases share one window, so a refusal that disturbed the title, the typing or the menus
    // would show at once.
    for (const Case &c : cases) {
        createFile(c.answer);
        EXPECT_EQ(platform.lastMessage().text, c.message) << c.answer.toStdString();
        EXPECT_EQ(platform.lastMessage().style, MessageStyle::Ok);
        EXPECT_EQ(w->windowTitle(), "Current.mrs");
        EXPECT_EQ(text("txtMake"), "Honda");
        EXPECT_EQ(fileMenus(), (std::vector<bool>{true, true, true, true}));
    }
    // A set makes the comparison independent of the order in which the directory is listed, and it
    // would reveal a stray file under an unexpected name.
    std::set<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder()))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"Current.mrs", "Taken.mrs"}));
    // "../Escape" would land beside the service folder, where the listing above cannot see it.
    EXPECT_FALSE(std::filesystem::exists(folder().parent_path() / "Escape.mrs"));
    EXPECT_EQ(readBytes(folder() / "Taken.mrs"), "\"kept\"\r\n");

    // The file that was current before the refusals is the one Save writes.
    trigger(w, "mnuSaveRecord");
    EXPECT_NE(readBytes(folder() / "Current.mrs").find("\"Honda\""), std::string::npos);
    EXPECT_EQ(readBytes(folder() / "Taken.mrs"), "\"kept\"\r\n");
}

TEST_F(frmServiceTest, NewServiceFileThatCannotBeCreatedSaysWhyAndTakesNoFile)
{
    // A directory of that name makes the creation fail whatever rights the user has. The window
    // reports this as a failure to create, not as a name already taken.
    std::filesystem::create_directory(folder() / "Shadow.mrs");
    createFile("Shadow");
    const ShownMessage &m = platform.lastMessage();
    // Only the start is compared: the sentence, the full path and a line break. What follows is
    // left open, so the wording of the reason does not matter.
    EXPECT_TRUE(m.text.startsWith("The file could not be created:\n" + toQ(folder() / "Shadow.mrs") + "\n"))
        << m.text.toStdString();
    EXPECT_EQ(m.style, MessageStyle::Ok);
    EXPECT_EQ(m.title, "Moltrax Motorcycle Service Keeper");
    // Searches all messages, since a success message shown before the failure would not be the
    // last one.
    EXPECT_FALSE(platform.messageTexts().join("|").contains("successfully"));
    EXPECT_EQ(w->windowTitle(), QString(56, ' ') + "MAINTENANCE AND SERVICE MANAGER");
    EXPECT_EQ(fileMenus(), (std::vector<bool>{false, false, true, false}));
    EXPECT_FALSE(control(w, "txtMake")->isEnabled());
}

TEST_F(frmServiceTest, SaveThenOpenRestoresEverything)
{
    createFile("Shadow");
    fillEverything();
    trigger(w, "mnuSaveRecord");
    EXPECT_EQ(platform.lastMessage().text, "Your file Shadow.mrs was saved sucessfully.");
    EXPECT_EQ(w->windowTitle(), "Shadow.mrs");
    // The file format in one record: text fields in quotes with inner quotes doubled, ticks as
    // bare numbers, line breaks as CR LF both inside a text and at the end. The box text Make, "x"
    // is thus written as "Make, ""x""", and the ticks 1,0,1,0,1 stand between the licence and the
    // odometer.
    EXPECT_EQ(readBytes(folder() / "Shadow.mrs"),
              "\"12 Main St, Suite \"\"B\"\"\r\nSpringfield\",\"Year, \"\"x\"\"\",\"Make, \"\"x\"\"\",\"Model, "
              "\"\"x\"\"\",\"Vin, \"\"x\"\"\",\"Licence, \"\"x\"\"\",1,0,1,0,1,\"Odometer, \"\"x\"\"\",\"Date, "
              "\"\"x\"\"\",\"Fax, \"\"x\"\"\",\"DealerPhone, \"\"x\"\"\",\"Dealership, \"\"x\"\"\",\"Oil "
              "\"\"20W50\"\"\r\nPlugs gapped, 0.038\r\n\"\r\n");

    // Creating another file empties the boxes, so the values checked after the opening must come
    // from the disk.
    createFile("Other");
    ASSERT_TRUE(text("txtYear").isEmpty());
    openFile(folder() / "Shadow.mrs");
    // An opened file is shown with leading blanks in the title, a created or saved one without.
    EXPECT_EQ(w->windowTitle(), "       Shadow.mrs");
    EXPECT_EQ(text("txtYear"), "Year, \"x\"");
    EXPECT_EQ(text("txtDealership"), "Dealership, \"x\"");
    EXPECT_EQ(text("txtDealerAddress"), "12 Main St, Suite \"B\"\nSpringfield");
    // The CR LF pairs in the file are single line breaks again in the box, including the one at
    // the very end.
    EXPECT_EQ(text("txtNotes"), "Oil \"20W50\"\nPlugs gapped, 0.038\n");
    for (const QString &name : textBoxNames)
        EXPECT_FALSE(text(name).isEmpty()) << name.toStdString();
    EXPECT_EQ((std::vector<bool>{ticked("chkOil"), ticked("chkFilter"), ticked("chkPlugs"), ticked("chkTransmission"),
                                 ticked("chkService")}),
              (std::vector<bool>{true, false, true, false, true}));
    EXPECT_EQ(fileMenus(), (std::vector<bool>{true, true, true, true}));
    ASSERT_FALSE(platform.dialogs.empty());
    EXPECT_FALSE(platform.dialogs.back().save);
    EXPECT_EQ(platform.dialogs.back().filter, "Service  Files (*.mrs)|*.mrs|");
    EXPECT_EQ(platform.dialogs.back().initDir, toQ(folder()));
}

TEST_F(frmServiceTest, OpeningAFileNeverSavedEmptiesEveryBox)
{
    // Created and then left behind, so it still has zero bytes when it is opened below. There is
    // no record to read, yet the text and ticks of Shadow must not stay under the name Blank.
    createFile("Blank");
    createFile("Shadow");
    fillEverything();
    openFile(folder() / "Blank.mrs");
    for (const QString &name : textBoxNames)
        EXPECT_TRUE(text(name).isEmpty()) << name.toStdString();
    for (const QString &name : checkBoxNames)
        EXPECT_FALSE(ticked(name)) << name.toStdString();
}

TEST_F(frmServiceTest, OpenReadsTheLastRecordLineAndLeavesBoxesWhoseTickDoesNotConvert)
{
    // Two full records of 17 fields that differ in the year, the ticks and the notes. The second
    // line holds two ticks that cannot be converted and one that is neither 0 nor 1.
    writeBytes(folder() / "Two.mrs",
               "\"a\",\"1999\",\"m\",\"o\",\"v\",\"l\",0,0,0,0,0,\"o\",\"d\",\"f\",\"p\",\"s\",\"first\"\r\n"
               "\"a\",\"2004\",\"m\",\"o\",\"v\",\"l\",yes,1,40000,2,1,\"o\",\"d\",\"f\",\"p\",\"s\",\"second\"\r\n");
    // Ticked beforehand so that "left alone" differs from "cleared". Had the zeros of the first
    // line been applied as well, both ticks would be gone.
    click(w, "chkOil");
    click(w, "chkPlugs");
    openFile(folder() / "Two.mrs");
    EXPECT_EQ(text("txtYear"), "2004");
    EXPECT_EQ(text("txtNotes"), "second");
    EXPECT_TRUE(ticked("chkOil"));    // "yes" is no number: the box keeps its tick
    EXPECT_TRUE(ticked("chkFilter")); // 1
    EXPECT_TRUE(ticked("chkPlugs"));  // 40000 is too large: the box keeps its tick
    EXPECT_EQ(control<QCheckBox>(w, "chkTransmission")->checkState(), Qt::PartiallyChecked); // 2 greys the box
    EXPECT_TRUE(ticked("chkService"));

    trigger(w, "mnuSaveRecord");
    // The two ticks that were kept are saved as 1 and the greyed box as 2, so the file now holds
    // numbers where "yes" and 40000 stood.
    EXPECT_NE(readBytes(folder() / "Two.mrs").find(",1,1,1,2,1,"), std::string::npos);
}

TEST_F(frmServiceTest, OpenTakesOnlyTheNameAndReadsFromTheServiceFolder)
{
    const auto elsewhere = home.path() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    // The same name in two folders with different content tells which of the two was read. The
    // records stop after two fields, address and year, and such a short line is still accepted.
    writeBytes(elsewhere / "Twin.mrs", "\"outside\",\"1950\"\r\n");
    writeBytes(folder() / "Twin.mrs", "\"inside\",\"2001\"\r\n");
    openFile(elsewhere / "Twin.mrs");
    EXPECT_EQ(text("txtDealerAddress"), "inside");
    EXPECT_EQ(text("txtYear"), "2001");
    EXPECT_TRUE(platform.messages.empty());

    // This name exists outside the service folder only, so the lookup by name finds nothing to
    // read.
    writeBytes(elsewhere / "Lone.mrs", "\"outside\",\"1950\"\r\n");
    type(w, "txtMake", "Kept");
    openFile(elsewhere / "Lone.mrs");
    EXPECT_EQ(platform.lastMessage().text, "No No");
    EXPECT_EQ(platform.lastMessage().style, MessageStyle::Ok);
    // The missing file becomes current all the same: the title and menus change, while the boxes
    // keep what the previous file and the typing left there.
    EXPECT_EQ(w->windowTitle(), "       Lone.mrs");
    EXPECT_EQ(text("txtMake"), "Kept");
    EXPECT_EQ(text("txtYear"), "2001");
    EXPECT_EQ(fileMenus(), (std::vector<bool>{true, true, true, true}));

    // Save creates Lone.mrs in the service folder from the boxes and does not touch the file that
    // was picked elsewhere.
    trigger(w, "mnuSaveRecord");
    EXPECT_EQ(platform.lastMessage().text, "Your file Lone.mrs was saved sucessfully.");
    EXPECT_NE(readBytes(folder() / "Lone.mrs").find("\"Kept\""), std::string::npos);
    EXPECT_EQ(readBytes(elsewhere / "Lone.mrs"), "\"outside\",\"1950\"\r\n");
}

TEST_F(frmServiceTest, MissingFileFromTheFirstOpenStillMakesItCurrent)
{
    // Opened without a current file before it, so the enabled menus and boxes checked below result
    // from this opening alone.
    openFile(home.path() / "Nowhere.mrs");
    EXPECT_EQ(platform.messageTexts(), QStringList({"No No"}));
    EXPECT_EQ(fileMenus(), (std::vector<bool>{true, true, true, true}));
    for (const QString &name : textBoxNames)
        EXPECT_TRUE(control(w, name)->isEnabled()) << name.toStdString();
}

TEST_F(frmServiceTest, CancelledOpenChangesNothing)
{
    writeBytes(folder() / "Shadow.mrs", "\"addr\",\"1999\"\r\n");
    // Cancelling is tried twice, first without a current file and then with one, because the two
    // start from different menus and titles.
    platform.answerCancel();
    trigger(w, "mnuOpenFile");
    EXPECT_EQ(fileMenus(), (std::vector<bool>{false, false, true, false}));
    EXPECT_FALSE(control(w, "txtYear")->isEnabled());

    openFile(folder() / "Shadow.mrs");
    // Typed but not saved, so a cancel that reloaded the file would lose it.
    type(w, "txtMake", "typed");
    platform.answerCancel();
    trigger(w, "mnuOpenFile");
    EXPECT_EQ(w->windowTitle(), "       Shadow.mrs");
    EXPECT_EQ(text("txtYear"), "1999");
    EXPECT_EQ(text("txtMake"), "typed");
    EXPECT_EQ(fileMenus(), (std::vector<bool>{true, true, true, true}));
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(frmServiceTest, AFileThatCannotBeReadIsNotTakenAsCurrent)
{
    // A regular file by its name that fails to read even for root.
    std::filesystem::create_symlink("/proc/self/mem", folder() / "Locked.mrs");
    // The odometer can be typed into without a current file, which makes it the box to watch here.
    type(w, "txtOdometer", "kept");
    openFile(folder() / "Locked.mrs");
    // A file that exists but fails to read is handled differently from a missing one: the message
    // gives the path, and neither the title nor the menus change.
    EXPECT_TRUE(
        platform.lastMessage().text.startsWith("The file could not be read:\n" + toQ(folder() / "Locked.mrs") + "\n"))
        << platform.lastMessage().text.toStdString();
    EXPECT_EQ(w->windowTitle(), QString(56, ' ') + "MAINTENANCE AND SERVICE MANAGER");
    EXPECT_EQ(fileMenus(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(text("txtOdometer"), "kept");
}

TEST_F(frmServiceTest, SaveThatFailsSaysWhyInsteadOfSuccess)
{
    createFile("Shadow");
    type(w, "txtMake", "Honda");
    // Swapping the file for a directory while it is current makes the write fail independently of
    // the user's rights.
    std::filesystem::remove(folder() / "Shadow.mrs");
    std::filesystem::create_directory(folder() / "Shadow.mrs");
    trigger(w, "mnuSaveRecord");
    const ShownMessage &m = platform.lastMessage();
    EXPECT_TRUE(m.text.startsWith("The file could not be saved:\n" + toQ(folder() / "Shadow.mrs") + "\n"))
        << m.text.toStdString();
    EXPECT_EQ(m.style, MessageStyle::Ok);
    EXPECT_EQ(m.title, "Moltrax Motorcycle Service Keeper");
    EXPECT_FALSE(platform.messageTexts().join("|").contains("sucessfully"));
    EXPECT_EQ(text("txtMake"), "Honda");
    // The file stays current and the typing stays in the box, so the user can try Save again.
    EXPECT_EQ(fileMenus(), (std::vector<bool>{true, true, true, true}));
}

TEST_F(frmServiceTest, DeleteAskedNoKeepsEverythingYesDeletesAndClears)
{
    createFile("Shadow");
    fillEverything();
    trigger(w, "mnuSaveRecord");
    // The No comes first because after a Yes there is no file left to ask about.
    platform.answerNo();
    trigger(w, "mnuDeleteRecord");
    const ShownMessage &question = platform.lastMessage();
    EXPECT_EQ(question.text, "Do you want to permaintly delete the current record?");
    EXPECT_EQ(question.style, MessageStyle::YesNoWarning);
    EXPECT_EQ(question.title, "Please Reply");
    EXPECT_TRUE(std::filesystem::exists(folder() / "Shadow.mrs"));
    EXPECT_EQ(w->windowTitle(), "Shadow.mrs");
    EXPECT_FALSE(text("txtYear").isEmpty());
    EXPECT_EQ(fileMenus(), (std::vector<bool>{true, true, true, true}));

    platform.answerYes();
    trigger(w, "mnuDeleteRecord");
    EXPECT_FALSE(std::filesystem::exists(folder() / "Shadow.mrs"));
    // The title becomes empty; the opening caption does not return.
    EXPECT_TRUE(w->windowTitle().isEmpty());
    for (const QString &name : textBoxNames) {
        EXPECT_TRUE(text(name).isEmpty()) << name.toStdString();
        EXPECT_TRUE(control(w, name)->isEnabled()) << name.toStdString();
    }
    // A delete empties the text boxes but leaves them enabled, and it leaves the ticks set, unlike
    // New Service File, which clears both.
    EXPECT_TRUE(ticked("chkOil"));
    EXPECT_TRUE(ticked("chkService"));
    EXPECT_EQ(fileMenus(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(platform.messages.size(), 4u); // new, saved, and the two questions: nothing after the delete

    // Save with no current file does nothing even when called.
    QMetaObject::invokeMethod(w, "mnuSaveRecord_Click");
    EXPECT_EQ(platform.messages.size(), 4u);
}

TEST_F(frmServiceTest, DeletingAFileThatIsGoneStillClearsTheWindow)
{
    // Opening a missing file makes it current, which is what enables Delete although there is
    // nothing on the disk.
    openFile(home.path() / "Ghost.mrs");
    platform.answerYes();
    trigger(w, "mnuDeleteRecord");
    EXPECT_TRUE(w->windowTitle().isEmpty());
    EXPECT_EQ(fileMenus(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(frmServiceTest, PrintsGreyAndTurnsBlackAgain)
{
    createFile("Shadow");
    type(w, "txtMake", "Honda");
    trigger(w, "mnuPrintRecord");
    ASSERT_EQ(platform.printed.size(), 1u);
    EXPECT_EQ(platform.printed[0].document, "Service record Shadow.mrs");
    // The form below the menu bar, from its top edge: the menu with the command just chosen is not on the page.
    EXPECT_EQ(platform.printed[0].form, "client");
    QWidget *client = control(w, "client");
    // The image is in device pixels and the widget size in logical ones, so at a ratio of 2 the
    // page is twice as wide and high as the widget.
    EXPECT_EQ(platform.printed[0].image.size(), client->size() * client->devicePixelRatio());
    const QPoint background(client->width() / 2, client->height() - 3);
    // The page is captured while the background is grey; grabbing the widget afterwards must show
    // black again.
    EXPECT_EQ(platform.printed[0].image.pixelColor(background), QColor(128, 128, 128));
    // One pixel below the top edge, where part of the menu bar or an open menu would show if it
    // were on the page.
    EXPECT_EQ(platform.printed[0].image.pixelColor(QPoint(10, 1)), QColor(128, 128, 128));
    EXPECT_EQ(client->grab().toImage().pixelColor(background), QColor(0, 0, 0));
    EXPECT_EQ(platform.messages.size(), 1u); // only the new file's message

    // A failing printer must not leave the form grey, and it adds no message.
    platform.setPrinterWorks(false);
    trigger(w, "mnuPrintRecord");
    EXPECT_EQ(client->grab().toImage().pixelColor(background), QColor(0, 0, 0));
    EXPECT_EQ(platform.messages.size(), 1u);
}

TEST_F(frmServiceTest, ExitAsksAndClosesWithoutSaving)
{
    createFile("Shadow");
    type(w, "txtMake", "Honda");
    platform.answerNo();
    trigger(w, "mnuExit");
    EXPECT_EQ(platform.lastMessage().text, "Have you saved \nyour file?");
    EXPECT_EQ(platform.lastMessage().style, MessageStyle::YesNoQuestion);
    EXPECT_EQ(platform.lastMessage().title, "Biker Question");
    EXPECT_TRUE(registry.isLoaded(WindowId::frmService));
    EXPECT_EQ(text("txtMake"), "Honda");

    platform.answerYes();
    trigger(w, "mnuExit");
    settle();
    EXPECT_FALSE(registry.isLoaded(WindowId::frmService));
    // Still zero bytes: answering Yes closes the window without writing "Honda".
    EXPECT_EQ(readBytes(folder() / "Shadow.mrs"), "");

    // The old pointer is no longer valid. The new window must start without a file, text or title
    // from the one before.
    w = open(WindowId::frmService);
    EXPECT_EQ(w->windowTitle(), QString(56, ' ') + "MAINTENANCE AND SERVICE MANAGER");
    EXPECT_TRUE(text("txtMake").isEmpty());
    EXPECT_EQ(fileMenus(), (std::vector<bool>{false, false, true, false}));
}

TEST_F(frmServiceTest, CloseBoxUnloadsAndForgetsTheCurrentFile)
{
    createFile("Shadow");
    w->close();
    settle();
    EXPECT_FALSE(registry.isLoaded(WindowId::frmService));
    w = open(WindowId::frmService);
    EXPECT_FALSE(enabled("mnuSaveRecord"));
    // Without a current file there is nothing to save, even by calling the handler.
    QMetaObject::invokeMethod(w, "mnuSaveRecord_Click");
    // The single message is the one from creating the file, so closing by the close box asks
    // nothing, unlike the Exit menu, and the handler adds nothing either.
    EXPECT_EQ(platform.messages.size(), 1u);
}

TEST_F(frmServiceTest, HelpAndPictureExplainTheWindow)
{
    trigger(w, "mnuHelp");
    // The event is sent directly to the picture, so it arrives although the picture lies beyond
    // the window's right edge.
    QTest::mouseClick(control(w, frmServiceControls::helpPicture), Qt::LeftButton);
    EXPECT_EQ(platform.messageTexts(),
              QStringList({"Start by clicking ''New Service File'' on the menu to create your new file. Now begin "
                           "filling in the fields, remember you can copy the information from the shop or dealers "
                           "invoice right into the text fields. Keeping a digital record that's printable can save "
                           "you time locating critical data.",
                           "Using your invoice from the shop or dealer you can transcribe it directly into this form "
                           "then save it and refer to it later."}));
    for (const ShownMessage &m : platform.messages) {
        EXPECT_EQ(m.style, MessageStyle::Ok);
        EXPECT_EQ(m.title, "Moltrax Motorcycle Service Keeper");
    }
}

TEST_F(frmServiceTest, OpensFromTheMainWindowAndOpensTheScheduleModeless)
{
    // The fixture has already opened the window. It is unloaded first so that finding it again
    // proves the button on the main window opened it.
    registry.unload(WindowId::frmService);
    settle();
    registry.show(WindowId::frmMain2);
    QWidget *main = registry.find(WindowId::frmMain2);
    click(main, frmMain2Controls::serviceButton);
    w = registry.find(WindowId::frmService);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    trigger(w, "mnuServiceSchedule");
    Form *schedule = registry.find(WindowId::frmServiceCalculator);
    ASSERT_NE(schedule, nullptr);
    EXPECT_TRUE(schedule->isVisible());
    // Non-modal, so the service manager stays usable while the schedule is open.
    EXPECT_EQ(schedule->windowModality(), Qt::NonModal);
}

} // namespace
