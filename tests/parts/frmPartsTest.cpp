/*
 * Drives the parts window on real files in the test's home folder and compares the lists it shows,
 * the questions and messages it raises and what it leaves on disk. The setup fixes the clock and
 * writes two service files for one motorcycle, and the distances and ages expected in the tests
 * follow from those readings. The helpers fill in the tabs as a rider would, read the lists back
 * as text and read the parts file afresh. Parts must be chosen in a list before a button acts on
 * them, and the answer to a question must be given before the click that raises it.
 */
#include "core/model/costs/Expenses.h"
#include "core/model/parts/Parts.h"
#include "core/model/service/ServiceFile.h"
#include "support/Drive.h"
#include "support/WindowFixture.h"
#include "support/files/Bytes.h"
#include "support/files/SampleRecords.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/parts/TreadChart.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

using namespace moltrax;
using namespace moltrax::testing;

namespace {

// The Road King read at 10,000 miles in January 2025 and at 18,000 on the day the tests run.
class frmPartsTest : public UsWindowFixture {
protected:
    // The clock and both service files have to be in place before the window opens, as it shows
    // the last reading from the start. A fatal failure here keeps the test body from running, so
    // the tests can use the window without checking it again.
    void SetUp() override
    {
        platform.setNow(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
        ServiceRecord service = roadKingService("1/10/2025", "10,000");
        ASSERT_TRUE(writeServiceFile(home.moltrax() / "King.mrs", service));
        // The same record is changed and written under a second name, which gives one motorcycle
        // two readings 8,000 miles apart.
        service.date = "6/15/2026";
        service.odometer = "18,000";
        ASSERT_TRUE(writeServiceFile(home.moltrax() / "King later.mrs", service));
        w = open(WindowId::frmParts);
        ASSERT_NE(w, nullptr);
    }

    // Every row of a list, its cells joined; a part taken off stands indented under its kind.
    QStringList rows(const char *list) const
    {
        QStringList shown;
        auto *tree = control<QTreeWidget>(w, list);
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            QStringList cells;
            for (int c = 0; c < tree->columnCount(); ++c)
                cells << (*it)->text(c);
            // Only empty cells at the end are dropped, so a heading reads just "Rear tyre"; an
            // empty cell in the middle keeps its place, and the field numbers used by the tests
            // stay right.
            while (!cells.isEmpty() && cells.back().isEmpty())
                cells.removeLast();
            shown << ((*it)->parent() ? QStringLiteral("  ") : QString()) + cells.join(" | ");
        }
        return shown;
    }
    // The first cells of the list's parts, as far as `columns`.
    QStringList firstCells(const char *list, int columns) const
    {
        QStringList shown;
        // Fields are counted from 0, so 4 columns keep fields 0 to 3. Tests use this to leave out
        // the later cells, which they do not mean to check.
        for (const QString &row : rows(list))
            shown << row.section(" | ", 0, columns - 1);
        return shown;
    }

    // Fits a part through the first tab. Every box is typed anew, and a price or date code not
    // given is emptied, so nothing is left over from an earlier call.
    void fit(const QString &kind, const QString &name, const QString &date, const QString &odometer,
             const QString &price = {}, const QString &dateCode = {})
    {
        control<QTabWidget>(w, "tabChanges")->setCurrentIndex(0);
        // Typed rather than picked from the list, so a test can also try another spelling of a
        // kind.
        control<QComboBox>(w, "cboKind")->setEditText(kind);
        type(w, "txtName", name);
        type(w, "txtFitDate", date);
        type(w, "txtFitOdometer", odometer);
        type(w, "txtPrice", price);
        type(w, "txtDateCode", dateCode);
        click(w, "cmdFit");
    }

    // Chooses the parts of those names in the list, and only them.
    void choose(const char *list, const QStringList &names)
    {
        auto *tree = control<QTreeWidget>(w, list);
        // The fitted list shows the kind first and the name second; in the removed list the kind
        // is the heading above, so the name is in the first cell.
        const int column = QString::fromLatin1(list) == "lstFitted" ? 1 : 0;
        tree->clearSelection();
        // Headings carry no data under this role and are skipped. A name may stand for several
        // parts: "Angel GT" picks the front tyre and the rear one.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).isValid() && names.contains((*it)->text(column))) {
                // Select adds the row to those already chosen; the plain call would leave only the
                // last one selected.
                tree->setCurrentItem(*it, 0, QItemSelectionModel::Select);
            }
    }

    // Taking off and fitting again share one tab and its two boxes, and the button decides which
    // is done. It acts on the parts chosen beforehand.
    void offOrOn(const char *button, const QString &date, const QString &odometer)
    {
        control<QTabWidget>(w, "tabChanges")->setCurrentIndex(1);
        type(w, "txtOffDate", date);
        type(w, "txtOffOdometer", odometer);
        click(w, button);
    }

    // Reads the file itself, not the window, so a change that was only shown would be noticed.
    // EXPECT is used because ASSERT cannot return from a function with a result; an unreadable
    // file therefore counts as a failure and gives an empty list.
    std::vector<Part> partsOnDisk() const
    {
        const auto read = readPartsList(home.moltrax() / partsFileName);
        EXPECT_TRUE(read);
        return read ? read->parts : std::vector<Part>();
    }

    QString text(const char *label) const { return control<QLabel>(w, label)->text(); }

    // Has to be set again by a test that unloads the window and opens it anew.
    Form *w = nullptr;
};

// Three tyres follow each other, going on at 10,000, 12,000 and 15,000 miles. The first therefore
// did 2,000 miles and the second 3,000, and the expected life of 2,500 lies midway between them.
TEST_F(frmPartsTest, ANewTyreTakesTheOldOneOffForTheReasonGivenAndThoseTakenOffAreListedBestFirstAndCounted)
{
    fit("Rear tyre", "Michelin Road 5", "1/10/2025", "10,000");
    EXPECT_TRUE(platform.choicesShown.empty()) << "nothing came off";
    // 18,000 less 10,000 is 8,000 miles, and from 1/10/2025 to the fixed 6/15/2026 is 17 full
    // months, the days left over not being counted.
    EXPECT_EQ(firstCells("lstFitted", 5),
              QStringList({"Rear tyre | Michelin Road 5 | 1/10/2025 | 8,000 mi | 17 months"}));
    EXPECT_TRUE(text("lblLife").contains("by the default for rear tyres.")) << text("lblLife").toStdString();

    // Answers are given by position in the list of reasons, so 0 is "Worn out".
    platform.answerChoice(0);
    // The odd capitals still name the same kind; otherwise the first tyre would stay on and no
    // question would come.
    fit("rear TYRE", "Michelin Road 6", "6/1/2025", "12,000");
    ASSERT_EQ(platform.choicesShown.size(), 1u);
    EXPECT_EQ(platform.choicesShown[0].prompt, "The rear tyre Michelin Road 5 comes off. Why?");
    EXPECT_EQ(platform.choicesShown[0].items, QStringList({"Worn out", "Damaged", "Swapped for another", "Sold"}));
    platform.answerChoice(0);
    fit("Rear tyre", "Michelin Road 7", "3/1/2026", "15,000");
    EXPECT_EQ(firstCells("lstFitted", 5),
              QStringList({"Rear tyre | Michelin Road 7 | 3/1/2026 | 3,000 mi | 3 months"}));
    // The one that went further first, though it came off later.
    EXPECT_EQ(rows("lstRemoved"),
              QStringList({"Rear tyre", "  Michelin Road 6 | 6/1/2025 | 3/1/2026 | 3,000 mi | 8 months | worn out",
                           "  Michelin Road 5 | 1/10/2025 | 6/1/2025 | 2,000 mi | 4 months | worn out"}));
    // The new one is the part chosen, its figures told below the list.
    // Two worn out on this bike make its own history, which now says how long a rear tyre lasts.
    EXPECT_TRUE(text("lblLife").startsWith("Rear tyre: Michelin Road 7: 3,000 mi done in 3 months. Expected to "
                                           "last 2,500 mi, by what 2 earlier rear tyres did (2,000 mi to 3,000 mi)."))
        << text("lblLife").toStdString();

    const std::vector<Part> parts = partsOnDisk();
    ASSERT_EQ(parts.size(), 3u);
    // One reading serves both tyres: the old one comes off at the odometer where the next goes on.
    const double off[] = {12000, 15000};
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(parts[i].fitments.size(), 1u);
        // Stops the test here if the tyre was never taken off, since the next line reads through
        // the optional.
        ASSERT_TRUE(parts[i].fitments[0].off);
        EXPECT_EQ(parts[i].fitments[0].off->odometer, off[i]);
        EXPECT_EQ(parts[i].fitments[0].why, RemovalReason::Worn);
    }
    EXPECT_TRUE(parts[2].fitted());
    // The file keeps the kind as a fixed key, not as the words typed or shown.
    EXPECT_EQ(parts[2].kind, "rear_tyre");
}

// A summer set off for the winter and on again carries on from where it was.
TEST_F(frmPartsTest, ASetTakenOffAndFittedAgainCarriesOnItsDistance)
{
    // Both tyres get the same name on purpose, so that one choice by name takes the pair.
    fit("Front tyre", "Angel GT", "1/10/2025", "10,000");
    fit("Rear tyre", "Angel GT", "1/10/2025", "10,000");
    choose("lstFitted", {"Angel GT"});
    EXPECT_TRUE(control<QPushButton>(w, "cmdTakeOff")->isEnabled());
    // The folder read again meanwhile keeps the set chosen.
    control<QTimer>(w, "tmrReread")->start(0);
    // Waits until the reread has really happened; the two rows must still be selected afterwards,
    // or the next button would act on nothing.
    ASSERT_TRUE(nextTick(w, "tmrReread"));
    EXPECT_EQ(control<QTreeWidget>(w, "lstFitted")->selectedItems().size(), 2);

    // Cancelled: nothing comes off.
    const std::string before = readBytes(home.moltrax() / partsFileName);
    // No value stands for a question that was cancelled. The file is compared byte for byte, so
    // even rewriting it differently would fail.
    platform.answerChoice(std::nullopt);
    offOrOn("cmdTakeOff", "10/1/2025", "13,000");
    EXPECT_EQ(readBytes(home.moltrax() / partsFileName), before);
    EXPECT_EQ(rows("lstFitted").size(), 2);

    // Off before it was on: the change is refused, and says why.
    platform.answerChoice(0);
    const std::size_t said = platform.messages.size();
    // Both values lie before the fitting on 1/10/2025 at 10,000.
    offOrOn("cmdTakeOff", "1/1/2025", "9,900");
    ASSERT_EQ(platform.messages.size(), said + 1);
    EXPECT_EQ(platform.lastMessage().title, "Tyres and Parts");
    EXPECT_EQ(readBytes(home.moltrax() / partsFileName), before);
    EXPECT_EQ(control<QLineEdit>(w, "txtOffDate")->text(), "1/1/2025") << "what was typed stays to be put right";
    EXPECT_EQ(control<QTreeWidget>(w, "lstFitted")->selectedItems().size(), 2);

    // Position 2 is "Swapped for another", which the list then shows as "swapped". One question
    // covers both tyres.
    platform.answerChoice(2);
    offOrOn("cmdTakeOff", "10/1/2025", "13,000");
    EXPECT_EQ(platform.choicesShown.back().prompt, "Why do these 2 parts come off?");
    EXPECT_TRUE(rows("lstFitted").isEmpty());
    EXPECT_EQ(rows("lstRemoved"),
              QStringList({"Front tyre", "  Angel GT | 1/10/2025 | 10/1/2025 | 3,000 mi | 8 months | swapped",
                           "Rear tyre", "  Angel GT | 1/10/2025 | 10/1/2025 | 3,000 mi | 8 months | swapped"}));
    // With the tyres gone from the fitted list nothing is chosen, so the button goes off.
    EXPECT_FALSE(control<QPushButton>(w, "cmdTakeOff")->isEnabled());

    choose("lstRemoved", {"Angel GT"});
    // No answer is prepared for the refit, and the count must stay the same: a reason is asked
    // only when another part has to make way.
    const std::size_t asked = platform.choicesShown.size();
    offOrOn("cmdRefit", "4/1/2026", "16,500");
    EXPECT_EQ(platform.choicesShown.size(), asked) << "no other part of those kinds was on";
    // 3,000 miles last year and 1,500 since April, not 18,000 less 10,000.
    EXPECT_EQ(firstCells("lstFitted", 4), QStringList({"Front tyre | Angel GT | 4/1/2026 | 4,500 mi",
                                                       "Rear tyre | Angel GT | 4/1/2026 | 4,500 mi"}));
    EXPECT_TRUE(rows("lstRemoved").isEmpty());
    // Fitting again adds a second fitment to the same part instead of making a new part, which is
    // how the earlier distance is carried on.
    for (const Part &part : partsOnDisk())
        EXPECT_EQ(part.fitments.size(), 2u);
}

TEST_F(frmPartsTest, TreadReadingsAreDrawnOverTheTyresDistanceInTheUnitTyped)
{
    fit("Chain", "DID 530", "1/10/2025", "10,000");
    choose("lstFitted", {"DID 530"});
    for (const char *box : {"txtTread", "cmdAddReading"})
        EXPECT_FALSE(control(w, box)->isEnabled()) << box << ": a chain has no tread";

    // Made in the first week of 2025, which began on Monday, December 30, 2024.
    fit("Rear tyre", "Road 6", "1/10/2025", "10,000", {}, "0125");
    choose("lstFitted", {"Road 6"});
    // The chain is in the list too, so the row is found by name first. Field 4 is the time on the
    // motorcycle and field 5 the age since it was made; counted from 12/30/2024 that is also 17
    // full months.
    EXPECT_EQ(rows("lstFitted").filter("Road 6").value(0).section(" | ", 4, 5), "17 months | 17 months ago");
    control<QTabWidget>(w, "tabChanges")->setCurrentIndex(2);
    const std::pair<const char *, const char *> readings[] = {{"1/10/2025", "10,000"}, {"1/10/2026", "16,000"}};
    const char *depths[] = {"6.0", "3.5"};
    for (int i = 0; i < 2; ++i) {
        type(w, "txtTreadDate", readings[i].first);
        type(w, "txtTreadOdometer", readings[i].second);
        type(w, "txtTread", depths[i]);
        click(w, "cmdAddReading");
    }
    const auto *chart = control<TreadChart>(w, "chtTread");
    ASSERT_EQ(chart->points(), 2);
    const auto *line = static_cast<QLineSeries *>(chart->chart()->series().front());
    // The chart runs along the tyre's own distance, not the odometer: 10,000 less 10,000 is 0, and
    // 16,000 less 10,000 is 6,000.
    EXPECT_EQ(line->at(0), QPointF(0, 6.0));
    EXPECT_EQ(line->at(1), QPointF(6000, 3.5));
    EXPECT_TRUE(text("lblLife").contains("Tread 3.5 mm")) << text("lblLife").toStdString();

    // A reading in 32nds draws the chart in them.
    type(w, "txtTreadDate", "6/15/2026");
    // Left empty, the odometer is taken from the motorcycle's reading for that day, 18,000, which
    // puts the point at 8,000.
    type(w, "txtTreadOdometer", "");
    type(w, "txtTread", "3");
    auto *unit = control<QComboBox>(w, "cboTreadUnit");
    unit->setCurrentIndex(unit->findText("32nds of an inch"));
    click(w, "cmdAddReading");
    ASSERT_EQ(chart->points(), 3);
    // The line is fetched again because a new reading redraws the chart, and the earlier pointer
    // may no longer be the line shown.
    line = static_cast<QLineSeries *>(chart->chart()->series().front());
    // One 32nd of an inch is 25.4 / 32 = 0.79375 mm, so the first reading of 6.0 mm becomes about
    // 7.56. The division is not exact, hence the tolerance.
    EXPECT_NEAR(line->at(0).y(), 6.0 / (25.4 / 32), 1e-9);
    EXPECT_EQ(line->at(2), QPointF(8000, 3));
    EXPECT_EQ(chart->chart()->axes(Qt::Vertical).front()->titleText(), "32nds");
    const std::vector<Part> parts = partsOnDisk();
    ASSERT_EQ(parts.size(), 2u);
    // The chain was fitted first, so the tyre is the second part.
    ASSERT_EQ(parts[1].treads.size(), 3u);
    // Stored as typed, 3 in 32nds, and not turned into millimetres like the readings before it.
    EXPECT_EQ(parts[1].treads[2].unit, TreadUnit::ThirtySeconds);
    EXPECT_EQ(parts[1].treads[2].depth, 3);
}

TEST_F(frmPartsTest, WhatCannotBeReadIsSaidAndNothingIsWritten)
{
    struct Case {
        const char *name, *date, *odometer, *price, *message;
    };
    // Each row has one thing wrong and the rest in order, so the message can only come from that
    // one. The date 6/16/2026 is a single day after the fixed clock.
    const Case cases[] = {
        {"", "1/10/2025", "10,000", "", "Type the part's brand and model."},
        {"Road 6", "13/45/2025", "10,000", "",
         "The date \"13/45/2025\" cannot be read. Type it as 6/15/2026 or 2026-06-15."},
        {"Road 6", "6/16/2026", "10,000", "", "6/16/2026 is still to come: record what was done."},
        {"Road 6", "1/10/2025", "ten", "", "The odometer reading \"ten\" is not a number."},
        {"Road 6", "1/10/2025", "10,000", "lots", "\"lots\" is not an amount of money."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        fit("Rear tyre", c.name, c.date, c.odometer, c.price);
        ASSERT_FALSE(platform.messages.empty());
        EXPECT_EQ(platform.lastMessage().text, c.message);
        EXPECT_EQ(platform.lastMessage().title, "Tyres and Parts");
        // The setup makes no parts file, so finding one would mean that a refused part was written
        // after all.
        EXPECT_FALSE(std::filesystem::exists(home.moltrax() / partsFileName));
    }
}

// The rider's own life, for the kind or for one part, comes before the default, and the window says which rule it
// took.
TEST_F(frmPartsTest, ALifeOfTheRidersOwnIsTheRuleTheWindowNames)
{
    fit("Rear tyre", "Road 6", "1/10/2025", "10,000");
    choose("lstFitted", {"Road 6"});
    control<QTabWidget>(w, "tabChanges")->setCurrentIndex(4);
    // The label is split at ". " and its second sentence taken, which names the life and its rule;
    // the closing full stop goes with the split, so the texts below end without one.
    const auto expected = [&] { return text("lblLife").section(". ", 1, 1); };
    EXPECT_TRUE(expected().endsWith("by the default for rear tyres")) << expected().toStdString();

    type(w, "txtLifeDistance", "12,000");
    click(w, "cmdSaveKindLife");
    EXPECT_EQ(expected(), "Expected to last 12,000 mi, by your own for rear tyres on this motorcycle");
    // 8,000 miles done of 12,000 is 66.7 percent, shown as 67. The field is the seventh cell,
    // counted from 0.
    EXPECT_EQ(firstCells("lstFitted", 7).value(0).section(" | ", 6), "67% by distance");

    type(w, "txtLifeDistance", "8,000");
    click(w, "cmdSavePartLife");
    EXPECT_EQ(expected(), "Expected to last 8,000 mi, by your own for this part");
    EXPECT_EQ(firstCells("lstFitted", 7).value(0).section(" | ", 6), "100% by distance");
    // A part that has done 8,000 of 8,000 miles already counts as overdue; it need not go past its
    // life.
    EXPECT_EQ(firstCells("lstFitted", 9).value(0).section(" | ", 8), "overdue");

    type(w, "txtLifeMonths", "many");
    click(w, "cmdSavePartLife");
    EXPECT_EQ(platform.lastMessage().text, "\"many\" is not a number of months.");
    // The distance box still holds a good 8,000, but one unreadable box refuses the whole save, so
    // the life on disk is as it was.
    EXPECT_EQ(partsOnDisk().at(0).life.distance, 8000);

    // Emptied, the part follows its kind again.
    type(w, "txtLifeDistance", "");
    type(w, "txtLifeMonths", "");
    click(w, "cmdSavePartLife");
    EXPECT_EQ(expected(), "Expected to last 12,000 mi, by your own for rear tyres on this motorcycle");
}

// A part fitted from the command line or another Moltrax shows without closing the window, and what is being typed
// stays.
TEST_F(frmPartsTest, APartFittedElsewhereShowsAndWhatIsTypedStays)
{
    // Typed before the file changes, so that the reread has something it could wipe out.
    type(w, "txtName", "Road 6");
    // Changes the file directly, without going through the window. The function handed over
    // returns whether the part could be fitted.
    const auto changed = changePartsList(home.moltrax() / partsFileName, [](PartsList &list) {
        Part chain;
        // The same motorcycle the window is open on; a part of another would not be listed here.
        chain.bike = {"1HD1FRW", "2004", "Harley-Davidson", "Road King"};
        chain.kind = "chain";
        chain.name = "DID 530";
        return fitNewPart(
                   list, chain,
                   {{std::chrono::year(2025), std::chrono::March, std::chrono::day(1)}, 11000, DistanceUnit::Miles})
            .has_value();
    });
    ASSERT_TRUE(changed);
    // Nothing is clicked: the window has to notice the change by itself, within five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows("lstFitted").size() == 1; }, 5000));
    EXPECT_EQ(firstCells("lstFitted", 4), QStringList({"Chain | DID 530 | 3/1/2025 | 7,000 mi"}));
    EXPECT_EQ(control<QLineEdit>(w, "txtName")->text(), "Road 6");
}

// A motorcycle kept in kilometres: its readings are typed and its distances shown in them, as its service files'
// odometers are.
TEST_F(frmPartsTest, AMotorcycleKeptInKilometresIsShownAndTypedInThem)
{
    // The window is closed and opened again so that it starts with the units file written below.
    // Until then the old pointer must not be used.
    registry.unload(WindowId::frmParts);
    settle();
    writeBytes(home.moltrax() / "fuelunits.csv", "vin,year,make,model,distance_unit,quantity_unit,economy_unit\r\n"
                                                 "1HD1FRW,2004,Harley-Davidson,Road King,km,L,km/L\r\n");
    w = open(WindowId::frmParts);
    ASSERT_NE(w, nullptr);
    // The figure is not converted: the 18,000 of the service file is simply taken as kilometres,
    // and a chain fitted at 12,000 has therefore done 6,000 km.
    EXPECT_TRUE(text("lblReading").startsWith("Last reading 18,000 km on 6/15/2026"))
        << text("lblReading").toStdString();
    EXPECT_EQ(control<QLineEdit>(w, "txtFitOdometer")->placeholderText(), "km");
    fit("Chain", "DID 530", "3/1/2025", "12,000");
    EXPECT_EQ(firstCells("lstFitted", 4), QStringList({"Chain | DID 530 | 3/1/2025 | 6,000 km"}));
    const std::vector<Part> parts = partsOnDisk();
    ASSERT_EQ(parts.size(), 1u);
    // The unit is stored with the reading itself, so the file does not depend on the units file to
    // be understood.
    EXPECT_EQ(parts[0].fitments[0].on.unit, DistanceUnit::Kilometres);
    EXPECT_EQ(parts[0].fitments[0].on.odometer, 12000);
}

// A parts file this version cannot read is never written over: the window shows it and changes nothing.
TEST_F(frmPartsTest, APartsFileThatCannotBeReadIsSaidAndKeptAsItIs)
{
    registry.unload(WindowId::frmParts);
    settle();
    // Neither the heading nor the quote that never closes can be read as a parts list.
    writeBytes(home.moltrax() / partsFileName, "not,a,parts,file\r\n\"open quote\r\n");
    w = open(WindowId::frmParts);
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(platform.messages.empty());
    EXPECT_TRUE(platform.messages.back().text.contains("parts.csv")) << platform.messages.back().text.toStdString();
    EXPECT_EQ(text("lblNotice"), "The parts file could not be read: nothing is changed here until it can.");
    // Each of these buttons would write the file, so all are off while it cannot be read.
    for (const char *button : {"cmdFit", "cmdTakeOff", "cmdRefit", "cmdAddReading", "cmdSavePrice"})
        EXPECT_FALSE(control(w, button)->isEnabled()) << button;
    // Compared byte for byte, which also shows that merely opening the window leaves the file
    // alone.
    EXPECT_EQ(readBytes(home.moltrax() / partsFileName), "not,a,parts,file\r\n\"open quote\r\n");
}

// A part's price is an expense of the costs; its receipts are attached there.
TEST_F(frmPartsTest, APriceGoesToTheCostsWhereItsReceiptsAreAttached)
{
    fit("Rear tyre", "Road 6", "3/1/2026", "15,000", "210.00");
    choose("lstFitted", {"Road 6"});
    EXPECT_EQ(control<QLineEdit>(w, "txtPartPrice")->text(), "210.00");
    EXPECT_EQ(text("lblReceipts"), "0 receipts attached.");
    // The price is looked up in the expenses file, not in the parts file.
    const auto expenses = readExpenses(home.moltrax() / expensesFileName);
    ASSERT_TRUE(expenses);
    ASSERT_EQ(expenses->expenses.size(), 1u);
    // Amounts are whole cents, so 210.00 is 21000 and the later 195.50 is 19550.
    EXPECT_EQ(expenses->expenses[0].amount, (Money{21000, "USD"}));

    control<QTabWidget>(w, "tabChanges")->setCurrentIndex(3);
    type(w, "txtPartPrice", "195.50");
    click(w, "cmdSavePrice");
    EXPECT_EQ(readExpenses(home.moltrax() / expensesFileName)->expenses.at(0).amount, (Money{19550, "USD"}));

    click(w, "cmdReceipts");
    Form *costs = registry.find(WindowId::frmCosts);
    ASSERT_NE(costs, nullptr);
    EXPECT_TRUE(costs->isVisible());
    // The costs window must open with this very expense as its current row, so that receipts go to
    // the right one.
    const QTreeWidgetItem *chosen = control<QTreeWidget>(costs, "lstCosts")->currentItem();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->text(4), "$195.50");
    // A shorter period could leave the expense out of the list, and then it could not be the
    // chosen row.
    EXPECT_EQ(control<QComboBox>(costs, "cboPeriod")->currentText(), "All time");
}

TEST_F(frmPartsTest, OpensOnTheMotorcycleInHandWithItsLastReadingAndRidingRate)
{
    EXPECT_EQ(control<QComboBox>(w, "cboMotorcycle")->currentText(), "2004 Harley-Davidson Road King");
    // The rate comes from the two service files: 8,000 miles in 521 days is about 15.4 a day, or
    // 467 in a month of average length.
    EXPECT_EQ(text("lblReading"), "Last reading 18,000 mi on 6/15/2026, riding about 467 mi a month");
    EXPECT_EQ(text("lblLife"), "No parts recorded yet: fit the first one below.");
}

} // namespace
