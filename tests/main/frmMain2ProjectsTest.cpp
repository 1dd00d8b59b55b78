/*
 * Drives the main window through saving, opening and deleting motorcycle projects, and compares
 * the files, dialogs, messages and controls with what is expected. Each test queues the answers to
 * the dialogs first and then clicks, because the window asks for them during the click. A save
 * writes the project file and adds a line to a list in the folder the last dialog moved to, so
 * projects and pictures are kept in separate folders to tell the two apart. The current project
 * and picture are also checked in the state shared with the other windows.
 */
#include "app/Windows.h"
#include "support/ControlNames.h"
#include "support/Drive.h"
#include "support/ScriptedPlatform.h"
#include "support/TempHome.h"
#include "support/WindowFixture.h"
#include "support/files/Bytes.h"
#include "support/files/SampleRecords.h"
#include "ui/forms/Twips.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/main/ProjectBindings.h"
#include "ui/platform/Text.h"
#include "ui/state/OpenProject.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QTabWidget>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace moltrax;
using namespace moltrax::testing;
namespace fs = std::filesystem;

namespace {

// The two spaces before "Files" belong to the expected text.
const QString projectFilter = "Moltrax Motorcycle  Files (*.mtx)|*.mtx|";
// The moment SetUp gives the scripted clock; the two must be changed together.
const char *stamp = "#2012-08-11 14:03:27#";

// The short-form line of the 1999 Harley FXR with the given field 6, as written at the test clock's moment.
std::string fxrLine(const std::string &field6)
{
    // Field 6 goes in as it stands, so the caller supplies the quotes. An empty string gives two
    // commas in a row, a field without a value, while a pair of quotes gives an empty text; the
    // tests tell the two apart.
    return "\"1999\",\"Harley\",\"FXR\",\"N/A\",\"N/A\"," + field6 + "," + stamp + "\r\n";
}

class frmMain2ProjectsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        platform.setNow(QDateTime(QDate(2012, 8, 11), QTime(14, 3, 27)));
        MainWindowFixture::SetUp();
        // A fatal failure in the base only returns from the base's own SetUp, so without this
        // check the work would go on with a window that may not exist.
        if (HasFatalFailure())
            return;
        fs::create_directories(bikes);
        fs::create_directories(pictures);
    }

    // Types the five entries and lets the save-enabling rule run.
    void fill(const QString &year, const QString &make, const QString &model, const QString &bought = {},
              const QString &sold = {})
    {
        type(main, "txtYear", year);
        type(main, "txtMake", make);
        type(main, "txtModel", model);
        type(main, "txtBought", bought);
        type(main, "txtSold", sold);
    }

    // Makes a plain picture of an exact size. The tests give their pictures different sizes, so
    // the size alone tells which one is shown.
    fs::path picture(const std::string &name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(200, 80, 20));
        const fs::path path = pictures / name;
        EXPECT_TRUE(image.save(toQ(path), "PNG"));
        return path;
    }

    // Saves the 1999 Harley FXR at `path`, with the given picture when one is given.
    void saveFxr(const fs::path &path, const fs::path &withPicture = {})
    {
        // The spaces around the year are meant: fxrLine expects it without them, so every save
        // made this way checks the trimming too.
        fill(" 1999 ", "Harley", "FXR");
        if (!withPicture.empty()) {
            control<QCheckBox>(main, "chkAddPicture")->setChecked(true);
            // The answers are used in the order they are queued: the project's file first, then
            // the picture.
            platform.answerFile(toQ(path));
            platform.answerFile(toQ(withPicture));
        } else {
            // Unticked outright, so that a save without a picture does not depend on what an
            // earlier save in the same test left behind.
            control<QCheckBox>(main, "chkAddPicture")->setChecked(false);
            platform.answerFile(toQ(path));
        }
        click(main, "cmdSave");
    }

    void open(const fs::path &path)
    {
        platform.answerFile(toQ(path));
        click(main, frmMain2Controls::openProjectButton);
    }

    // Reads the text as a property, so one helper serves labels and entry boxes alike. A control
    // without such a property would give an empty string.
    QString text(const char *name) { return control<QWidget>(main, name)->property("text").toString(); }
    // The current project file as the other windows read it; the hidden box always shows the same.
    QString currentProject()
    {
        // The shared state is what is returned; a box that differs fails the test but does not
        // stop it.
        const QString file = registry.state<OpenProject>().file;
        EXPECT_EQ(text("txtHoldName"), file);
        return file;
    }
    // The texts come in the order of baseFieldBindings: year, make, model, bought, sold.
    QStringList labels()
    {
        QStringList texts;
        for (const BaseFieldBinding &binding : baseFieldBindings)
            texts << text(binding.label);
        return texts;
    }
    QStringList entries()
    {
        QStringList texts;
        for (const BaseFieldBinding &binding : baseFieldBindings)
            texts << text(binding.entry);
        return texts;
    }
    bool enabled(const char *name) { return control(main, name)->isEnabled(); }
    QPixmap shown(const char *name)
    {
        const QPixmap picture = control<QLabel>(main, name)->pixmap();
        // Equal cache keys mean the same pixmap, not just one that looks the same, so the shared
        // state may not hold a separately loaded copy. Only Picture3 is compared, as Picture2 may
        // show the picture stretched.
        if (QString(name) == frmMain2Controls::newProjectPicture) {
            EXPECT_EQ(registry.state<OpenProject>().picture.cacheKey(), picture.cacheKey())
                << "the other windows see the picture Picture3 shows";
        }
        return picture;
    }

    const fs::path bikes = home.path() / "bikes";
    const fs::path pictures = home.path() / "pictures";
};

TEST_F(frmMain2ProjectsTest, WithoutTheWebEnginePartTheChatTabShowsANoteAndProjectsStillSave)
{
    // The test programs have no web engine part beside them, as an install that lost it.
    platform.useProgramWebView();
    control<QTabWidget>(main, "SSTab1")->setCurrentWidget(control(main, "chatPage"));
    QWidget *note = nullptr;
    // The note may appear only after events have run, so it is looked for again and again until it
    // is there or the wait runs out. The pointer is set inside the condition and used below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (note = main->findChild<QWidget *>("webViewMissing")) != nullptr; }));
    EXPECT_EQ(note->property("text").toString(),
              "Web pages cannot be shown: the web browser part of Moltrax is not installed.");
    EXPECT_EQ(note->parentWidget()->objectName(), "WebBrowser1");

    saveFxr(bikes / "fxr.mtx");
    // The missing browser part must neither stop a save nor bring up a message.
    EXPECT_EQ(readBytes(bikes / "fxr.mtx"), fxrLine(""));
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(frmMain2ProjectsTest, SaveWritesTheShortFormAndAListLineInTheProjectsFolder)
{
    saveFxr(bikes / "fxr.mtx");

    EXPECT_EQ(readBytes(bikes / "fxr.mtx"), fxrLine("")) << "field 6 has no value before any picture or open";
    EXPECT_EQ(readBytes(bikes / "metafiles.paj"), fxrLine(""));
    // The working folder at the start must stay without a list: the save dialog has moved it to
    // the project's folder by the time the line is written.
    EXPECT_FALSE(fs::exists(home.work() / "metafiles.paj"));
    ASSERT_EQ(platform.dialogs.size(), 1u);
    EXPECT_TRUE(platform.dialogs[0].save);
    EXPECT_EQ(platform.dialogs[0].title, "Save Motorcycle Project As");
    EXPECT_EQ(platform.dialogs[0].filter, projectFilter);
    EXPECT_EQ(platform.dialogs[0].initDir, toQ(home.moltrax()));
    EXPECT_TRUE(platform.messages.empty());

    EXPECT_EQ(currentProject(), toQ(bikes / "fxr.mtx"));
    EXPECT_EQ(labels(), QStringList({"1999", "Harley", "FXR", "N/A", "N/A"}));
    // A save empties the entries and moves their values to the labels. That is also why Save is
    // disabled again below, there being nothing left to save.
    EXPECT_EQ(entries(), QStringList({"", "", "", "", ""}));
    EXPECT_TRUE(enabled(frmMain2Controls::customizeButton));
    // Only opening a project enables Delete; saving one makes it current but leaves the button as
    // it was.
    EXPECT_FALSE(enabled("cmdDelete"));
    EXPECT_EQ(control<QTabWidget>(main, "SSTab1")->currentIndex(), 1) << "the tab shown is not changed";
    EXPECT_FALSE(enabled("cmdSave"));
    EXPECT_FALSE(enabled("chkAddPicture"));
}

// Every file a Save New Project makes (the project, the list files beside the picture) gets 0666 less the umask,
// so that its owner's next Save New Project can add its lines to the lists.
TEST_F(frmMain2ProjectsTest, EveryFileASaveMakesIsItsOwnersToAddToAgain)
{
    const fs::path fxr = picture("fxr.png", {200, 120});
    // 0666 less 027 is 0640, a mode that differs from the one the usual umask of 022 gives, so a
    // fixed mode in the program would be noticed.
    const mode_t old = ::umask(027);
    saveFxr(bikes / "fxr.mtx", fxr);
    // The second save has to add to the list files the first one made, which it can do only if
    // their owner may write them.
    saveFxr(bikes / "second.mtx", fxr);
    ::umask(old);
    for (const fs::path &made : {bikes / "fxr.mtx", pictures / "metafiles.paj", pictures / "pictures.pig"}) {
        SCOPED_TRACE(made);
        struct stat info {};
        ASSERT_EQ(::stat(made.c_str(), &info), 0);
        // The mask drops the file type bits and leaves the permissions.
        EXPECT_EQ(info.st_mode & 07777, 0640u);
    }
    // Two lines for the same picture: the lists are added to without looking for duplicates.
    EXPECT_EQ(readBytes(pictures / "pictures.pig"), quotedField(fxr) + "\r\n" + quotedField(fxr) + "\r\n");
    EXPECT_EQ(readBytes(pictures / "metafiles.paj"), fxrLine(quotedField(fxr)) + fxrLine(quotedField(fxr)));
}

TEST_F(frmMain2ProjectsTest, DatesAndSpacesAreStoredTrimmed)
{
    // The sold date is nothing but spaces, so once trimmed it counts as not given and is stored as
    // N/A. The space inside "CBR 600" must stay.
    fill("2004", "  Honda ", "CBR 600", " May 2004 ", "   ");
    platform.answerFile(toQ(bikes / "cbr.mtx"));
    click(main, "cmdSave");
    EXPECT_EQ(readBytes(bikes / "cbr.mtx"),
              std::string("\"2004\",\"Honda\",\"CBR 600\",\"May 2004\",\"N/A\",,") + stamp + "\r\n");
    EXPECT_EQ(labels(), QStringList({"2004", "Honda", "CBR 600", "May 2004", "N/A"}));
}

TEST_F(frmMain2ProjectsTest, AddPictureRunsFirstAndEveryLineNamesThePicture)
{
    const fs::path fxr = picture("fxr.png", {200, 120});
    saveFxr(bikes / "fxr.mtx", fxr);

    // The project's dialog comes first and the picture's second; the picture is chosen before
    // anything is written, so its path can go into the project line.
    ASSERT_EQ(platform.dialogs.size(), 2u);
    EXPECT_EQ(platform.dialogs[1].title, "Find Picture and Save");
    EXPECT_EQ(platform.dialogs[1].filter, "Motorcycle Pictures (*.*)|*.*|");
    // An existing picture is picked here, yet the dialog is of the saving kind.
    EXPECT_TRUE(platform.dialogs[1].save);
    EXPECT_EQ(platform.messageTexts(), QStringList({"Picture added to picture collection successfully."}));
    EXPECT_EQ(platform.lastMessage().style, MessageStyle::Ok);

    EXPECT_EQ(readBytes(bikes / "fxr.mtx"), fxrLine(quotedField(fxr)));
    EXPECT_EQ(readBytes(pictures / "pictures.pig"), quotedField(fxr) + "\r\n");
    // The picture dialog moved the working folder last, so the list line lands beside the picture.
    EXPECT_EQ(readBytes(pictures / "metafiles.paj"), fxrLine(quotedField(fxr)));
    EXPECT_FALSE(fs::exists(bikes / "metafiles.paj"));

    EXPECT_EQ(shown(frmMain2Controls::newProjectPicture).size(), QSize(200, 120))
        << "Picture3 takes the size of a picture that fits";
    EXPECT_EQ(control(main, frmMain2Controls::newProjectPicture)->size(), QSize(200, 120));
    EXPECT_EQ(shown(frmMain2Controls::projectPicture).size(), QSize(200, 120));
    // The picture's own size stays 200 by 120 while the control keeps its designed size; scaled
    // contents stretch the one to the other.
    EXPECT_EQ(control(main, frmMain2Controls::projectPicture)->size(), QSize(twips(10935), twips(7695)))
        << "Picture2 keeps its size";
    EXPECT_TRUE(control<QLabel>(main, frmMain2Controls::projectPicture)->hasScaledContents());
}

TEST_F(frmMain2ProjectsTest, APictureLargerThanTheTabIsScaledDownToFitIt)
{
    // Twice as wide as it is high and larger than the tab, so both the fitting and the aspect
    // ratio can be checked.
    const fs::path big = picture("big.png", {3000, 1500});
    saveFxr(bikes / "fxr.mtx", big);

    QWidget *picture3 = control(main, frmMain2Controls::newProjectPicture);
    const QRect page = picture3->parentWidget()->rect();
    EXPECT_TRUE(page.contains(picture3->geometry())) << "Picture3 stays on its tab";
    const QSize size = shown(frmMain2Controls::newProjectPicture).size();
    EXPECT_EQ(picture3->size(), size);
    // The tolerance allows for sizes rounded to whole pixels.
    EXPECT_NEAR(double(size.width()) / size.height(), 2.0, 0.02) << "the aspect ratio is kept";
    // Guards against a picture that fits only because it was made tiny.
    EXPECT_GT(size.width(), 400);
    EXPECT_EQ(shown(frmMain2Controls::projectPicture).size(), QSize(3000, 1500))
        << "Picture2 stretches the picture itself";
}

TEST_F(frmMain2ProjectsTest, APictureThatDoesNotLoadIsStillRecorded)
{
    const fs::path fxr = picture("fxr.png", {200, 120});
    saveFxr(bikes / "fxr.mtx", fxr);
    // The key of the good picture, taken before the second save, shows later that the very same
    // pixmap is still there and was not loaded anew.
    const qint64 before = shown(frmMain2Controls::newProjectPicture).cacheKey();
    const fs::path broken = pictures / "broken.jpg";
    writeBytes(broken, "this is not a picture");

    saveFxr(bikes / "second.mtx", broken);

    EXPECT_EQ(shown(frmMain2Controls::newProjectPicture).cacheKey(), before) << "the pictures keep what they showed";
    EXPECT_EQ(shown(frmMain2Controls::projectPicture).size(), QSize(200, 120));
    // The path is written as chosen, to the project file and to the collection, although nothing
    // could be shown from it. The success message appears for it as well.
    EXPECT_EQ(readBytes(bikes / "second.mtx"), fxrLine(quotedField(broken)));
    EXPECT_EQ(readBytes(pictures / "pictures.pig"), quotedField(fxr) + "\r\n" + quotedField(broken) + "\r\n");
    EXPECT_EQ(platform.messageTexts(), QStringList({"Picture added to picture collection successfully.",
                                                    "Picture added to picture collection successfully."}));
}

TEST_F(frmMain2ProjectsTest, CancellingTheSaveDialogKeepsTheEntriesAndMakesNoProjectCurrent)
{
    fill("1999", "Harley", "FXR");
    platform.answerCancel();
    click(main, "cmdSave");

    // Neither a project nor a list file may be left behind, in the folder the program started in
    // or in the one for projects.
    EXPECT_TRUE(fs::is_empty(home.work()));
    EXPECT_TRUE(fs::is_empty(bikes));
    // The text the box holds from the start, which stands for no project chosen yet.
    EXPECT_EQ(currentProject(), "invisible but holds the form name");
    EXPECT_EQ(labels(), QStringList({"", "", "", "", ""}));
    EXPECT_EQ(entries(), QStringList({"1999", "Harley", "FXR", "", ""}));
    EXPECT_FALSE(enabled(frmMain2Controls::customizeButton));
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(frmMain2ProjectsTest, CancellingThePictureDialogSavesWithoutAPicture)
{
    fill("1999", "Harley", "FXR");
    control<QCheckBox>(main, "chkAddPicture")->setChecked(true);
    // The project's dialog gets a file and only the picture's is cancelled, so the save goes on as
    // if no picture had been asked for.
    platform.answerFile(toQ(bikes / "fxr.mtx"));
    platform.answerCancel();
    click(main, "cmdSave");

    EXPECT_TRUE(platform.messages.empty()) << "a cancelled Add Picture ends without a message";
    EXPECT_FALSE(fs::exists(bikes / "pictures.pig"));
    EXPECT_EQ(readBytes(bikes / "fxr.mtx"), fxrLine(""));
    // The two files differ here. The project's field 6 has no value at all, while the list line
    // takes the cancelled choice, which is an empty text in quotes.
    EXPECT_EQ(readBytes(bikes / "metafiles.paj"), fxrLine("\"\"")) << "the last choice was an empty name";
}

TEST_F(frmMain2ProjectsTest, ReplacingAnExistingLongFormFileAsksFirst)
{
    std::string longForm = "\"1970\",\"BSA\",\"Lightning\",\"N/A\",\"N/A\",\"/p.png\",#2010-01-02#,\"a, b\",\"c\r\nd\"";
    // Nine fields are there already, one holding a comma and one a line break; the loop brings the
    // line to 55.
    for (int field = 10; field <= 55; ++field)
        longForm += ",\"x\"";
    longForm += "\r\n";
    writeBytes(bikes / "fxr.mtx", longForm);

    fill("1999", "Harley", "FXR");
    platform.answerFile(toQ(bikes / "fxr.mtx"));
    // No ends the save before anything changes: no file written, no list line, no current project.
    platform.answerNo();
    click(main, "cmdSave");
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, "That file already exists. Would you like to replace that file?");
    EXPECT_EQ(platform.messages[0].style, MessageStyle::YesNoQuestion);
    EXPECT_EQ(platform.messages[0].title, "Please Reply");
    EXPECT_EQ(readBytes(bikes / "fxr.mtx"), longForm) << "No leaves the file as it was";
    EXPECT_EQ(entries(), QStringList({"1999", "Harley", "FXR", "", ""})) << "and the entries untouched";
    EXPECT_EQ(currentProject(), "invisible but holds the form name");
    EXPECT_FALSE(fs::exists(bikes / "metafiles.paj"));
    EXPECT_FALSE(enabled(frmMain2Controls::customizeButton));

    // The entries are still filled from before, so a second click is enough to try again.
    platform.answerFile(toQ(bikes / "fxr.mtx"));
    platform.answerYes();
    click(main, "cmdSave");
    // The new line is far shorter than the old contents, so anything left of the old file would
    // show up here.
    EXPECT_EQ(readBytes(bikes / "fxr.mtx"), fxrLine("")) << "Yes leaves only the new short-form line";
    EXPECT_EQ(labels(), QStringList({"1999", "Harley", "FXR", "N/A", "N/A"}));
}

TEST_F(frmMain2ProjectsTest, OpenShowsTheFirstFiveFieldsAndThePictureOfALongFormFile)
{
    const fs::path fxr = picture("fxr.png", {320, 200});
    std::string custom;
    // Fields 8 to 55 follow the date in field 7. Their commas and line breaks lie inside quotes
    // and must not be taken for the end of a field or of the record.
    for (int field = 8; field <= 55; ++field)
        custom += ",\"custom " + std::to_string(field) + ", with a comma\r\nand a line\"";
    writeBytes(bikes / "fxr.mtx", "\"1999\",\"Harley\",\"FXR\",\"June 2001\",\"N/A\"," + quotedField(fxr) +
                                      ",#2012-08-11#" + custom + "\r\n");

    open(bikes / "fxr.mtx");

    ASSERT_EQ(platform.dialogs.size(), 1u);
    EXPECT_FALSE(platform.dialogs[0].save);
    EXPECT_EQ(platform.dialogs[0].title, "Open Moltrax Motorcycle Project");
    EXPECT_EQ(platform.dialogs[0].filter, projectFilter);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(labels(), QStringList({"1999", "Harley", "FXR", "June 2001", "N/A"}));
    EXPECT_EQ(currentProject(), toQ(bikes / "fxr.mtx"));
    EXPECT_EQ(shown(frmMain2Controls::projectPicture).size(), QSize(320, 200));
    EXPECT_EQ(shown(frmMain2Controls::newProjectPicture).size(), QSize(320, 200));
    EXPECT_TRUE(enabled(frmMain2Controls::customizeButton));
    // Unlike a save, an open enables Delete as well.
    EXPECT_TRUE(enabled("cmdDelete"));
}

TEST_F(frmMain2ProjectsTest, CancellingTheOpenDialogChangesNothing)
{
    platform.answerCancel();
    click(main, frmMain2Controls::openProjectButton);
    EXPECT_EQ(currentProject(), "invisible but holds the form name");
    EXPECT_FALSE(enabled(frmMain2Controls::customizeButton));
    EXPECT_FALSE(enabled("cmdDelete"));
    EXPECT_TRUE(platform.messages.empty());
    // The window starts with a picture of its own, and a cancelled dialog must not clear it.
    EXPECT_FALSE(shown(frmMain2Controls::projectPicture).isNull()) << "the default picture stays";
}

TEST_F(frmMain2ProjectsTest, OpeningAProjectWithoutAPictureShowsNone)
{
    // One file has an empty text in field 6 and the other no value at all; both count as having no
    // picture.
    writeBytes(bikes / "a.mtx", "\"1999\",\"Harley\",\"FXR\",\"N/A\",\"N/A\",\"\",#2012-08-11#\r\n");
    writeBytes(bikes / "b.mtx", "\"1999\",\"Harley\",\"FXR\",\"N/A\",\"N/A\",,#2012-08-11#\r\n");
    for (const std::string name : {"a", "b"}) {
        // Each round first brings up a picture, so that the blank seen afterwards can only come
        // from the open.
        saveFxr(bikes / (name + "-pictured.mtx"), picture("p.png", {50, 50}));
        ASSERT_FALSE(shown(frmMain2Controls::newProjectPicture).isNull());
        open(bikes / (name + ".mtx"));
        EXPECT_TRUE(shown(frmMain2Controls::projectPicture).isNull()) << name;
        EXPECT_TRUE(shown(frmMain2Controls::newProjectPicture).isNull()) << name;
    }
}

TEST_F(frmMain2ProjectsTest, ASaveRightAfterAnOpenCarriesTheOpenedPicture)
{
    const fs::path fxr = picture("fxr.png", {64, 64});
    writeBytes(bikes / "old.mtx",
               "\"1970\",\"BSA\",\"Lightning\",\"N/A\",\"N/A\"," + quotedField(fxr) + ",#2012-08-11#\r\n");
    open(bikes / "old.mtx");
    saveFxr(bikes / "new.mtx");

    // The two lines take the picture from different places. The project file gets the path current
    // since the open, while the list line gets the choice made in a picture dialog, and there was
    // none.
    EXPECT_EQ(readBytes(bikes / "new.mtx"), fxrLine(quotedField(fxr))) << "field 6 is the current picture path";
    EXPECT_EQ(readBytes(bikes / "metafiles.paj"), fxrLine("")) << "the list line has the last picture choice: none";
    EXPECT_TRUE(enabled("cmdDelete")) << "Delete Project is not changed by a save";

    // Delete is still enabled from the open, but the save has since made another file current. The
    // click must ask for a file to be selected and leave both projects in place.
    click(main, "cmdDelete");
    EXPECT_EQ(platform.messageTexts(), QStringList({"You need to select a file to delete"}));
    EXPECT_TRUE(fs::exists(bikes / "old.mtx"));
    EXPECT_TRUE(fs::exists(bikes / "new.mtx"));
}

TEST_F(frmMain2ProjectsTest, ShortAndDamagedFilesOpenWithWhatTheyHold)
{
    struct Case {
        const char *name;
        std::string bytes;
        QStringList labels;
    };
    // The texts show how far a reader gets: missing fields come out empty, and an unclosed quote
    // runs to the end of the file, giving "Harl". An empty list of labels means they are not
    // compared. The last case states its length of 8 because its first byte is a zero, at which
    // the string would otherwise end.
    const Case cases[] = {
        {"three fields", "\"1999\",\"Harley\",\"FXR\"\r\n", {"1999", "Harley", "FXR", "", ""}},
        {"empty", "", {"", "", "", "", ""}},
        {"unterminated quote", "\"1999\",\"Harl", {"1999", "Harl", "", "", ""}},
        {"garbage", std::string("\x00\xff\xfe\x01\"\x80,\n", 8), {}},
    };
    const fs::path fxr = picture("fxr.png", {90, 60});
    // Gives the window a picture and a current path to fall back on. The three readable cases end
    // before field 6, so they must leave both as they were.
    saveFxr(bikes / "fxr.mtx", fxr);
    for (const Case &c : cases) {
        writeBytes(bikes / "damaged.mtx", c.bytes);
        open(bikes / "damaged.mtx");
        if (!c.labels.isEmpty()) {
            EXPECT_EQ(labels(), c.labels) << c.name;
        }
        EXPECT_EQ(shown(frmMain2Controls::newProjectPicture).size(), QSize(90, 60))
            << c.name << ": the earlier picture shows again";
        EXPECT_TRUE(enabled(frmMain2Controls::customizeButton)) << c.name;
        EXPECT_TRUE(enabled("cmdDelete")) << c.name;
    }
    // The single message is the one about the picture added by the save at the start.
    EXPECT_EQ(platform.messages.size(), 1u) << "a file that reads shows no message";

    // The picture path survives: a new save still carries it.
    saveFxr(bikes / "again.mtx");
    EXPECT_EQ(readBytes(bikes / "again.mtx"), fxrLine(quotedField(fxr)));
}

TEST_F(frmMain2ProjectsTest, AFileThatCannotBeReadSaysSoAndStillBecomesCurrent)
{
    // A folder with a project's name exists but cannot be read as a file, which makes the read
    // fail for every user, root included.
    fs::create_directories(bikes / "folder.mtx");
    open(bikes / "folder.mtx");
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.lastMessage().text,
              "The file could not be read:\n" + toQ(bikes / "folder.mtx") + "\nIs a directory.");
    EXPECT_EQ(labels(), QStringList({"", "", "", "", ""}));
    // The project becomes current in spite of the failed read, so Customize and Delete are enabled
    // for it too.
    EXPECT_EQ(currentProject(), toQ(bikes / "folder.mtx"));
    EXPECT_TRUE(enabled(frmMain2Controls::customizeButton));
    EXPECT_TRUE(enabled("cmdDelete"));
}

TEST_F(frmMain2ProjectsTest, DeleteAsksThenDeletesAndReturnsToTheNoProjectLook)
{
    const fs::path fxr = picture("fxr.png", {64, 48});
    writeBytes(bikes / "fxr.mtx", fxrLine(quotedField(fxr)));
    open(bikes / "fxr.mtx");

    platform.answerNo();
    click(main, "cmdDelete");
    // The question and the notice that nothing was deleted are both kept, in the order they were
    // shown.
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[0].text, "Are you sure you want to delete \r\nthe selected motorcycle project?");
    EXPECT_EQ(platform.messages[0].style, MessageStyle::YesNoCritical);
    EXPECT_EQ(platform.messages[0].title, "Warning");
    EXPECT_EQ(platform.messages[1].text, "Nothing was deleted");
    EXPECT_EQ(platform.messages[1].style, MessageStyle::Ok);
    EXPECT_TRUE(fs::exists(bikes / "fxr.mtx"));
    EXPECT_TRUE(enabled("cmdDelete"));

    // The list is emptied so that the second attempt's messages can be compared by themselves.
    platform.messages.clear();
    platform.answerYes();
    click(main, "cmdDelete");
    EXPECT_FALSE(fs::exists(bikes / "fxr.mtx"));
    EXPECT_TRUE(fs::exists(fxr)) << "the picture file itself stays";
    EXPECT_EQ(platform.messageTexts(),
              QStringList({"Are you sure you want to delete \r\nthe selected motorcycle project?",
                           "File Deleted Successfully"}));
    // The window goes back to blank pictures and labels with both project buttons disabled.
    EXPECT_TRUE(shown(frmMain2Controls::projectPicture).isNull());
    EXPECT_TRUE(shown(frmMain2Controls::newProjectPicture).isNull());
    EXPECT_EQ(labels(), QStringList({"", "", "", "", ""}));
    EXPECT_FALSE(enabled(frmMain2Controls::customizeButton));
    EXPECT_FALSE(enabled("cmdDelete"));
    EXPECT_EQ(currentProject(), toQ(bikes / "fxr.mtx")) << "txtHoldName keeps naming the deleted file";
}

TEST_F(frmMain2ProjectsTest, DeletingAFileThatIsAlreadyGoneStillClearsTheWindow)
{
    writeBytes(bikes / "fxr.mtx", fxrLine(quotedField(picture("fxr.png", {64, 48}))));
    open(bikes / "fxr.mtx");
    // Removed behind the window's back, between the open and the delete. A file already gone
    // counts as deleted, since the result is the one asked for.
    fs::remove(bikes / "fxr.mtx");
    platform.answerYes();
    click(main, "cmdDelete");
    EXPECT_EQ(platform.lastMessage().text, "File Deleted Successfully");
    EXPECT_TRUE(shown(frmMain2Controls::newProjectPicture).isNull());
    EXPECT_FALSE(enabled("cmdDelete"));
}

TEST_F(frmMain2ProjectsTest, AProjectThatCannotBeDeletedIsNotReportedDeleted)
{
    fs::create_directories(bikes / "folder.mtx");
    open(bikes / "folder.mtx");
    // Drops the message about the failed read, so that the two counted below are the question and
    // the failure to delete.
    platform.messages.clear();
    platform.answerYes();
    click(main, "cmdDelete");
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.lastMessage().text,
              "The file could not be deleted:\n" + toQ(bikes / "folder.mtx") + "\nIs a directory.");
    EXPECT_EQ(platform.lastMessage().title, "Moltrax Motorcycle Service Keeper");
    EXPECT_TRUE(fs::exists(bikes / "folder.mtx"));
    EXPECT_TRUE(enabled("cmdDelete")) << "the project is still open";
    EXPECT_TRUE(enabled(frmMain2Controls::customizeButton));
}

TEST_F(frmMain2ProjectsTest, AProjectInAFolderWithoutWritePermissionIsNotReportedDeleted)
{
    // Permissions do not hold root back, so the delete would succeed and the test would prove
    // nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may delete anywhere";
    writeBytes(bikes / "fxr.mtx", fxrLine(""));
    open(bikes / "fxr.mtx");
    // Deleting a file takes write permission on its folder, not on the file itself.
    fs::permissions(bikes, fs::perms::owner_write, fs::perm_options::remove);
    platform.answerYes();
    click(main, "cmdDelete");
    // Given back before the checks, so that the folder is writable again whatever they find.
    fs::permissions(bikes, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(platform.lastMessage().text,
              "The file could not be deleted:\n" + toQ(bikes / "fxr.mtx") + "\nPermission denied.");
    EXPECT_TRUE(fs::exists(bikes / "fxr.mtx"));
}

TEST_F(frmMain2ProjectsTest, AfterDeleteThePicturesStayBlankUntilTheNextOpenOrSave)
{
    const fs::path fxr = picture("fxr.png", {64, 48});
    writeBytes(bikes / "fxr.mtx", fxrLine(quotedField(fxr)));
    open(bikes / "fxr.mtx");
    platform.answerYes();
    click(main, "cmdDelete");
    // This save has no picture chosen. The window must stay blank, although the path read before
    // the delete is still carried into field 6 of the new file.
    saveFxr(bikes / "plain.mtx");
    EXPECT_TRUE(shown(frmMain2Controls::newProjectPicture).isNull()) << "a save without a picture shows none";
    EXPECT_EQ(readBytes(bikes / "plain.mtx"), fxrLine(quotedField(fxr))) << "field 6 read by Delete stays current";
    // Choosing a picture brings both the display and the path up to date again.
    saveFxr(bikes / "pictured.mtx", fxr);
    EXPECT_EQ(shown(frmMain2Controls::newProjectPicture).size(), QSize(64, 48));
}

struct WriteFailure {
    const char *name;
    // A function rather than a path, because the folder for projects exists only once a test runs,
    // while these values are made earlier, when the tests are registered.
    std::function<fs::path(const fs::path &bikes)> target;
    const char *reason;
};

// GoogleTest finds this by the argument's namespace and prints the case's name with it in place of
// the raw bytes of the struct.
void PrintTo(const WriteFailure &failure, std::ostream *out)
{
    *out << failure.name;
}

class frmMain2ProjectSaveFailures : public frmMain2ProjectsTest, public ::testing::WithParamInterface<WriteFailure> {};

TEST_P(frmMain2ProjectSaveFailures, AreNamedAndLeaveTheEntriesAndTheListAlone)
{
    const fs::path target = GetParam().target(bikes);
    fill(" 1999 ", "Harley", "FXR", "2001");
    platform.answerFile(toQ(target));
    click(main, "cmdSave");

    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.lastMessage().text,
              "The file could not be saved:\n" + toQ(target) + "\n" + GetParam().reason + ".");
    EXPECT_EQ(platform.lastMessage().style, MessageStyle::Ok);
    EXPECT_EQ(platform.lastMessage().title, "Moltrax Motorcycle Service Keeper");
    // The entries stay exactly as typed, with the spaces around the year: the trimmed values may
    // reach the labels only after a save that worked.
    EXPECT_EQ(entries(), QStringList({" 1999 ", "Harley", "FXR", "2001", ""}));
    EXPECT_EQ(labels(), QStringList({"", "", "", "", ""}));
    EXPECT_FALSE(enabled(frmMain2Controls::customizeButton));
    EXPECT_EQ(currentProject(), "invisible but holds the form name");
    // The list line may be written only after the project itself. Three places are looked at:
    // beside the target, in the projects folder and in the folder the program started in.
    EXPECT_FALSE(fs::exists(target.parent_path() / "metafiles.paj"));
    EXPECT_FALSE(fs::exists(bikes / "metafiles.paj"));
    EXPECT_FALSE(fs::exists(home.work() / "metafiles.paj"));
}

// The first case fails when the file is opened and the second only when it is written, as
// /dev/full on Linux accepts an open and then reports a full disk. The case names become part of
// the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    frmMain2, frmMain2ProjectSaveFailures,
    ::testing::Values(WriteFailure{"missing_folder", [](const fs::path &b) { return b / "gone" / "fxr.mtx"; },
                                   "No such file or directory"},
                      WriteFailure{"full_disk", [](const fs::path &) { return fs::path("/dev/full"); },
                                   "No space left on device"}),
    [](const ::testing::TestParamInfo<WriteFailure> &info) { return std::string(info.param.name); });

TEST_F(frmMain2ProjectsTest, AFailedSaveKeepsTheProjectThatWasCurrent)
{
    saveFxr(bikes / "fxr.mtx");
    fill("2004", "Honda", "CBR");
    // The folder "gone" is never made, so this save cannot open its file.
    platform.answerFile(toQ(bikes / "gone" / "cbr.mtx"));
    click(main, "cmdSave");
    // The failed save must not replace the current project with a name that has no file behind it.
    EXPECT_EQ(currentProject(), toQ(bikes / "fxr.mtx")) << "Customize Project still names a file that exists";
    EXPECT_TRUE(enabled(frmMain2Controls::customizeButton));
    EXPECT_EQ(readBytes(bikes / "metafiles.paj"), fxrLine("")) << "one line, for the project that was saved";
}

TEST_F(frmMain2ProjectsTest, AReadOnlyFolderRefusesTheSave)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere";
    // Without write permission on the folder no new file can be made in it, nor a list beside it.
    // It is given back right after the click, before anything is checked.
    fs::permissions(bikes, fs::perms::owner_write, fs::perm_options::remove);
    fill("1999", "Harley", "FXR");
    platform.answerFile(toQ(bikes / "fxr.mtx"));
    click(main, "cmdSave");
    fs::permissions(bikes, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(platform.lastMessage().text,
              "The file could not be saved:\n" + toQ(bikes / "fxr.mtx") + "\nPermission denied.");
    // The refused save leaves the entries in place, so the user can choose another folder without
    // typing them again.
    EXPECT_EQ(entries(), QStringList({"1999", "Harley", "FXR", "", ""}));
    EXPECT_FALSE(enabled(frmMain2Controls::customizeButton));
}

} // namespace
