/*
 * Drives the service schedule window through its controls: picking a mileage option fills the work
 * list, and the tests compare that list with what ServiceSchedule::workList gives for the same
 * mileage. The fixture opens the window for each test and keeps it in w, which lines() reads
 * afresh at each call. Printing and message boxes land in the scripted platform, where the tests
 * count and inspect them. The last test does without the fixture and opens the window from the
 * main window and from the service manager, to tell a modal opening from a modeless one.
 */
#include "ui/service/frmServiceCalculator.h"
#include "app/Windows.h"
#include "core/model/service/ServiceSchedule.h"
#include "support/ControlNames.h"
#include "support/Drive.h"
#include "support/ScriptedPlatform.h"
#include "support/TempHome.h"
#include "support/WindowFixture.h"
#include "ui/forms/Twips.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/platform/Text.h"

#include <QListWidget>
#include <QMenuBar>
#include <QRadioButton>
#include <QTimer>

using namespace moltrax;
using namespace moltrax::testing;

namespace {

// Position matters: the name at index i is paired with ServiceSchedule::mileages[i], so opt5000 at
// index 1 has to meet the second mileage. A name added or moved here needs the same change there.
const QStringList optionNames = {"opt1000",  "opt5000",  "opt10000", "opt15000", "opt20000", "opt25000",
                                 "opt30000", "opt35000", "opt40000", "opt45000", "opt50000"};

class frmServiceCalculatorTest : public WindowFixture {
protected:
    void SetUp() override
    {
        w = open(WindowId::frmServiceCalculator);
        ASSERT_NE(w, nullptr);
    }

    QStringList lines() const
    {
        QStringList texts;
        auto *list = control<QListWidget>(w, frmServiceCalculatorControls::workList);
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

    QWidget *w = nullptr;
};

TEST_F(frmServiceCalculatorTest, OpensAtItsPlaceWithNoMileageChosen)
{
    EXPECT_EQ(w->windowTitle(), QString(61, ' ') + "Service Schedule");
    EXPECT_EQ(w->pos(), QPoint(twips(4680), twips(1740)));
    for (const QString &name : optionNames)
        EXPECT_FALSE(control<QRadioButton>(w, name)->isChecked()) << name.toStdString();
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(control<QLabel>(w, frmServiceCalculatorControls::warningCaption)->text(),
              "Service Schedules May Vary Check Your Owners Manual First");
    EXPECT_EQ(control<QLabel>(w, frmServiceCalculatorControls::commentsCaption)->text(), "COMMENTS:");
    // The difference, 7080 twips, is converted once, rather than each end on its own.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(control(w, QString("Line%1").arg(i))->width(), twips(9960 - 2880));
    QStringList menus;
    for (QAction *menu : control<QMenuBar>(w, "menuBar")->actions())
        menus << menu->objectName() + "=" + menu->text();
    EXPECT_EQ(menus,
              QStringList({"mnuPrint=&Print", "mnuMotorcycleServiceSchedule=&Motorcycle Service Schedule Help"}));
    EXPECT_EQ(w->grab().toImage().pixelColor(w->width() - 3, w->height() - 3), QColor(255, 255, 255));
}

TEST_F(frmServiceCalculatorTest, EachMileageShowsItsWorkListWithATickBoxALine)
{
    for (qsizetype i = 0; i < optionNames.size(); ++i) {
        const int mileage = ServiceSchedule::mileages[static_cast<std::size_t>(i)];
        click(w, optionNames[i]);
        QStringList expected;
        for (const std::string &line : ServiceSchedule::workList(mileage))
            expected << toQ(line);
        // A mismatch ends the test here, before the fixed rows below are indexed. The count of 31
        // is checked on its own because a line lost from the schedule itself would be missing from
        // both sides of this comparison.
        ASSERT_EQ(lines(), expected) << mileage;
        EXPECT_EQ(lines().size(), 31) << mileage;
        EXPECT_TRUE(lines()[3].startsWith("Battery you need to:  ")) << mileage;
        EXPECT_TRUE(lines()[27].startsWith("Front Fork Oil you need to:  ")) << mileage;
        auto *list = control<QListWidget>(w, frmServiceCalculatorControls::workList);
        for (int row = 0; row < list->count(); ++row) {
            EXPECT_TRUE(list->item(row)->flags() & Qt::ItemIsUserCheckable);
            EXPECT_EQ(list->item(row)->checkState(), Qt::Unchecked);
        }
        // Covers the options not clicked as well: the one chosen in the previous pass must have
        // been unchecked by this click.
        for (const QString &name : optionNames)
            EXPECT_EQ(control<QRadioButton>(w, name)->isChecked(), name == optionNames[i]) << name.toStdString();
    }
    // The loop ended on opt50000, so this is row 12 of that schedule. The text is compared letter
    // for letter, spelling included.
    EXPECT_EQ(lines()[12], "Steering Head Bearings you need to:  Disasemble lube and inspect as required");
}

TEST_F(frmServiceCalculatorTest, ChoosingAgainReplacesTheListAndDropsTicks)
{
    click(w, "opt25000");
    auto *list = control<QListWidget>(w, frmServiceCalculatorControls::workList);
    list->item(5)->setCheckState(Qt::Checked);
    click(w, "opt5000");
    // The second click lands on an option that is already checked. It must neither append another
    // 31 lines nor bring back the tick set under opt25000.
    click(w, "opt5000");
    EXPECT_EQ(lines().size(), 31);
    EXPECT_EQ(lines()[12], "Steering Head Bearings you need to:  Not at this time");
    for (int row = 0; row < list->count(); ++row)
        EXPECT_EQ(list->item(row)->checkState(), Qt::Unchecked);
}

TEST_F(frmServiceCalculatorTest, PrintsTheWindowAsItStandsAndHelpExplains)
{
    // Printed before any option is chosen, so the document name carries no mileage; the second
    // print, after opt10000, does.
    trigger(w, "mnuPrint");
    click(w, "opt10000");
    trigger(w, "mnuPrint");
    ASSERT_EQ(platform.printed.size(), 2u);
    EXPECT_EQ(platform.printed[0].document, "Service schedule");
    EXPECT_EQ(platform.printed[1].document, "Service schedule 10000 miles");
    EXPECT_EQ(platform.printed[0].form, "client");
    EXPECT_EQ(platform.printed[0].orientation, PageOrientation::Portrait);
    EXPECT_EQ(platform.printed[1].image.size(), control(w, "client")->size());

    platform.setPrinterWorks(false);
    trigger(w, "mnuPrint");
    // A print that fails stays silent. This also leaves the message list empty, so the single
    // message counted below can only be the help text.
    EXPECT_TRUE(platform.messages.empty());

    trigger(w, "mnuMotorcycleServiceSchedule");
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, "Choose your mileage and print the page.");
    EXPECT_EQ(platform.messages[0].style, MessageStyle::Ok);
    EXPECT_EQ(platform.messages[0].title, "Moltrax Motorcycle Service Keeper");
}

TEST_F(frmServiceCalculatorTest, ClosingDiscardsTheListAndReopeningStartsAfresh)
{
    click(w, "opt50000");
    w->close();
    settle();
    EXPECT_FALSE(registry.isLoaded(WindowId::frmServiceCalculator));
    registry.show(WindowId::frmServiceCalculator);
    // The form that w pointed to was unloaded by the close, so the pointer has to be fetched again
    // before lines() uses it.
    w = registry.find(WindowId::frmServiceCalculator);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_FALSE(control<QRadioButton>(w, "opt50000")->isChecked());
}

// Builds its own home, platform and registry in place of the fixture's. The registry holds a
// reference to the platform and is declared after it, so it is destroyed first.
TEST(frmServiceCalculatorOpening, ModalFromTheMainWindowAndToTheFrontWhenTheServiceManagerHasItOpen)
{
    TempHome home;
    ScriptedPlatform platform;
    WindowRegistry registry{platform};
    defineWindows(registry);
    registry.show(WindowId::frmMain2);
    QWidget *main = registry.find(WindowId::frmMain2);

    for (const char *opener : {"cmdMaint", frmMain2Controls::yearCaption}) {
        bool sawModal = false;
        // Has to be queued before the click, because a modal opening does not return until the
        // window is closed. The callback runs inside that modal loop, notes the modality and
        // closes the window; without the close the click below would never come back.
        QTimer::singleShot(0, [&] {
            Form *schedule = registry.find(WindowId::frmServiceCalculator);
            sawModal = schedule && schedule->isVisible() && schedule->windowModality() == Qt::ApplicationModal;
            if (schedule)
                schedule->close();
        });
        if (QString(opener) == frmMain2Controls::yearCaption)
            QTest::mouseClick(control(main, opener), Qt::LeftButton);
        else
            click(main, opener);
        settle();
        EXPECT_TRUE(sawModal) << opener;
        EXPECT_FALSE(registry.isLoaded(WindowId::frmServiceCalculator)) << opener;
    }

    // Opened modeless by the service manager, the main window's button only brings it to the front.
    click(main, frmMain2Controls::serviceButton);
    trigger(registry.find(WindowId::frmService), "mnuServiceSchedule");
    Form *schedule = registry.find(WindowId::frmServiceCalculator);
    ASSERT_NE(schedule, nullptr);
    click(schedule, "opt10000");
    click(main, "cmdMaint"); // returns at once: no modal loop is started
    // The same pointer means that no second window was made. The 31 lines below show that the
    // choice of opt10000 survived too.
    EXPECT_EQ(registry.find(WindowId::frmServiceCalculator), schedule);
    EXPECT_TRUE(schedule->isVisible());
    EXPECT_EQ(schedule->windowModality(), Qt::NonModal);
    EXPECT_EQ(control<QListWidget>(schedule, frmServiceCalculatorControls::workList)->count(), 31);
}

} // namespace
