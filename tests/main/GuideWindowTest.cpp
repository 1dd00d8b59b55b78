/*
 * Tests the troubleshooting guides at two levels. The parameterised tests run once for each guide
 * on its bare text and check length, characters, headings and the layout of causes. The window
 * tests click the check boxes of the main window, which show and hide the guides through the
 * registry, and look at the geometry, colours, text size and what survives hiding or closing.
 * Expected values are typed out here, so a change in the guide table or in a text must be matched
 * by a change in these tests.
 */
#include "ui/main/GuideWindow.h"
#include "app/Windows.h"
#include "support/Drive.h"
#include "support/ScriptedPlatform.h"
#include "support/TempHome.h"
#include "support/WindowFixture.h"
#include "ui/forms/Twips.h"
#include "ui/forms/WindowRegistry.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>

using namespace moltrax;
using namespace moltrax::testing;

namespace moltrax {
// Failures name the guide instead of dumping its bytes.
void PrintTo(const GuideDefinition &guide, std::ostream *out)
{
    *out << windowName(guide.window).toStdString();
}
} // namespace moltrax

namespace {

// The headings of each guide, in order: the first line of each problem.
const std::map<std::string, QStringList> expectedHeadings = {
    {"frmEngine",
     {"Starter does not operate properly or does not turn engine over.", "Engine Turns over but does not start",
      "Starts hard", "Starts and runs irregularly or misses while running", "Spark plug fouls all the time",
      "Knocks and/or Pings", "Engine overheats", "Engine has excessive vibration"}},
    {"frmBrakes",
     {"Brakes don't hold properly", "Spongy Brakes", "Poor motorcycle brake action and/or response.",
      "Caliper is stuck after the bike has been sitting for extended",
      "Brake lever pulses whenever the brakes are applied.", "Brake lever pulls back too far",
      "Drum-Brake Problem and Troubleshooting"}},
    {"frmTransmission",
     {"Transmission seems to shift hard", "Transmission is jumping out of gear", "Clutch slipping",
      "Clutch drags or don't release", "Clutch Chatters", "Engine revs but the bike doesn't move any faster",
      "Clutch won't fully disengage and when the motorcycle is in gear it clunks, creeps forward",
      "Transmission hard to shift", "Transmission jumps out of gear or will not go into a gear"}},
    {"frmElectrical",
     {"Problem the battery will not charge", "Problem Alternator Not Charging",
      "Charge rate of alternator is below normal", "Problem Excessive  battery charging.",
      "Problem Unstable charging system.", "Problem Starter spins but the engine won't. This can be generally",
      "Problem starter does not turn over but warning lights are dim when the",
      "Problem the starter makes a clicking sound when the button is pushed",
      "Problem nothing happens when the start button is pushed.",
      "Problem the engine turns over slowly when the start button is pressed.",
      "Problem the turn signal(s) will not light up or will not flash.",
      "Problem the speed rate of the flasher changes when the engine revs.",
      "Problem there is no spark or a weak one at that.",
      "Problem the breaker points are pitted or they are burned out.",
      "Problem the spark plugs are fouled out with carbon.", "Problem the spark plugs are fouled from oil.",
      "Problem the spark plug electrodes appear to be burned or overheated."}},
    {"frmChassis",
     {"Problem excessive vibration.", "Problem wobbles.",
      "Problem when your riding the motorcycle it pulls to one side.", "Problem hard to steer, or stiff.",
      "Problem bad fork operation.", "Problem the forks have stiff action.",
      "Problem the rear shock is worn. Inspect and replace if required."}},
    {"frmLubrication", {"Oil won't return to the oil tank", "Engine leaks oil from cases, push rods, hoses"}},
};

// Each text's length, a line break counting two characters.
const std::map<std::string, qsizetype> expectedLengths = {
    {"frmEngine", 3321},     {"frmBrakes", 2434},  {"frmTransmission", 1947},
    {"frmElectrical", 3673}, {"frmChassis", 4305}, {"frmLubrication", 462},
};

// Gives the key into the tables of headings and lengths above, as well as the name of each
// parameterised test. Both tables are read with at(), which throws for a guide without an entry,
// so a new guide needs one in each.
std::string nameOf(const GuideDefinition &guide)
{
    return windowName(guide.window).toStdString();
}

// Runs once for each of the six guides, named after its window.
class GuideWindowEachGuide : public ::testing::TestWithParam<GuideDefinition> {};

// GoogleTest takes the returned name as the end of the test's name, so it must be unique and made
// of letters, digits or underscores. Window names such as frmEngine fit.
INSTANTIATE_TEST_SUITE_P(GuideWindow, GuideWindowEachGuide, ::testing::ValuesIn(guideDefinitions),
                         [](const ::testing::TestParamInfo<GuideDefinition> &info) { return nameOf(info.param); });

TEST_P(GuideWindowEachGuide, TextIsAsLongAsItsTableSaysWithCrLfLineBreaks)
{
    const QString text = guideText(GetParam());
    ASSERT_FALSE(text.isEmpty()) << "the resource is missing";
    EXPECT_FALSE(text.contains(QLatin1Char('\r'))) << "kept with LF alone; each counts as CR LF";
    // Each line break is one character in the text but two in the table, so the breaks are added
    // once more. A text of "ab" and one line break has size 3 and counts as 4.
    const qsizetype length = text.size() + text.count(QLatin1Char('\n'));
    EXPECT_EQ(length, expectedLengths.at(nameOf(GetParam())));
    EXPECT_TRUE(text.endsWith(QLatin1Char('\n')));
    EXPECT_FALSE(text.endsWith(QStringLiteral("\n\n"))) << "one line break at the end";
    // Stops at the first bad character, since a text in the wrong encoding would otherwise fail
    // once for nearly every letter. Control characters, tabs included, are refused too; the line
    // break is the one exception.
    for (const QChar c : text)
        ASSERT_TRUE((c.unicode() >= 32 && c.unicode() < 127) || c == QLatin1Char('\n'))
            << "one character a byte: plain ASCII only, found U+" << std::hex << int(c.unicode());
}

TEST_P(GuideWindowEachGuide, HeadingsStandInOrderEachFollowedByItsCausesAndABlankLine)
{
    // The final line break is cut off first, or the last problem would end in an empty line and
    // fail the blank line check below. Splitting at double breaks then gives one entry per
    // problem.
    const QStringList problems = guideText(GetParam()).chopped(1).split(QStringLiteral("\n\n"));
    // Matches a cause such as "3. Text" and captures its number. The number must open the line and
    // be followed by a full stop, one space and some text.
    const QRegularExpression numbered(QStringLiteral("^(\\d+)\\. \\S"));
    QStringList headings;
    for (const QString &problem : problems) {
        const QStringList lines = problem.split(QLatin1Char('\n'));
        headings << lines.first();
        // Heading lines run until the first cause; a heading takes one line, or two where it runs over.
        qsizetype first = 0;
        while (first < lines.size() && !numbered.match(lines[first]).hasMatch() &&
               !lines[first].startsWith(QStringLiteral("Cause: ")))
            ++first;
        // Zero would mean that the problem starts with a cause and has no heading; three or more,
        // that a cause lost its number or prefix and was taken for part of the heading.
        EXPECT_TRUE(first == 1 || first == 2) << lines.first().toStdString();
        // Fatal, because with no cause found the list below would be empty and taking its first
        // entry would be invalid.
        ASSERT_LT(first, lines.size()) << "no causes under " << lines.first().toStdString();
        const QStringList causes = lines.mid(first);
        if (causes.first().startsWith(QStringLiteral("Cause: "))) {
            // Fatal as well: the loop reads causes[i + 1], which exists for each step only when
            // the number of lines is even.
            ASSERT_EQ(causes.size() % 2, 0) << "each cause has its solution: " << lines.first().toStdString();
            for (qsizetype i = 0; i < causes.size(); i += 2) {
                EXPECT_TRUE(causes[i].startsWith(QStringLiteral("Cause: "))) << causes[i].toStdString();
                EXPECT_TRUE(causes[i + 1].startsWith(QStringLiteral("The solution: "))) << causes[i + 1].toStdString();
            }
        } else {
            // Numbers must run 1, 2, 3 without a gap. A line without a number captures nothing,
            // which converts to 0 and so fails at any position.
            for (qsizetype i = 0; i < causes.size(); ++i)
                EXPECT_EQ(numbered.match(causes[i]).captured(1).toInt(), i + 1) << causes[i].toStdString();
        }
        for (const QString &line : lines)
            EXPECT_FALSE(line.trimmed().isEmpty()) << "a blank line only between problems";
    }
    // A heading that runs over two lines is compared by its first line alone, which is why some
    // entries in the table break off in the middle of a sentence.
    EXPECT_EQ(headings, expectedHeadings.at(nameOf(GetParam())));
}

TEST(GuideWindowTexts, DrumBrakesOpenWithTheirFirstProblem)
{
    const QStringList lines = guideText(guideDefinitions[1]).split(QLatin1Char('\n'));
    const qsizetype drum = lines.indexOf(QStringLiteral("Drum-Brake Problem and Troubleshooting"));
    ASSERT_GE(drum, 0);
    // value() returns an empty string when the heading is the last line, so the check fails
    // instead of reading past the end.
    EXPECT_EQ(lines.value(drum + 1), "Hard to stop the motorcycle when the brake is applied");
}

class GuideWindowTest : public MainWindowFixture {
protected:
    void TearDown() override { EXPECT_TRUE(platform.messages.empty()) << "the guides show no message"; }

    QCheckBox *box(const char *name) { return control<QCheckBox>(main, name); }
    // Looks the window up afresh on each call. Closing a guide unloads it, so a pointer kept from
    // before must not be used after that.
    Form *guide(WindowId id) { return registry.find(id); }
    QPlainTextEdit *textOf(const GuideDefinition &g)
    {
        // The name comes from the definition because it differs between guides: the electrical one
        // calls its text box Text2, the others Text1.
        return control<QPlainTextEdit>(guide(g.window), QString::fromLatin1(g.textBox));
    }
};

TEST_F(GuideWindowTest, EachIsBuiltAsItsTableSays)
{
    // A menu text colour that is not black, so that the guides on that colour tell apart from the black one.
    const QPalette oldMenuPalette = QApplication::palette("QMenu");
    QPalette menuPalette = oldMenuPalette;
    const QColor menuText(20, 40, 160);
    menuPalette.setColor(QPalette::WindowText, menuText);
    QApplication::setPalette(menuPalette, "QMenu");
    // Puts the old menu palette back when the test ends, even if a fatal assertion returns early.
    // The palette belongs to the whole application, so tests run later would otherwise inherit the
    // blue text.
    struct RestorePalette {
        QPalette palette;
        ~RestorePalette() { QApplication::setPalette(palette, "QMenu"); }
    } restore{oldMenuPalette};

    // Typed out apart from the window's own table, so that a slip in that table shows.
    struct Expected {
        WindowId window;
        const char *checkBox, *caption;
        // spaces is the number of blanks before the caption in the window title. The sizes and
        // positions in this table are in twips: at 15 to a pixel, the engine guide's 7470 by 9240
        // is 498 by 616 pixels.
        int spaces, width, height;
        bool black;
        const char *textBox;
        int textHeight;
        bool readOnly;
        const char *closeButton;
        int closeLeft, closeTop, pictureLeft, pictureTop;
        const char *enlargeToggle;
        int enlargeLeft, enlargeTop;
    };
    const Expected expected[] = {
        {WindowId::frmEngine, "chkEngine", "Engine Problems", 39, 7470, 9240, false, "Text1", 8535, false, "Command1",
         960, 8760, 3360, 8640, "Check1", 5040, 8760},
        {WindowId::frmBrakes, "chkBrakes", "Brake Problems", 41, 7455, 9240, false, "Text1", 8415, true, "Command1",
         1080, 8640, 3360, 8640, "Check1", 4920, 8640},
        {WindowId::frmTransmission, "chkTransmission", "Transmission Problems", 35, 7470, 9270, false, "Text1", 8415,
         false, "Command1", 1080, 8640, 3360, 8640, "Check1", 4680, 8640},
        {WindowId::frmElectrical, "chkElectrical", "Electrical Problems", 35, 7470, 9255, false, "Text2", 8415, true,
         "Command2", 1200, 8640, 3480, 8640, "Check2", 4800, 8640},
        {WindowId::frmChassis, "chkChassis", "Chassis Problems", 41, 7440, 9225, true, "Text1", 8175, false, "Command1",
         840, 8520, 3360, 8520, "Check1", 5160, 8520},
        {WindowId::frmLubrication, "chkLubrication", "Lubrication Problems", 36, 7485, 9210, false, "Text1", 8415, true,
         "Command1", 960, 8640, 3240, 8640, "Check1", 4800, 8640},
    };
    // The guides are left open as the loop goes on, so the load order checked at the end holds
    // them all, in the order of this table.
    for (const Expected &g : expected) {
        SCOPED_TRACE(windowName(g.window).toStdString());
        click(main, g.checkBox);
        Form *w = guide(g.window);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->windowTitle(), QString(g.spaces, ' ') + g.caption);
        EXPECT_EQ(w->size(), QSize(twips(g.width), twips(g.height)));
        EXPECT_EQ(w->pos(), QPoint(twips(5600), twips(1690)));
        const Qt::WindowFlags flags = w->windowFlags();
        EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        // A window of fixed size has equal minimum and maximum sizes, so a difference shows that
        // it can be resized.
        EXPECT_NE(w->minimumSize(), w->maximumSize()) << "the border can be dragged";
        EXPECT_EQ(w->palette().color(QPalette::Window), g.black ? QColor(Qt::black) : menuText);
        // The point two pixels in from the bottom right corner lies below the text box and clear
        // of the buttons, so it shows the painted background and not just the palette's setting.
        EXPECT_EQ(w->grab().toImage().pixelColor(w->width() - 2, w->height() - 2),
                  g.black ? QColor(Qt::black) : menuText);

        auto *text = control<QPlainTextEdit>(w, g.textBox);
        ASSERT_NE(text, nullptr);
        // The text box has the same width in all six guides although the windows differ, from 7440
        // to 7485 twips; only the height follows the table.
        EXPECT_EQ(text->geometry(), twipsRect(0, 0, 7455, g.textHeight));
        EXPECT_EQ(text->isReadOnly(), g.readOnly);
        EXPECT_EQ(text->font().pointSizeF(), 9);
        EXPECT_TRUE(text->font().bold());
        EXPECT_EQ(text->palette().color(QPalette::Base), QColor(255, 255, 128));
        EXPECT_EQ(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(text->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        EXPECT_FALSE(text->toPlainText().isEmpty());

        auto *close = control<QPushButton>(w, g.closeButton);
        EXPECT_EQ(close->text(), "Close");
        EXPECT_EQ(close->geometry(), twipsRect(g.closeLeft, g.closeTop, 1455, 375));
        auto *enlarge = control<QPushButton>(w, g.enlargeToggle);
        EXPECT_EQ(enlarge->text(), "Enlarge");
        EXPECT_TRUE(enlarge->isCheckable());
        EXPECT_FALSE(enlarge->isChecked());
        EXPECT_EQ(enlarge->geometry(), twipsRect(g.enlargeLeft, g.enlargeTop, 1455, 375));
        auto *picture = control<QLabel>(w, "Picture1");
        EXPECT_EQ(picture->geometry(), twipsRect(g.pictureLeft, g.pictureTop, 1095, 495));
        EXPECT_FALSE(picture->pixmap().isNull());
    }
    // Also shows that opening one guide does not unload another, and that the main window was
    // loaded before them.
    EXPECT_EQ(registry.loadOrder(), QStringList({"frmMain2", "frmEngine", "frmBrakes", "frmTransmission",
                                                 "frmElectrical", "frmChassis", "frmLubrication"}));
    EXPECT_TRUE(main->isVisible()) << "the main window stays usable";
}

TEST_F(GuideWindowTest, TwoGuidesOpenAtTheSamePlace)
{
    click(main, "chkEngine");
    click(main, "chkBrakes");
    ASSERT_TRUE(guide(WindowId::frmEngine)->isVisible());
    ASSERT_TRUE(guide(WindowId::frmBrakes)->isVisible());
    EXPECT_EQ(guide(WindowId::frmEngine)->pos(), guide(WindowId::frmBrakes)->pos());
}

TEST_F(GuideWindowTest, UntickingHidesWithEverythingKept)
{
    // Guides are picked by their place in guideDefinitions here and in later tests: 0 is engine, 1
    // brakes, 3 electrical and 4 chassis. A new order in that table needs new numbers here.
    const GuideDefinition &engine = guideDefinitions[0];
    click(main, "chkEngine");
    QPlainTextEdit *text = textOf(engine);
    // Enlarges the text before scrolling, so that both the font size and the scroll position
    // differ from those of a fresh window and a rebuilt one would be noticed.
    click(guide(WindowId::frmEngine), "Check1");
    text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum() / 2);
    const int scrolled = text->verticalScrollBar()->value();
    // At position 0 the later comparison would hold even for a window that had forgotten its
    // place.
    ASSERT_GT(scrolled, 0);

    click(main, "chkEngine");
    EXPECT_FALSE(box("chkEngine")->isChecked());
    ASSERT_TRUE(registry.isLoaded(WindowId::frmEngine));
    EXPECT_FALSE(guide(WindowId::frmEngine)->isVisible());

    click(main, "chkEngine");
    EXPECT_TRUE(guide(WindowId::frmEngine)->isVisible());
    // Compares the pointers: hiding must keep the very same text box, not build a new one with the
    // same words.
    EXPECT_EQ(textOf(engine), text) << "the same window, not a new one";
    EXPECT_EQ(text->font().pointSizeF(), 14.25);
    EXPECT_EQ(text->verticalScrollBar()->value(), scrolled);
}

TEST_F(GuideWindowTest, EnlargeTogglesBetweenNineAndFourteenPoints)
{
    click(main, "chkElectrical");
    QWidget *w = guide(WindowId::frmElectrical);
    auto *toggle = control<QPushButton>(w, "Check2");
    QPlainTextEdit *text = textOf(guideDefinitions[3]);
    const struct {
        double points;
        bool pressed;
    } after[] = {{14.25, true}, {9, false}, {14.25, true}, {9, false}};
    // Goes through two full rounds, so a button that enlarges but does not come back, or works
    // only once, is caught.
    for (int i = 0; i < 4; ++i) {
        click(w, "Check2");
        EXPECT_EQ(text->font().pointSizeF(), after[i].points) << "after click " << i + 1;
        EXPECT_EQ(toggle->isChecked(), after[i].pressed) << "after click " << i + 1;
    }
}

TEST_F(GuideWindowTest, CloseUnloadsAndTwoClicksBringTheFixedTextBackAtNinePoints)
{
    for (const GuideDefinition &g : guideDefinitions) {
        SCOPED_TRACE(nameOf(g));
        click(main, g.checkBox);
        QPlainTextEdit *text = textOf(g);
        click(guide(g.window), g.enlargeToggle);
        // Puts the cursor at the start so that typed letters appear where startsWith looks for
        // them. In a read-only guide the text must stay unchanged.
        text->moveCursor(QTextCursor::Start);
        QTest::keyClicks(text, "XYZ");
        EXPECT_EQ(text->toPlainText().startsWith("XYZ"), !g.readOnly) << "only the editable guides take typing";

        click(guide(g.window), g.closeButton);
        settle();
        EXPECT_FALSE(registry.isLoaded(g.window));
        EXPECT_TRUE(box(g.checkBox)->isChecked()) << "the check box stays ticked";

        // Closing left the box ticked with no window behind it, so this click unticks it, which
        // asks for a hidden window and loads one. The next click ticks the box again and shows
        // that window.
        click(main, g.checkBox);
        EXPECT_FALSE(box(g.checkBox)->isChecked());
        ASSERT_TRUE(registry.isLoaded(g.window)) << "the first click loads the window hidden";
        EXPECT_FALSE(guide(g.window)->isVisible());

        click(main, g.checkBox);
        ASSERT_TRUE(guide(g.window)->isVisible());
        // The window is a new one, so its text box must be fetched again; the pointer taken before
        // the close belongs to the window that was unloaded.
        EXPECT_EQ(textOf(g)->toPlainText(), guideText(g)) << "edits are gone";
        EXPECT_EQ(textOf(g)->font().pointSizeF(), 9);
        EXPECT_FALSE(control<QPushButton>(guide(g.window), g.enlargeToggle)->isChecked());
        EXPECT_EQ(guide(g.window)->pos(), QPoint(twips(5600), twips(1690)));
    }
}

TEST_F(GuideWindowTest, EditsInAnEditableGuideLastWhileItStaysLoaded)
{
    click(main, "chkChassis");
    QPlainTextEdit *text = textOf(guideDefinitions[4]);
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, "Checked the swingarm.");
    // Two clicks hide the guide and show it again without unloading it, so the text pointer stays
    // valid and the typed words are still there.
    click(main, "chkChassis");
    click(main, "chkChassis");
    EXPECT_TRUE(text->toPlainText().endsWith("Checked the swingarm."));
}

TEST_F(GuideWindowTest, TheTitleBarCloseButtonIsTheSameAsClose)
{
    click(main, "chkLubrication");
    // Closes the window directly instead of pressing its button; the outcome must be the same,
    // with the guide unloaded and its check box still ticked.
    guide(WindowId::frmLubrication)->close();
    settle();
    EXPECT_FALSE(registry.isLoaded(WindowId::frmLubrication));
    EXPECT_TRUE(box("chkLubrication")->isChecked());
}

TEST_F(GuideWindowTest, ResizingMovesNothingInside)
{
    click(main, "chkBrakes");
    Form *w = guide(WindowId::frmBrakes);
    QWidget *close = control(w, "Command1");
    const QRect before = close->geometry();
    // The window grows by 200 by 150 pixels, yet the button and the text box keep their places and
    // sizes, so the added space stays empty.
    w->resize(w->width() + 200, w->height() + 150);
    settle();
    EXPECT_EQ(close->geometry(), before);
    EXPECT_EQ(textOf(guideDefinitions[1])->geometry(), twipsRect(0, 0, 7455, 8415));
}

} // namespace
