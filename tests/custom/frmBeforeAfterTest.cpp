/*
 * Tests the before-and-after window by reaching it as a user would: a project is saved or opened
 * in the main window, the customization window is opened on it, and its before-and-after button is
 * clicked with the question answered No. viewFxr runs that path and stores the window in a member
 * which addAfter, before and afterShown depend on, so one of these routes has to be taken before
 * they are called. Answers are queued on the platform before the click that needs them, and the
 * same object records the messages, dialogs and printed pages that the tests read back. The
 * pictures are single-coloured, so one pixel tells which picture a box shows.
 */
#include "core/records/WorkingFolder.h"
#include "custom/CustomFixture.h"
#include "support/ControlNames.h"
#include "ui/forms/Twips.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/platform/Text.h"

#include <QPushButton>

using namespace moltrax;
using namespace moltrax::testing;

namespace {

const QColor red(200, 30, 30);
const QColor green(30, 160, 60);
const QColor blue(40, 60, 200);
// The window's background. It is also what a printed page must show where a button was left out.
const QColor lightOrange(255, 192, 128);

class frmBeforeAfterTest : public ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        if (HasFatalFailure())
            return;
        file = bikes / "fxr.mtx";
        // This picture has a folder to itself, so a test can compare the whole pictures.pig list
        // that appears beside it.
        after = picture("after.png", green, home.path() / "after");
    }

    // The FXR saved with a picture of the given colour, then "View Before and After Pics" answered No.
    void viewFxr(const fs::path &withPicture)
    {
        saveFxr(file, withPicture);
        QWidget *custom = customize();
        ASSERT_NE(custom, nullptr);
        // The question comes up while the click is handled, so its answer has to be waiting
        // beforehand.
        platform.answerNo();
        click(custom, "cmdBeforAfter");
        window = registry.find(WindowId::frmBeforeAfter);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(becameActive(window));
        // Saving the project and opening this window already left entries here. Clearing them lets
        // a test expect exactly one dialog after one addAfter.
        platform.messages.clear();
        platform.dialogs.clear();
    }

    void addAfter(const fs::path &path)
    {
        // An empty path stands for the user cancelling the dialog.
        if (path.empty())
            platform.answerCancel();
        else
            platform.answerFile(toQ(path));
        click(window, "cmdAdd");
    }

    QColor before() const { return pictureColour(control<QLabel>(window, frmBeforeAfterControls::beforePicture)); }
    QColor afterShown() const { return pictureColour(control<QLabel>(window, frmBeforeAfterControls::afterPicture)); }

    fs::path file;
    fs::path after;
    // Null until the window has been opened. After a close it has to be looked up in the registry
    // again.
    QWidget *window = nullptr;
};

TEST_F(frmBeforeAfterTest, ShowsTheMainWindowsPictureBesideAnEmptyAfterPicture)
{
    viewFxr(picture("red.png", red));
    EXPECT_EQ(window->windowTitle(), QString(105, ' ') + "Before and After");
    EXPECT_EQ(window->size(), QSize(twips(14865), twips(7155)));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window->palette().color(QPalette::Window), lightOrange);
    EXPECT_EQ(control<QLabel>(window, frmBeforeAfterControls::beforeCaption)->text(), "Before");
    EXPECT_EQ(control<QLabel>(window, frmBeforeAfterControls::afterCaption)->text(), "After");
    EXPECT_EQ(control<QPushButton>(window, frmBeforeAfterControls::printButton)->text(), "Print");
    EXPECT_EQ(control<QPushButton>(window, "cmdAdd")->text(), "Add After Picture");
    EXPECT_EQ(before(), red);
    EXPECT_FALSE(afterShown().isValid());
}

TEST_F(frmBeforeAfterTest, ShowsNoBeforePictureWhenTheMainWindowShowsNone)
{
    // Nothing stands between the fifth field and the date, so field 6, the picture path, has no
    // value.
    writeBytes(bikes / "plain.mtx", "\"2004\",\"Honda\",\"Shadow\",\"N/A\",\"N/A\",,#2012-08-11#\r\n");
    openProject(bikes / "plain.mtx");
    QWidget *custom = customize();
    ASSERT_NE(custom, nullptr);
    platform.answerNo();
    click(custom, "cmdBeforAfter");
    window = registry.find(WindowId::frmBeforeAfter);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(becameActive(window));
    EXPECT_FALSE(before().isValid());
}

TEST_F(frmBeforeAfterTest, AddsTheAfterPictureToThePictureListOfItsFolder)
{
    viewFxr(picture("red.png", red));
    // Read before the dialog runs, so that the pick cannot influence the expected start folder.
    const QString startedIn = toQ(workingFolder());
    addAfter(after);
    ASSERT_EQ(platform.dialogs.size(), 1u);
    // This reference is used only up to the next addAfter, which adds another entry to the same
    // container.
    const ShownDialog &dialog = platform.dialogs.back();
    EXPECT_TRUE(dialog.save);
    EXPECT_EQ(dialog.title, "Find Picture and Save");
    EXPECT_EQ(dialog.filter, "Motorcycle Pictures (*.*)|*.*|");
    EXPECT_EQ(dialog.initDir, startedIn);
    EXPECT_EQ(afterShown(), green);
    EXPECT_EQ(before(), red);
    EXPECT_TRUE(platform.messages.empty());

    // The same picture twice is two lines; a cancel adds none and keeps the picture.
    addAfter(after);
    addAfter({});
    EXPECT_EQ(readBytes(after.parent_path() / "pictures.pig"),
              quotedField(after) + "\r\n" + quotedField(after) + "\r\n");
    EXPECT_EQ(afterShown(), green);
}

TEST_F(frmBeforeAfterTest, AnotherProjectOpenedMeanwhileBringsItsPictureAndKeepsTheAfterPicture)
{
    viewFxr(picture("red.png", red));
    addAfter(after);
    const fs::path shadow = bikes / "shadow.mtx";
    // The picture is created while this argument is evaluated, so it exists before the record
    // naming it is written.
    writeBytes(shadow, "\"2004\",\"Honda\",\"Shadow\",\"N/A\",\"N/A\"," + quotedField(picture("blue.png", blue)) +
                           ",#2012-08-11#\r\n");
    switchTo(main);
    openProject(shadow);
    // The before picture is checked only once the window has been activated again after the other
    // project was opened.
    switchTo(window);
    EXPECT_EQ(before(), blue);
    EXPECT_EQ(afterShown(), green);
}

TEST_F(frmBeforeAfterTest, PrintsBothPicturesOnALandscapePageWithoutTheButtons)
{
    viewFxr(picture("red.png", red));
    addAfter(after);
    click(window, frmBeforeAfterControls::printButton);
    ASSERT_EQ(platform.printed.size(), 1u);
    const PrintedPage &page = platform.printed.back();
    EXPECT_EQ(page.document, "Before and after");
    EXPECT_EQ(page.form, "frmBeforeAfter");
    EXPECT_EQ(page.orientation, PageOrientation::Landscape);
    for (const char *name : {frmBeforeAfterControls::printButton, "cmdAdd"}) {
        // A geometry is relative to the control's parent. Using it as a position on the page
        // relies on the controls sitting directly on the window and on the page showing the window
        // at its own size.
        const QRect place = control(window, name)->geometry();
        EXPECT_EQ(page.image.pixelColor(place.center()), lightOrange) << name << " was printed";
        EXPECT_TRUE(control(window, name)->isVisible()) << name << " did not come back";
    }
    EXPECT_EQ(page.image.pixelColor(control(window, frmBeforeAfterControls::beforePicture)->geometry().center()), red);
    EXPECT_EQ(page.image.pixelColor(control(window, frmBeforeAfterControls::afterPicture)->geometry().center()), green);
}

TEST_F(frmBeforeAfterTest, ClosedAndOpenedAgainItStartsWithoutAnAfterPicture)
{
    viewFxr(picture("red.png", red));
    addAfter(after);
    window->close();
    settle();
    // Closing unloads the window rather than hiding it, so the old pointer must not be used from
    // here on.
    ASSERT_FALSE(registry.isLoaded(WindowId::frmBeforeAfter));

    QWidget *custom = registry.find(WindowId::frmCustom);
    switchTo(custom);
    platform.answerNo();
    click(custom, "cmdBeforAfter");
    window = registry.find(WindowId::frmBeforeAfter);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(becameActive(window));
    EXPECT_FALSE(afterShown().isValid());
    EXPECT_EQ(before(), red);
}

// A picked file that does not load as a picture is named, and the after image keeps what it showed; its line
// is already in the picture list.
struct NoPicture {
    // Also becomes the test's name suffix, where GoogleTest accepts only letters, digits and
    // underscores.
    const char *name;
    // When false the test writes no file, so the picked path leads nowhere.
    bool exists;
    QString reason;
};

void PrintTo(const NoPicture &failure, std::ostream *out)
{
    *out << failure.name;
}

class frmBeforeAfterPickedFilesThatAreNoPicture : public frmBeforeAfterTest,
                                                  public ::testing::WithParamInterface<NoPicture> {};

TEST_P(frmBeforeAfterPickedFilesThatAreNoPicture, AreNamedAndKeepTheAfterPicture)
{
    viewFxr(picture("red.png", red));
    addAfter(after);
    // Placed beside the good after picture, so both picks are recorded in the same list.
    const fs::path picked = after.parent_path() / "notes.txt";
    if (GetParam().exists)
        writeBytes(picked, "Oil changed at 12000 miles\r\n");
    addAfter(picked);
    EXPECT_EQ(platform.messageTexts(),
              QStringList({"The picture could not be shown:\n" + toQ(picked) + "\n" + GetParam().reason}));
    EXPECT_EQ(platform.lastMessage().title, programTitle);
    EXPECT_EQ(afterShown(), green);
    EXPECT_EQ(readBytes(after.parent_path() / "pictures.pig"),
              quotedField(after) + "\r\n" + quotedField(picked) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(frmBeforeAfter, frmBeforeAfterPickedFilesThatAreNoPicture,
                         ::testing::Values(NoPicture{"text_file", true, "It is not a picture this program can show."},
                                           NoPicture{"missing_file", false, "No such file exists."}),
                         [](const ::testing::TestParamInfo<NoPicture> &info) { return info.param.name; });

} // namespace
