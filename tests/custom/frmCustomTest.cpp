/*
 * Tests the customization window together with the main window, comparing what the boxes show,
 * which messages the platform recorded and the exact bytes of the project file. customizeFxr is
 * the usual start: it saves a project with a picture, opens the window on it and then moves the
 * clock, so a line saved here carries a different time from the one the main window wrote. Several
 * tests turn on activation, because the window reads the project file again when the user returns
 * from another window of the program, but not when returning from another program or from its own
 * message box. The parameterized tests at the end cover files that cannot be written or read.
 */
#include "custom/CustomFixture.h"
#include "support/ControlNames.h"
#include "ui/custom/CustomBindings.h"
#include "ui/forms/Controls.h"
#include "ui/forms/Twips.h"
#include "ui/forms/WindowRegistry.h"

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <csignal>
#include <map>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace moltrax;
using namespace moltrax::testing;

namespace {

const QString saved = "Your changes were made successfully.";
const QString viewQuestion = "Would you like to save your customize changes \r\nfor this project?";
const QString exitQuestion = "Have you saved all your changes \r\nto this motorcycle project?";
// Has to agree with the time customizeFxr sets, 10:00:00 on 1 September 2012, since the saved
// lines are compared byte for byte.
const std::string savedStamp = "#2012-09-01 10:00:00#";

// The short-form line of the 1999 Harley FXR as the main window writes it.
std::string fxrShortLine(const std::string &field6)
{
    // Field 6 goes in as given, so the caller does the quoting. An empty string leaves two commas
    // in a row, which is how a project without a picture is stored. The fifth field is "N/A"
    // because saveFxr leaves the sold box empty, and the time is the one the fixture's SetUp sets.
    return "\"1999\",\"Harley\",\"FXR\",\"2001\",\"N/A\"," + field6 + ",#2012-08-11 14:03:27#\r\n";
}

// The long-form line with the given details (box name to its field as written); every other detail is empty.
std::string fxrLongLine(const std::string &field6, const std::map<std::string, std::string> &details,
                        const std::string &base = "\"1999\",\"Harley\",\"FXR\",\"2001\",\"N/A\"")
{
    // The base supplies the first five fields, and field 6 and the time of the save follow. Tests
    // on another project pass their own base.
    std::string line = base + "," + field6 + "," + savedStamp;
    // The details follow the order of the program's own binding table. A key in the map has to be
    // a box name from that table, as any other key would not reach the line.
    for (const CustomBinding &binding : customBindings) {
        const auto detail = details.find(binding.box);
        // A detail without a value is written as a quoted empty field, unlike field 6, which is
        // left bare.
        line += "," + (detail == details.end() ? std::string("\"\"") : detail->second);
    }
    return line + "\r\n";
}

class frmCustomTest : public ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        if (HasFatalFailure())
            return;
        red = picture("red.png", QColor(200, 30, 30));
        file = bikes / "fxr.mtx";
    }

    // The FXR saved with its red picture and shown in the customization window.
    void customizeFxr()
    {
        // The main window writes the short form here. The check that follows makes sure each test
        // starts from that exact line.
        saveFxr(file, red);
        ASSERT_EQ(readBytes(file), fxrShortLine(quotedField(red)));
        custom = customize();
        ASSERT_NE(custom, nullptr);
        // Drops what was shown while saving and opening, so that tests can count messages from
        // zero.
        platform.messages.clear();
        // Moved only after the main window has saved, so the short line keeps the August time and
        // later saves get savedStamp.
        platform.setNow(QDateTime(QDate(2012, 9, 1), QTime(10, 0, 0)));
    }

    // The control is looked up on each call, so this keeps working after a test stores a newly
    // opened window in custom. It serves single-line and multi-line boxes alike.
    QString text(const QString &box) const { return boxText(control(custom, box)); }
    bool enabled(const QString &name) const { return control(custom, name)->isEnabled(); }

    // Gives the five base fields in table order: year, make, model, date purchased and date sold.
    QStringList startTexts() const
    {
        QStringList texts;
        for (const StartBinding &binding : startBindings)
            texts << text(binding.box);
        return texts;
    }

    fs::path red;
    fs::path file;
    // Null until the window is opened. A test that closes the window has to fetch it again, while
    // hiding it leaves the pointer usable.
    QWidget *custom = nullptr;
};

TEST_F(frmCustomTest, BeforeAnyProjectIsReadItShowsItsInitialTextsWithSavingDisabled)
{
    // No project is current: the activation stops at once.
    custom = open(WindowId::frmCustom);
    ASSERT_TRUE(becameActive(custom));

    EXPECT_EQ(custom->windowTitle(), QString(43, ' ') + "Record Customized Motorcycle Work");
    EXPECT_EQ(custom->size(), QSize(twips(18840), twips(9540)));
    EXPECT_FALSE(custom->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(custom->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(startTexts(), QStringList({"Year", "Make", "Model", "Date Purchased", "Date Sold"}));
    // The base fields belong to the main window: here they are read-only, and disabled as well
    // until a project has been read.
    for (const StartBinding &binding : startBindings) {
        EXPECT_FALSE(enabled(binding.box)) << binding.box;
        EXPECT_TRUE(control<QLineEdit>(custom, binding.box)->isReadOnly()) << binding.box;
    }
    struct Box {
        const char *name, *caption, *initialText;
    };
    // A sample in which caption and initial text vary independently: txtWheelMake is captioned
    // "Make:" but starts with "Wheel Make", and txtBrakes starts empty.
    for (const Box &box :
         {Box{"txtYeard", "Year:", "Year"}, Box{"txtCarbs", "Carb(s):", "Carb(s)"},
          Box{"txtHandlebars", "Handelbars:", "Handelbars"}, Box{"txtWheelMake", "Make:", "Wheel Make"},
          Box{"txtForksType", "Type:", "Type"}, Box{"txtBrakes", "Brakes:", ""}}) {
        EXPECT_EQ(text(box.name), box.initialText) << box.name;
        EXPECT_TRUE(enabled(box.name)) << box.name;
        // Adding 3 skips the "txt" prefix, so txtCarbs leads to the label lblCarbs.
        EXPECT_EQ(control<QLabel>(custom, QString("lbl") + (box.name + 3))->text(), box.caption) << box.name;
    }
    for (const char *name : {"txtSpecialPaint", "txtModifications", "txtForksBuilder", "txtBrakes"})
        EXPECT_EQ(control<QPlainTextEdit>(custom, name)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn) << name;
    for (auto [panel, heading] : {std::pair{"picEngine", " New Engine Details"}, std::pair{"picFrame", "Frame"},
                                  std::pair{"picPainting", "Painting"}, std::pair{"picForks", "FORKS/FRONT END"},
                                  std::pair{"picAccessories", "Accessories"}, std::pair{"picWheels", "Wheels"}}) {
        auto *label = control<QLabel>(custom, QString(panel) + "Heading");
        EXPECT_EQ(label->text(), heading);
        EXPECT_TRUE(label->font().underline()) << panel;
    }

    struct Button {
        const char *name, *caption, *tooltip;
        bool enabled;
    };
    // Without a project only the start and save buttons are disabled. The before-and-after button
    // stays enabled, which leaves a second way to save.
    for (const Button &button : {Button{"cmdStartUp", "", "Input your customizations.", false},
                                 Button{"cmdSaveChanges", "&Save Changes", "Save Custom Changes", false},
                                 Button{"cmdBeforAfter", "View Before and After Pics", "", true},
                                 Button{frmCustomControls::exitButton, "Exit Customizing", "", true}}) {
        auto *widget = control<QPushButton>(custom, button.name);
        EXPECT_EQ(widget->text(), button.caption) << button.name;
        EXPECT_EQ(widget->toolTip(), button.tooltip) << button.name;
        EXPECT_EQ(widget->isEnabled(), button.enabled) << button.name;
    }
    EXPECT_EQ(control(custom, frmCustomControls::exitArea)->toolTip(), "Exit");
    EXPECT_EQ(control(custom, frmCustomControls::minimizeArea)->toolTip(), "Minimize");
    EXPECT_TRUE(control<QLabel>(custom, "picMotorcycle")->pixmap().isNull());
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(frmCustomTest, KeepsEveryDetailInTheProjectFileExactlyAsTyped)
{
    // An ASSERT inside a helper leaves only that helper. The wrapper ends the test as well, before
    // it could go on with a null window.
    ASSERT_NO_FATAL_FAILURE(customizeFxr());
    // A project saved by the main window holds the base fields only.
    EXPECT_EQ(startTexts(), QStringList({"1999", "Harley", "FXR", "2001", "N/A"}));
    // The short form has no detail fields, so reading it empties the boxes instead of leaving
    // their initial texts.
    for (const CustomBinding &binding : customBindings)
        EXPECT_EQ(text(binding.box), "") << binding.box;
    EXPECT_EQ(pictureColour(control<QLabel>(custom, "picMotorcycle")), QColor(200, 30, 30));
    for (const char *name : {"cmdStartUp", "cmdSaveChanges", "txtTheYear", "txtDateSold"})
        EXPECT_TRUE(enabled(name)) << name;

    struct Detail {
        const char *box;
        QString typed;
        std::string stored;
    };
    // Each row pairs typed text with its field in the file. Quotes inside are doubled, so Dyna "S"
    // becomes Dyna ""S"", and line breaks turn from \n into \r\n. Commas, leading and trailing
    // blanks and a final line break are kept, even when the text is nothing but blanks.
    const Detail details[] = {
        {"txtYeard", " 1999 ", R"(" 1999 ")"},
        {"txtIgnition", R"(Dyna "S", single fire)", R"("Dyna ""S"", single fire")"},
        {"txtGrips", ",", R"(",")"},
        {"txtWheelMake", "  ", R"("  ")"},
        {"txtSpecialPaint", "Candy red,\nthree coats\n", "\"Candy red,\r\nthree coats\r\n\""},
        {"txtForksBuilder", "  Joe's\n\n  Cycles  ", "\"  Joe's\r\n\r\n  Cycles  \""},
        {"txtBrakes", "\"Brembo\"\nfront, rear", "\"\"\"Brembo\"\"\r\nfront, rear\""},
    };
    std::map<std::string, std::string> stored;
    for (const Detail &detail : details) {
        type(custom, detail.box, detail.typed);
        stored[detail.box] = detail.stored;
    }
    click(custom, "cmdSaveChanges");
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.lastMessage().text, saved);
    EXPECT_EQ(platform.lastMessage().style, MessageStyle::Ok);
    EXPECT_EQ(platform.lastMessage().title, programTitle);
    // Field 6 as the main window wrote it, field 7 the moment of the save.
    EXPECT_EQ(readBytes(file), fxrLongLine(quotedField(red), stored));

    // The main window reads the first seven fields of the long form.
    switchTo(main);
    openProject(file);
    EXPECT_EQ(control<QLabel>(main, "lblYear")->text(), "1999");
    EXPECT_EQ(control<QLabel>(main, "lblSold")->text(), "N/A");
    // The count is still one, from the save above, so opening the long form in the main window
    // raised no message.
    EXPECT_EQ(platform.messages.size(), 1u) << platform.lastMessage().text.toStdString();

    // Spoils the boxes while the main window is active, so that the texts checked below can only
    // have come from the file.
    for (const Detail &detail : details)
        type(custom, detail.box, "typed but not saved");
    // The reload turns \r\n back into \n and undoubles the quotes, giving exactly what was typed.
    switchTo(custom);
    for (const Detail &detail : details)
        EXPECT_EQ(text(detail.box), detail.typed) << detail.box;
    EXPECT_EQ(text("txtCam"), "");
}

TEST_F(frmCustomTest, AProjectWithoutPictureKeepsField6WithoutValue)
{
    saveFxr(file);
    ASSERT_EQ(readBytes(file), fxrShortLine(""));
    custom = customize();
    // customizeFxr would save with a picture, so this test does its own set-up and has to move the
    // clock to savedStamp itself.
    platform.setNow(QDateTime(QDate(2012, 9, 1), QTime(10, 0, 0)));
    click(custom, "cmdSaveChanges");
    EXPECT_EQ(readBytes(file), fxrLongLine("", {}));
}

TEST_F(frmCustomTest, ComingBackFromAnotherWindowOfTheProgramReplacesUnsavedTyping)
{
    ASSERT_NO_FATAL_FAILURE(customizeFxr());
    type(custom, "txtCam", "typed but not saved");
    switchTo(main);
    switchTo(custom);
    // The typed text never reached the file, whose short line has no details, so the reload leaves
    // the box empty.
    EXPECT_EQ(text("txtCam"), "");
}

TEST_F(frmCustomTest, ComingBackFromAnotherProgramReloadsNothing)
{
    ASSERT_NO_FATAL_FAILURE(customizeFxr());
    type(custom, "txtCam", "typed but not saved");
    // With no window given, none of the program's windows is active, which is how leaving for
    // another program looks to Qt.
    switchTo(nullptr);
    switchTo(custom);
    EXPECT_EQ(text("txtCam"), "typed but not saved");
}

TEST_F(frmCustomTest, ClosingOneOfItsOwnMessageBoxesReloadsNothing)
{
    ASSERT_NO_FATAL_FAILURE(customizeFxr());
    type(custom, "txtCam", "typed but not saved");
    // The box has the customization window as its parent, which marks it as one of that window's
    // own. It is local to the test body and so is destroyed before the fixture is torn down.
    QMessageBox box(QMessageBox::NoIcon, programTitle, "Document and save your motorcycle customizations",
                    QMessageBox::Ok, custom);
    // Using show() returns at once, whereas exec() would block the test until someone closed the
    // box.
    box.show();
    ASSERT_TRUE(becameActive(&box));
    box.accept();
    switchTo(custom);
    EXPECT_EQ(text("txtCam"), "typed but not saved");
}

TEST_F(frmCustomTest, ShowsAndSavesTheProjectTheMainWindowOpenedMeanwhile)
{
    ASSERT_NO_FATAL_FAILURE(customizeFxr());
    const fs::path other = bikes / "shadow.mtx";
    writeBytes(other, "\"2004\",\"Honda\",\"Shadow\",\"N/A\",\"N/A\",,#2012-08-11#\r\n");
    switchTo(main);
    openProject(other);
    switchTo(custom);
    EXPECT_EQ(startTexts(), QStringList({"2004", "Honda", "Shadow", "N/A", "N/A"}));
    EXPECT_TRUE(control<QLabel>(custom, "picMotorcycle")->pixmap().isNull()) << "the Shadow has no picture";

    type(custom, "txtPipes", "Vance & Hines");
    click(custom, "cmdSaveChanges");
    EXPECT_EQ(platform.lastMessage().text, saved);
    // The save follows the project now current: the Shadow's base fields, no picture, and the one
    // detail typed.
    EXPECT_EQ(readBytes(other),
              fxrLongLine("", {{"txtPipes", "\"Vance & Hines\""}}, R"("2004","Honda","Shadow","N/A","N/A")"));
    // The first project keeps its short line, so nothing typed for the other one was written to
    // it.
    EXPECT_EQ(readBytes(file), fxrShortLine(quotedField(red)));
}

TEST_F(frmCustomTest, ADeletedProjectFileChangesNothingAndASaveWritesItAgain)
{
    ASSERT_NO_FATAL_FAILURE(customizeFxr());
    type(custom, "txtCam", "Andrews 21");
    switchTo(main);
    openProject(file);
    platform.answerYes();
    click(main, "cmdDelete");
    ASSERT_EQ(platform.lastMessage().text, "File Deleted Successfully");
    ASSERT_FALSE(fs::exists(file));

    switchTo(custom);
    // A file that is gone leaves the boxes, the base fields and the picture as they were. One that
    // exists but cannot be read is tested separately below.
    EXPECT_EQ(text("txtCam"), "Andrews 21");
    EXPECT_EQ(startTexts(), QStringList({"1999", "Harley", "FXR", "2001", "N/A"}));
    EXPECT_EQ(pictureColour(control<QLabel>(custom, "picMotorcycle")), QColor(200, 30, 30));
    click(custom, "cmdSaveChanges");
    EXPECT_EQ(platform.lastMessage().text, saved);
    // The save creates the file again at the same path in the long form, including the picture
    // path the window had kept.
    EXPECT_EQ(readBytes(file), fxrLongLine(quotedField(red), {{"txtCam", "\"Andrews 21\""}}));
}

TEST_F(frmCustomTest, ExitCustomizingAnsweredNoKeepsTheWindowWithTheFocusInTheEngineYear)
{
    ASSERT_NO_FATAL_FAILURE(customizeFxr());
    // Puts the focus elsewhere first, so finding it in the engine year afterwards shows that the
    // answer moved it.
    control(custom, "txtBrakes")->setFocus();
    platform.answerNo();
    click(custom, frmCustomControls::exitButton);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.lastMessage().text, exitQuestion);
    EXPECT_EQ(platform.lastMessage().style, MessageStyle::YesNoCritical);
    EXPECT_EQ(platform.lastMessage().title, "Warning");
    EXPECT_TRUE(custom->isVisible());
    EXPECT_EQ(custom->focusWidget(), control(custom, "txtYeard"));
}

TEST_F(frmCustomTest, ExitCustomizingAnsweredYesHidesTheWindowWithoutSaving)
{
    ASSERT_NO_FATAL_FAILURE(customizeFxr());
    type(custom, "txtCam", "typed but not saved");
    platform.answerYes();
    click(custom, frmCustomControls::exitButton);
    EXPECT_FALSE(custom->isVisible());
    // Answering Yes hides the window but keeps it loaded, unlike the close box, which unloads it.
    EXPECT_TRUE(registry.isLoaded(WindowId::frmCustom));
    EXPECT_EQ(platform.messageTexts(), QStringList({exitQuestion}));
    EXPECT_EQ(readBytes(file), fxrShortLine(quotedField(red)));

    // Shown again, it reloads.
    switchTo(main);
    // Getting the same pointer back shows that the hidden window was reused and not created anew.
    EXPECT_EQ(customize(), custom);
    EXPECT_EQ(text("txtCam"), "");
}

TEST_F(frmCustomTest, TheExitAreaShowsTheMainWindowAndHidesThisOneWithoutAQuestion)
{
    ASSERT_NO_FATAL_FAILURE(customizeFxr());
    type(custom, "txtCam", "typed but not saved");
    // Hidden beforehand, so that its being visible afterwards is the work of the click.
    main->hide();
    QTest::mouseClick(control(custom, frmCustomControls::exitArea), Qt::LeftButton);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(custom->isVisible());
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(readBytes(file), fxrShortLine(quotedField(red)));
}

TEST_F(frmCustomTest, TheMinimizeAreaMinimizesTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(customizeFxr());
    QTest::mouseClick(control(custom, frmCustomControls::minimizeArea), Qt::LeftButton);
    EXPECT_TRUE(custom->isMinimized());
    EXPECT_TRUE(registry.isLoaded(WindowId::frmCustom));
}

TEST_F(frmCustomTest, TheStartButtonAsksForTheCustomizations)
{
    ASSERT_NO_FATAL_FAILURE(customizeFxr());
    click(custom, "cmdStartUp");
    EXPECT_EQ(platform.messageTexts(), QStringList({"Document and save your motorcycle customizations"}));
    EXPECT_EQ(platform.lastMessage().title, programTitle);
}

TEST_F(frmCustomTest, ClosedByItsCloseBoxItStartsAgainFromItsInitialTextsThenReloads)
{
    ASSERT_NO_FATAL_FAILURE(customizeFxr());
    type(custom, "txtCam", "typed but not saved");
    custom->close();
    settle();
    // The window object is no longer registered, so custom is stale until it is fetched again
    // below.
    ASSERT_FALSE(registry.isLoaded(WindowId::frmCustom));

    switchTo(main);
    // customize() would wait for the activation, which already reloads. Clicking directly gives
    // the test a look at the new window in between.
    click(main, frmMain2Controls::customizeButton);
    custom = registry.find(WindowId::frmCustom);
    ASSERT_NE(custom, nullptr);
    // Before the activation has run, the boxes hold their initial texts and saving is disabled.
    // After it they hold the file's values: an empty detail, the year 1999, and saving enabled.
    EXPECT_EQ(text("txtCam"), "Cam");
    EXPECT_EQ(text("txtTheYear"), "Year");
    EXPECT_FALSE(enabled("cmdSaveChanges"));
    ASSERT_TRUE(becameActive(custom));
    EXPECT_EQ(text("txtCam"), "");
    EXPECT_EQ(text("txtTheYear"), "1999");
    EXPECT_TRUE(enabled("cmdSaveChanges"));
}

TEST_F(frmCustomTest, ThePicturePathOutlivesTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(customizeFxr());
    custom->close();
    settle();
    // Removed while the window is closed, so the new window has no file from which to learn the
    // picture path.
    fs::remove(file);

    // Nothing to read: the initial texts stay, and the save while Save Changes is disabled still keeps field 6.
    switchTo(main);
    custom = customize();
    // Confirms that no project was read. The save below therefore has to go through the question
    // of the before-and-after button.
    ASSERT_FALSE(enabled("cmdSaveChanges"));
    platform.answerYes();
    click(custom, "cmdBeforAfter");
    std::map<std::string, std::string> initial;
    // The boxes still hold their initial texts, so those are what the save stores as details. The
    // conversion marks the value as plain text, where other calls pass a path.
    for (const CustomBinding &binding : customBindings)
        initial[binding.box] = quotedField(std::string_view(binding.initialText));
    // The base fields are likewise the initial texts of the start boxes, while field 6 still names
    // the picture of the window closed earlier.
    EXPECT_EQ(readBytes(file),
              fxrLongLine(quotedField(red), initial, R"("Year","Make","Model","Date Purchased","Date Sold")"));
}

TEST_F(frmCustomTest, ViewBeforeAndAfterAnsweredYesSavesThenShowsTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(customizeFxr());
    type(custom, "txtCam", "Andrews 21");
    platform.answerYes();
    click(custom, "cmdBeforAfter");
    // The order matters: the question comes first and the confirmation follows the save, which is
    // why the first message is the one checked for its style and title.
    EXPECT_EQ(platform.messageTexts(), QStringList({viewQuestion, saved}));
    EXPECT_EQ(platform.messages.front().style, MessageStyle::YesNoCritical);
    EXPECT_EQ(platform.messages.front().title, "Warning");
    EXPECT_EQ(readBytes(file), fxrLongLine(quotedField(red), {{"txtCam", "\"Andrews 21\""}}));
    QWidget *beforeAfter = registry.find(WindowId::frmBeforeAfter);
    ASSERT_NE(beforeAfter, nullptr);
    EXPECT_TRUE(beforeAfter->isVisible());
}

TEST_F(frmCustomTest, ViewBeforeAndAfterAnsweredNoSavesNothingAndComingBackReloads)
{
    ASSERT_NO_FATAL_FAILURE(customizeFxr());
    type(custom, "txtCam", "typed but not saved");
    platform.answerNo();
    click(custom, "cmdBeforAfter");
    EXPECT_EQ(platform.messageTexts(), QStringList({viewQuestion}));
    EXPECT_EQ(readBytes(file), fxrShortLine(quotedField(red)));
    QWidget *beforeAfter = registry.find(WindowId::frmBeforeAfter);
    ASSERT_NE(beforeAfter, nullptr);
    // The other window has to be active before the switch back, or the return would not count as
    // coming from a window of the program.
    ASSERT_TRUE(becameActive(beforeAfter));
    switchTo(custom);
    EXPECT_EQ(text("txtCam"), "");
}

// A save that cannot be written says so, names the file and the reason, and leaves the old file whole.
struct WriteFailure {
    // Serves as the test's name suffix and also selects how the failure is brought about.
    const char *name;
    // The system's own error text without a full stop, which the test adds when it builds the
    // expected message.
    QString reason;
};

void PrintTo(const WriteFailure &failure, std::ostream *out)
{
    *out << failure.name;
}

class frmCustomFailedSaves : public frmCustomTest, public ::testing::WithParamInterface<WriteFailure> {};

TEST_P(frmCustomFailedSaves, AreNamedAndLeaveTheOldFileWhole)
{
    ASSERT_NO_FATAL_FAILURE(customizeFxr());
    const std::string before = readBytes(file);
    type(custom, "txtCam", "Andrews 21");
    const std::string failure = GetParam().name;
    if (failure == "missing_folder") {
        // The project's path now runs through a folder that no longer exists, so the save cannot
        // create its file there.
        fs::rename(bikes, home.path() / "moved");
    } else {
        // Even root cannot write past the process's file size limit.
        const rlimit small{64, RLIM_INFINITY};
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        // Exceeding the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored, the write fails with an error the program can report.
        std::signal(SIGXFSZ, SIG_IGN);
    }
    click(custom, "cmdSaveChanges");
    // The limit applies to the whole process, so it is lifted before any check could write output
    // or leave the test. In the missing-folder case this changes nothing that matters.
    const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
    std::signal(SIGXFSZ, SIG_DFL);

    EXPECT_EQ(platform.messageTexts(),
              QStringList({"The file could not be saved:\n" + toQ(file) + "\n" + GetParam().reason + "."}));
    EXPECT_EQ(platform.lastMessage().title, programTitle);
    // In the other case the project file moved away with its folder, so there is nothing at the
    // old path to compare.
    if (failure != "missing_folder") {
        EXPECT_EQ(readBytes(file), before);
        // Listing the folder shows that a failed save left no partial or temporary file beside the
        // project.
        std::vector<fs::path> left;
        for (const fs::directory_entry &entry : fs::directory_iterator(bikes))
            left.push_back(entry.path().filename());
        EXPECT_EQ(left, std::vector<fs::path>{"fxr.mtx"}) << "nothing left behind by the save";
    }
}

// The name "missing_folder" is compared in the test body, and any other name takes the size-limit
// branch. Renaming a case means changing both places.
INSTANTIATE_TEST_SUITE_P(frmCustom, frmCustomFailedSaves,
                         ::testing::Values(WriteFailure{"file_too_large", "File too large"},
                                           WriteFailure{"missing_folder", "No such file or directory"}),
                         [](const ::testing::TestParamInfo<WriteFailure> &info) { return info.param.name; });

// A project file that is there but cannot be read keeps the window as it was, and no save puts what the window
// shows in place of the details that could not be read.
struct ReadFailure {
    const char *name;
    std::string bytes; // what the file holds; empty: its permissions are taken away instead
    QString reason;
};

void PrintTo(const ReadFailure &failure, std::ostream *out)
{
    *out << failure.name;
}

class frmCustomFailedReads : public frmCustomTest, public ::testing::WithParamInterface<ReadFailure> {};

TEST_P(frmCustomFailedReads, KeepWhatTheWindowShowsAndRefuseToSaveOverTheFile)
{
    // Empty bytes mark the case in which the file is sound but its permissions are removed.
    const bool unreadable = GetParam().bytes.empty();
    // Permission bits do not stop root from reading, so the failure could not be produced.
    if (unreadable && ::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    ASSERT_NO_FATAL_FAILURE(customizeFxr());
    type(custom, "txtCam", "Andrews 21");
    // Saved before the other project is opened, so the text expected in the window below is not
    // unsaved typing.
    click(custom, "cmdSaveChanges");
    const fs::path damaged = bikes / "damaged.mtx";
    if (unreadable) {
        // A valid record, so the missing permissions are the only reason the read can fail.
        writeBytes(damaged, fxrShortLine(""));
        fs::permissions(damaged, fs::perms::none);
    } else {
        writeBytes(damaged, GetParam().bytes);
    }
    switchTo(main);
    openProject(damaged);
    // Drops the confirmation of the first save and whatever the main window said on opening the
    // damaged file.
    platform.messages.clear();

    switchTo(custom);
    const QString readError = "The file could not be read:\n" + toQ(damaged) + "\n" + GetParam().reason + ".";
    EXPECT_EQ(platform.messageTexts(), QStringList({readError}));
    // The window still shows the FXR although the damaged file is now the current project, which
    // is why a save has to be refused.
    EXPECT_EQ(text("txtCam"), "Andrews 21");
    EXPECT_EQ(text("txtTheYear"), "1999");

    const QString refused = "The file could not be saved:\n" + toQ(damaged) +
                            "\nIts stored details could not be read, so they were left as they are.";
    click(custom, "cmdSaveChanges");
    platform.answerYes();
    click(custom, "cmdBeforAfter");
    // Four messages in order: the failed read on activation, the refusal from the save button, the
    // question of the before-and-after button, and the refusal that follows its Yes.
    EXPECT_EQ(platform.messageTexts(), QStringList({readError, refused, viewQuestion, refused}));
    // Access is restored so that the test itself can read the file and later overwrite it.
    if (unreadable)
        fs::permissions(damaged, fs::perms::owner_all);
    EXPECT_EQ(readBytes(damaged), unreadable ? fxrShortLine("") : GetParam().bytes);

    // Once the file reads again, the window shows it and saves it.
    writeBytes(damaged, fxrShortLine(""));
    switchTo(main);
    switchTo(custom);
    // The repaired file is in the short form, so the FXR's detail disappears from the box.
    EXPECT_EQ(text("txtCam"), "");
    platform.messages.clear();
    click(custom, "cmdSaveChanges");
    EXPECT_EQ(platform.messageTexts(), QStringList({saved}));
    // The refusal does not outlast the failure: after a successful read the same path is saved in
    // the long form.
    EXPECT_EQ(readBytes(damaged), fxrLongLine("", {}));
}

// The binary text contains zero bytes, so its length of 20 is given explicitly. Without it the
// string would end at the first zero.
INSTANTIATE_TEST_SUITE_P(frmCustom, frmCustomFailedReads,
                         ::testing::Values(ReadFailure{"binary",
                                                       std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0@", 20),
                                                       "It holds no motorcycle project record"},
                                           ReadFailure{"unreadable", "", "Permission denied"}),
                         [](const ::testing::TestParamInfo<ReadFailure> &info) { return info.param.name; });

} // namespace
