/*
 * Runs the window in which a rider keeps a motorcycle's parts: what is fitted, what came off,
 * tread, price and expected life. readFiles loads the data files into members, workOut turns them
 * into `shown` for the motorcycle chosen, and showLists and showPart put that on screen. Changes
 * go the other way: a handler checks the boxes, has changeParts or setPartPrice save, and then
 * refreshes the window. `chosen` holds the id of the part shown in detail and ties the lists,
 * chart and boxes together. Ids outlive a refresh; pointers into `shown`, `parts` and `bikes` do
 * not.
 */
#include "ui/parts/frmParts.h"

#include "core/model/costs/Receipts.h"
#include "core/model/history/ServiceHistoryFolder.h"
#include "core/model/parts/PartFigures.h"
#include "ui/forms/Controls.h"
#include "ui/forms/FileErrorText.h"
#include "ui/forms/FolderWatch.h"
#include "ui/forms/LaidOut.h"
#include "ui/forms/LocaleText.h"
#include "ui/forms/MoneyText.h"
#include "ui/forms/PartText.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/parts/TreadChart.h"
#include "ui/platform/MoltraxFolder.h"
#include "ui/platform/Platform.h"
#include "ui/platform/Text.h"
#include "ui/state/CostsWindow.h"
#include "ui/state/MotorcycleInHand.h"

#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace moltrax {

namespace {

const QString windowTitleText = QStringLiteral("Tyres and Parts");
const QString noFigure = QStringLiteral("—");

// The order must match both the headings given to partList in buildUi and the cell texts built in
// showFitted; a column moved in one place has to move in all three. KindColumn has to stay 0,
// because chosenIn, choose and showLists read a row's id from column 0.
enum FittedColumn {
    KindColumn,
    NameColumn,
    FittedColumn,
    DistanceColumn,
    AgeColumn,
    MadeColumn,
    UsedColumn,
    EstimateColumn,
    StateColumn
};
// Kept in step with the headings of lstRemoved and the cells in showRemoved. RemovedNameColumn is
// 0 for the same reason as KindColumn: the id of the row is looked up there.
enum RemovedColumn {
    RemovedNameColumn,
    RemovedOnColumn,
    RemovedOffColumn,
    RemovedDistanceColumn,
    RemovedAgeColumn,
    RemovedWhyColumn
};

// The answers to "why does it come off", in the order of RemovalReason.
const QStringList reasonChoices = {QStringLiteral("Worn out"), QStringLiteral("Damaged"),
                                   QStringLiteral("Swapped for another"), QStringLiteral("Sold")};

// Only exactly 1 takes the singular, so 0 and 2 both take `many`: "1 receipt", "0 receipts".
QString counted(long long n, const char *one, const char *many)
{
    return wholeText(n) + QLatin1Char(' ') + QString::fromLatin1(n == 1 ? one : many);
}

QString unitText(DistanceUnit unit)
{
    return toQ(std::string(unitSymbol(unit)));
}

QString kindName(const std::string &kind)
{
    return toQ(std::string(partKindName(kind)));
}

// An unknown day gives empty text, which leaves its cell blank.
QString day(const std::optional<std::chrono::year_month_day> &date)
{
    return date ? dayText(*date) : QString();
}

// Later leaves the switch and shares the last return, so a value outside the enumeration also gets
// the plain colour instead of running off the end of the function.
QColor stateColour(DueState state)
{
    switch (state) {
    case DueState::Overdue:
        return laidOut::overdue;
    case DueState::DueSoon:
        return laidOut::dueSoon;
    case DueState::Later:
        break;
    }
    return laidOut::later;
}

// A tyre's tread in the unit its latest reading was typed in: a rider who measures in 32nds reads the chart in
// them.
constexpr double mmPerThirtySecond = 25.4 / 32;
// Takes millimetres whatever the unit asked for. One 32nd of an inch is 0.79375 mm, so 6.35 mm
// comes out as 8 in 32nds and stays 6.35 in millimetres.
double inUnit(double mm, TreadUnit unit)
{
    return unit == TreadUnit::Millimetres ? mm : mm / mmPerThirtySecond;
}
QString treadUnitText(TreadUnit unit)
{
    return unit == TreadUnit::Millimetres ? QStringLiteral("mm") : QStringLiteral("32nds");
}

// Makes either list of the window with the look and selection rules they share. The caller adds
// what differs: lstFitted drops the branch marks, and showRemoved puts group rows in lstRemoved.
QTreeWidget *partList(QWidget *parent, const char *name, const QString &accessibleName, const QStringList &headings)
{
    auto *list = named(new QTreeWidget(parent), name);
    list->setHeaderLabels(headings);
    list->setAccessibleName(accessibleName);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    // A set is taken off and fitted again together: both tyres chosen at once.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setStyleSheet(listStyleSheet(QStringLiteral("QTreeWidget")));
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Room for about five lines of text at the font in use: with a line height of 15 the list is
    // never squeezed below 91 pixels.
    list->setMinimumHeight(5 * list->fontMetrics().height() + 16);
    return list;
}

// A page of the tabs: a grid of captions above their boxes.
QWidget *page(QTabWidget *tabs, const char *name, const QString &title, QGridLayout *&grid)
{
    auto *made = named(new QWidget(tabs), name);
    made->setAutoFillBackground(true);
    paint(made, QPalette::Window, laidOut::black);
    // Handed back through the reference. buildUi uses one variable for all five pages, so
    // everything that belongs on a page must be added before the next call points the variable at
    // another grid.
    grid = new QGridLayout(made);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    tabs->addTab(made, title);
    return made;
}

// The sample is never shown; it only sets the least width, its own text width plus 16 pixels.
// Without a sample the box keeps the width the layout gives it, as txtName does.
QLineEdit *box(QWidget *parent, const char *name, const QString &sample = {})
{
    auto *made = named(new QLineEdit(parent), name);
    if (!sample.isEmpty())
        made->setMinimumWidth(made->fontMetrics().horizontalAdvance(sample) + 16);
    return made;
}

// Why a change of the parts list was refused, or nothing when it was made.
template <class Result> std::optional<std::string> refusalOf(const Result &result)
{
    // Brings the results of the parts functions into the one shape changeParts asks for: a text
    // means refused, nothing means accepted. The value of a successful result is dropped, so
    // cmdFit_Click, which needs the new id, unpacks its result itself.
    if (!result)
        return result.error();
    return std::nullopt;
}

} // namespace

// Only the controls are made here. No file is read before formLoad, so until then the motorcycle
// box is empty and currentBike answers null.
frmParts::frmParts(WindowRegistry &registry)
    : Form(registry, WindowId::frmParts,
           Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    buildUi();
}

// Makes and connects each control once. The tab pages are built one after another on the shared
// `grid` variable, and the sample texts set how wide their boxes are. The refresh methods later
// change only contents and enabled states.
void frmParts::buildUi()
{
    auto *layout =
        laidOutWindow(this, windowTitleText, QStringLiteral("wrench.svg"), QStringLiteral("Tyres and parts"));

    auto *choice = new QHBoxLayout;
    cboMotorcycle = named(new QComboBox(this), "cboMotorcycle");
    cboMotorcycle->setMinimumWidth(240);
    choice->addWidget(caption(this, QStringLiteral("&Motorcycle"), cboMotorcycle));
    choice->addWidget(cboMotorcycle);
    choice->addSpacing(12);
    lblReading = named(caption(this, {}), "lblReading");
    choice->addWidget(lblReading, 1);
    layout->addLayout(choice);
    // currentIndexChanged also fires when code changes the index, not just on a click, which is
    // why fillMotorcycles blocks the box's signals while it refills it.
    connect(cboMotorcycle, &QComboBox::currentIndexChanged, this, &frmParts::cboMotorcycle_Click);

    lblNotice = notice(this, "lblNotice");
    // Hidden until workOut has something to say about the parts file.
    lblNotice->hide();
    layout->addWidget(lblNotice);

    // The lists on the left; the tread and the changes on the right.
    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    lstFitted = partList(this, "lstFitted", QStringLiteral("Parts fitted now"),
                         {QStringLiteral("Kind"), QStringLiteral("Part"), QStringLiteral("Fitted"),
                          QStringLiteral("Distance"), QStringLiteral("Age"), QStringLiteral("Made"),
                          QStringLiteral("Life used"), QStringLiteral("Estimate"), QStringLiteral("State")});
    // The fitted parts are a flat list, so there is nothing to unfold; lstRemoved keeps the marks
    // for its groups by kind.
    lstFitted->setRootIsDecorated(false);
    left->addWidget(caption(this, QStringLiteral("Fitted &now"), lstFitted));
    left->addWidget(lstFitted, 3);
    lblLife = named(caption(this, {}), "lblLife");
    lblLife->setWordWrap(true);
    lblLife->setFont(font());
    paint(lblLife, QPalette::WindowText, laidOut::listText);
    left->addWidget(lblLife);
    lstRemoved = partList(this, "lstRemoved", QStringLiteral("Parts taken off, best first"),
                          {QStringLiteral("Part"), QStringLiteral("Fitted"), QStringLiteral("Taken off"),
                           QStringLiteral("Distance"), QStringLiteral("Age"), QStringLiteral("Why")});
    left->addWidget(caption(this, QStringLiteral("Taken &off, best first"), lstRemoved));
    left->addWidget(lstRemoved, 2);
    body->addLayout(left, 3);
    // Clearing or selecting rows from code raises this signal as well. The methods that do so hold
    // a QSignalBlocker, or these handlers would run in the middle of a refill and change `chosen`.
    connect(lstFitted, &QTreeWidget::itemSelectionChanged, this, &frmParts::lstFitted_Click);
    connect(lstRemoved, &QTreeWidget::itemSelectionChanged, this, &frmParts::lstRemoved_Click);

    auto *right = new QVBoxLayout;
    chtTread = named(new TreadChart(this), "chtTread");
    right->addWidget(chtTread, 1);

    tabChanges = named(new QTabWidget(this), "tabChanges");
    tabChanges->setAccessibleName(QStringLiteral("Changes to the parts"));
    tabChanges->setStyleSheet(QStringLiteral("QTabWidget::pane { border: 1px solid #404040; }"));
    // Every page's name shown at every scale: a tab behind a scroll button is one the rider never finds.
    tabChanges->setUsesScrollButtons(false);
    // A day and month of two digits each and a reading of six digits, so the boxes are wide enough
    // for the longer values typed in them.
    const QString sampleDay =
        dayText(std::chrono::year_month_day{std::chrono::year(2026), std::chrono::December, std::chrono::day(31)});
    const QString sampleReading = wholeText(999999);
    QGridLayout *grid = nullptr;

    QWidget *fitPage = page(tabChanges, "pagFit", QStringLiteral("&Fit New"), grid);
    cboKind = named(new QComboBox(fitPage), "cboKind");
    // Editable, because a rider may type a kind of part that the list does not have; typedKind
    // tells the two cases apart.
    cboKind->setEditable(true);
    // Enter must not turn half-typed text into a row. A new kind reaches the list through
    // fillKinds, once a part of that kind is recorded.
    cboKind->setInsertPolicy(QComboBox::NoInsert);
    txtName = box(fitPage, "txtName");
    txtName->setPlaceholderText(QStringLiteral("brand and model"));
    txtDateCode = box(fitPage, "txtDateCode", QStringLiteral("00000"));
    // Four characters are accepted; the five zeros of the sample only leave some room around them.
    txtDateCode->setMaxLength(4);
    txtFitDate = box(fitPage, "txtFitDate", sampleDay);
    txtFitOdometer = box(fitPage, "txtFitOdometer", sampleReading);
    txtPrice = box(fitPage, "txtPrice", decimalText(9999.99, 2));
    cmdFit = named(new QPushButton(QStringLiteral("Fit Pa&rt"), fitPage), "cmdFit");
    grid->addWidget(caption(fitPage, QStringLiteral("&Kind"), cboKind), 0, 0);
    grid->addWidget(cboKind, 1, 0);
    grid->addWidget(caption(fitPage, QStringLiteral("N&ame"), txtName), 0, 1, 1, 2);
    grid->addWidget(txtName, 1, 1, 1, 2);
    grid->addWidget(caption(fitPage, QStringLiteral("Da&y fitted"), txtFitDate), 2, 0);
    grid->addWidget(txtFitDate, 3, 0);
    grid->addWidget(caption(fitPage, QStringLiteral("Odomet&er"), txtFitOdometer), 2, 1);
    grid->addWidget(txtFitOdometer, 3, 1);
    grid->addWidget(caption(fitPage, QStringLiteral("Pr&ice"), txtPrice), 2, 2);
    grid->addWidget(txtPrice, 3, 2);
    grid->addWidget(caption(fitPage, QStringLiteral("DOT &date code"), txtDateCode), 4, 0);
    grid->addWidget(txtDateCode, 5, 0);
    grid->addWidget(cmdFit, 5, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);
    // Follows each keystroke as well as a choice from the list, so the date code box opens as soon
    // as the text names a tyre.
    connect(cboKind, &QComboBox::currentTextChanged, this, &frmParts::cboKind_Change);
    connect(cmdFit, &QPushButton::clicked, this, &frmParts::cmdFit_Click);
    for (QLineEdit *typed : {txtName, txtDateCode, txtFitDate, txtFitOdometer, txtPrice})
        connect(typed, &QLineEdit::returnPressed, this, &frmParts::cmdFit_Click);

    QWidget *offPage = page(tabChanges, "pagOff", QStringLiteral("&Take Off, Refit"), grid);
    // This one pair of boxes serves both buttons of the page: cmdTakeOff_Click and cmdRefit_Click
    // each read the day and odometer from here.
    txtOffDate = box(offPage, "txtOffDate", sampleDay);
    txtOffOdometer = box(offPage, "txtOffOdometer", sampleReading);
    cmdTakeOff = named(new QPushButton(QStringLiteral("Take Off &Chosen"), offPage), "cmdTakeOff");
    cmdRefit = named(new QPushButton(QStringLiteral("&Refit Chosen"), offPage), "cmdRefit");
    auto *offHelp = named(caption(offPage, QStringLiteral("Choose the parts fitted now to take them off, or those "
                                                          "taken off to fit them again: a whole set at once.")),
                          "lblOffHelp");
    offHelp->setWordWrap(true);
    offHelp->setFont(font());
    grid->addWidget(offHelp, 0, 0, 1, 3);
    grid->addWidget(caption(offPage, QStringLiteral("Da&y"), txtOffDate), 1, 0);
    grid->addWidget(txtOffDate, 2, 0);
    grid->addWidget(caption(offPage, QStringLiteral("Odomet&er"), txtOffOdometer), 1, 1);
    grid->addWidget(txtOffOdometer, 2, 1);
    grid->addWidget(cmdTakeOff, 3, 0);
    grid->addWidget(cmdRefit, 3, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(4, 1);
    connect(cmdTakeOff, &QPushButton::clicked, this, &frmParts::cmdTakeOff_Click);
    connect(cmdRefit, &QPushButton::clicked, this, &frmParts::cmdRefit_Click);

    QWidget *treadPage = page(tabChanges, "pagTread", QStringLiteral("Trea&d"), grid);
    txtTreadDate = box(treadPage, "txtTreadDate", sampleDay);
    txtTreadOdometer = box(treadPage, "txtTreadOdometer", sampleReading);
    txtTread = box(treadPage, "txtTread", decimalText(99.9, 1));
    cboTreadUnit = named(new QComboBox(treadPage), "cboTreadUnit");
    // The enumeration's value travels as item data and cmdAddReading_Click reads it back from
    // there, so the wording or order of the rows can change without touching what is saved.
    cboTreadUnit->addItem(QStringLiteral("mm"), int(TreadUnit::Millimetres));
    cboTreadUnit->addItem(QStringLiteral("32nds of an inch"), int(TreadUnit::ThirtySeconds));
    cmdAddReading = named(new QPushButton(QStringLiteral("Add Readin&g"), treadPage), "cmdAddReading");
    grid->addWidget(caption(treadPage, QStringLiteral("Da&y read"), txtTreadDate), 0, 0);
    grid->addWidget(txtTreadDate, 1, 0);
    grid->addWidget(caption(treadPage, QStringLiteral("Odomet&er"), txtTreadOdometer), 0, 1);
    grid->addWidget(txtTreadOdometer, 1, 1);
    grid->addWidget(caption(treadPage, QStringLiteral("Tread dep&th"), txtTread), 2, 0);
    grid->addWidget(txtTread, 3, 0);
    grid->addWidget(caption(treadPage, QStringLiteral("&Unit"), cboTreadUnit), 2, 1);
    grid->addWidget(cboTreadUnit, 3, 1);
    grid->addWidget(cmdAddReading, 4, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(5, 1);
    connect(cmdAddReading, &QPushButton::clicked, this, &frmParts::cmdAddReading_Click);
    for (QLineEdit *typed : {txtTreadDate, txtTreadOdometer, txtTread})
        connect(typed, &QLineEdit::returnPressed, this, &frmParts::cmdAddReading_Click);

    QWidget *pricePage = page(tabChanges, "pagPrice", QStringLiteral("&Price"), grid);
    lblPriceOf = named(caption(pricePage, {}), "lblPriceOf");
    lblPriceOf->setWordWrap(true);
    txtPartPrice = box(pricePage, "txtPartPrice", decimalText(9999.99, 2));
    cmdSavePrice = named(new QPushButton(QStringLiteral("&Save Price"), pricePage), "cmdSavePrice");
    lblReceipts = named(caption(pricePage, {}), "lblReceipts");
    lblReceipts->setWordWrap(true);
    lblReceipts->setFont(font());
    cmdReceipts = named(new QPushButton(QStringLiteral("Receipts in &Costs..."), pricePage), "cmdReceipts");
    grid->addWidget(lblPriceOf, 0, 0, 1, 3);
    grid->addWidget(caption(pricePage, QStringLiteral("Pr&ice"), txtPartPrice), 1, 0);
    grid->addWidget(txtPartPrice, 2, 0);
    grid->addWidget(cmdSavePrice, 2, 1);
    grid->addWidget(lblReceipts, 3, 0, 1, 3);
    grid->addWidget(cmdReceipts, 4, 0, 1, 2, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(5, 1);
    connect(cmdSavePrice, &QPushButton::clicked, this, &frmParts::cmdSavePrice_Click);
    connect(txtPartPrice, &QLineEdit::returnPressed, this, &frmParts::cmdSavePrice_Click);
    connect(cmdReceipts, &QPushButton::clicked, this, &frmParts::cmdReceipts_Click);

    QWidget *lifePage = page(tabChanges, "pagLife", QStringLiteral("&Life"), grid);
    lblLifeOf = named(caption(lifePage, {}), "lblLifeOf");
    lblLifeOf->setWordWrap(true);
    lblLifeOf->setFont(font());
    txtLifeDistance = box(lifePage, "txtLifeDistance", sampleReading);
    txtLifeMonths = box(lifePage, "txtLifeMonths", QStringLiteral("0000"));
    txtLifeTread = box(lifePage, "txtLifeTread", decimalText(99.9, 1));
    cboLifeTreadUnit = named(new QComboBox(lifePage), "cboLifeTreadUnit");
    // Item data again, used in both directions here: showLife finds the row of a stored unit by
    // it, and typedLife reads the unit chosen from it.
    cboLifeTreadUnit->addItem(QStringLiteral("mm"), int(TreadUnit::Millimetres));
    cboLifeTreadUnit->addItem(QStringLiteral("32nds"), int(TreadUnit::ThirtySeconds));
    cmdSavePartLife = named(new QPushButton(QStringLiteral("For This Pa&rt"), lifePage), "cmdSavePartLife");
    cmdSaveKindLife = named(new QPushButton(QStringLiteral("For the &Kind"), lifePage), "cmdSaveKindLife");
    grid->addWidget(lblLifeOf, 0, 0, 1, 3);
    grid->addWidget(caption(lifePage, QStringLiteral("D&istance"), txtLifeDistance), 1, 0);
    grid->addWidget(txtLifeDistance, 2, 0);
    grid->addWidget(caption(lifePage, QStringLiteral("Mont&hs"), txtLifeMonths), 1, 1);
    grid->addWidget(txtLifeMonths, 2, 1);
    grid->addWidget(caption(lifePage, QStringLiteral("Least tr&ead"), txtLifeTread), 3, 0);
    grid->addWidget(txtLifeTread, 4, 0);
    grid->addWidget(cboLifeTreadUnit, 4, 1);
    grid->addWidget(cmdSavePartLife, 5, 0);
    grid->addWidget(cmdSaveKindLife, 5, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(6, 1);
    connect(cmdSavePartLife, &QPushButton::clicked, this, &frmParts::cmdSavePartLife_Click);
    connect(cmdSaveKindLife, &QPushButton::clicked, this, &frmParts::cmdSaveKindLife_Click);

    right->addWidget(tabChanges);
    body->addLayout(right, 2);
    layout->addLayout(body, 1);

    // A part fitted elsewhere (the command line, another Moltrax), a price changed in the costs, a service saved:
    // read again once the folder has settled, the part chosen and the boxes of a change being typed kept.
    rereadSoon = named(new QTimer(this), "tmrReread");
    // Fires once for each start, 300 ms later. rereadFiles starts it again itself when it has to
    // put the reading off.
    rereadSoon->setSingleShot(true);
    rereadSoon->setInterval(300);
    connect(rereadSoon, &QTimer::timeout, this, &frmParts::rereadFiles);
    rereadOnChange(this, partsFileName, rereadSoon);

    closeOnEscape(this);
    resize(1240, 720);
}

// The order matters: the motorcycles listed come from the files just read, and showBike needs one
// of them current. fillMotorcycles blocks the box's signal, so cboMotorcycle_Click does not run by
// itself and showBike is called here.
void frmParts::formLoad()
{
    readFiles();
    fillMotorcycles();
    showBike();
    // Centres the window on the part of the screen that panels leave free. With 1920 by 1040
    // available, the centres are (959, 519) and (619, 359) for a window of 1240 by 720, which
    // moves it to (340, 160). Without a screen it stays where it is.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    cboMotorcycle->setFocus();
}

// Refreshes in the background. It calls workOut and showLists directly and not showBike, which
// would set the dates back to today and clear what is being typed on the fit, take-off and tread
// pages.
void frmParts::rereadFiles()
{
    // Not under a question the window is asking: its handler goes on with what it read.
    if (QApplication::activeModalWidget()) {
        // Tries again after another 300 ms, and goes on doing so until the question is closed.
        rereadSoon->start();
        return;
    }
    // No message boxes: the rider did not ask for this reading and would be interrupted by them.
    readFiles(false);
    fillMotorcycles();
    workOut();
    showLists();
}

// Loads the data files and rebuilds `bikes`. With `say` false nothing pops up on a failure.
// Pointers from currentBike or into `parts` and `expenses` must not be used after a call, since
// what they point to is replaced. The lists on screen do not change until workOut and showLists
// run.
void frmParts::readFiles(bool say)
{
    const std::filesystem::path folder = moltraxFolder();
    const std::chrono::year_month_day today = toCalendarDay(platform().today());
    // Each file read into its place, empty when it cannot be read, which is said; whether it could.
    // Read again in the background, a file that cannot be read is said in the notice alone.
    const auto take = [this, say](auto &into, auto read, bool sayIt = true) {
        return readInto(into, std::move(read), platform(), say && sayIt);
    };
    take(history, readServiceHistory(folder));
    take(fuel, readFuelLog(folder / fuelLogFileName));
    // The third argument keeps a failure here silent even when `say` is true.
    take(units, readFuelUnits(folder / fuelUnitsFileName), false);
    take(expenses, readExpenses(folder / expensesFileName));
    take(plan, readMaintenancePlan(folder / maintenancePlanFileName, today));
    // The one result that is kept: while it is false, showEnabled shuts the controls that change
    // parts and the saving handlers return at once, so a list that failed to load is never the
    // ground for a change.
    partsReadable = take(parts, readPartsList(folder / partsFileName));

    // Gathers the motorcycles in the order service history, fuel log, parts list. A key met before
    // is skipped, so one found in all three is listed once, under the name the service history
    // gives it.
    bikes.clear();
    const auto add = [this](const FuelBike &bike) {
        if (std::ranges::find(bikes, bike.key(), &FuelBike::key) == bikes.end())
            bikes.push_back(bike);
    };
    for (const MotorcycleHistory &bike : history.motorcycles)
        add(FuelBike::of(bike));
    for (const BikeFuelLog &log : fuel.bikes)
        add(log.bike);
    for (const Part &part : parts.parts)
        add(part.bike);
}

// Refills the box with a row for each entry of `bikes`, in the same order, which is what lets
// currentBike use the row as an index. It shows nothing of the motorcycle itself; the caller
// follows it with showBike or workOut.
void frmParts::fillMotorcycles()
{
    // Clearing and adding rows changes the current index several times; unblocked, each change
    // would run cboMotorcycle_Click, which drops the part chosen and clears the typed boxes.
    const QSignalBlocker quiet(cboMotorcycle);
    const std::string was = currentBike() ? currentBike()->key() : std::string();
    cboMotorcycle->clear();
    for (const FuelBike &bike : bikes)
        cboMotorcycle->addItem(toQ(bike.name()));
    std::optional<std::size_t> at;
    if (!was.empty())
        if (const auto found = std::ranges::find(bikes, was, &FuelBike::key); found != bikes.end())
            at = std::size_t(found - bikes.begin());
    if (!at)
        at = motorcycleInHand(listedMotorcycles(bikes), registry().state<OpenServiceFile>(),
                              registry().state<OpenProject>(), registry().state<ShownMotorcycle>());
    // Without any motorcycle no row is current, and currentBike answers null. Otherwise the first
    // row stands in when neither search above found one.
    cboMotorcycle->setCurrentIndex(bikes.empty() ? -1 : static_cast<int>(at.value_or(0)));
}

// The pointer goes into `bikes` and is good only until readFiles rebuilds that vector. An index of
// -1, as an empty box has, or one past the end gives null, so each caller has to check.
const FuelBike *frmParts::currentBike() const
{
    const int index = cboMotorcycle->currentIndex();
    return index >= 0 && index < int(bikes.size()) ? &bikes[std::size_t(index)] : nullptr;
}

// The units kept for this motorcycle come first, then the default for the system's locale, which
// also answers while no motorcycle is chosen. workOut passes the result to bikeParts.
DistanceUnit frmParts::currentUnit() const
{
    const FuelUnits fallback = defaultFuelUnits(toStd(QLocale().name()));
    const FuelBike *bike = currentBike();
    return bike ? units.unitsOf(*bike, fallback).distance : fallback.distance;
}

// The id in `chosen` belongs to a part of the motorcycle just left, so it is dropped before the
// new one is shown.
void frmParts::cboMotorcycle_Click()
{
    chosen.reset();
    showBike();
}

// The full refresh, for a motorcycle just chosen or a change just saved: it works out the figures,
// puts the entry boxes back to their starting state and redraws the lists. A caller that wants a
// certain part shown sets `chosen` first. The kind and the tread unit are left as they were, which
// helps when several entries follow one another.
void frmParts::showBike()
{
    workOut();
    const std::chrono::year_month_day today = toCalendarDay(platform().today());
    txtFitDate->setText(dayText(today));
    txtOffDate->setText(dayText(today));
    txtTreadDate->setText(dayText(today));
    for (QLineEdit *typed :
         {txtName, txtDateCode, txtFitOdometer, txtPrice, txtOffOdometer, txtTreadOdometer, txtTread})
        typed->clear();
    // Has to come after workOut, since the lists are drawn from `shown`.
    showLists();
}

// Derives everything the window shows from the data already read, without touching a file. It
// replaces `shown`, so pointers got earlier from shownPart or figuresOf are dead afterwards. It
// also sets the reading line, the notice, the kinds and the unit hints; the lists are left to
// showLists.
void frmParts::workOut()
{
    const FuelBike *bike = currentBike();
    const std::chrono::year_month_day today = toCalendarDay(platform().today());
    // Emptied first, so that without a motorcycle the lists, figures and readings are empty and
    // none of the last one's remain.
    shown = {};
    readings.clear();
    if (bike) {
        // Shared with other code through the registry: fillMotorcycles hands the same state to
        // motorcycleInHand when it looks for the motorcycle to start on.
        registry().state<ShownMotorcycle>().key = bike->key();
        // Stays null for a motorcycle known only from its fuel log or parts. The plan is looked up
        // by its service history, so there is then no plan either, and both go on as null.
        const MotorcycleHistory *services = nullptr;
        for (const MotorcycleHistory &m : history.motorcycles)
            if (FuelBike::of(m).key() == bike->key())
                services = &m;
        const MotorcyclePlan *bikePlan = services ? plan.find(*services) : nullptr;
        shown = bikeParts(parts, *bike, services, fuel.find(*bike), expenses.expenses, bikePlan, currentUnit(), today);
        // These point into shown.parts, so they can be gathered only after `shown` has been
        // assigned.
        std::vector<const Part *> own;
        for (const Part &part : shown.parts)
            own.push_back(&part);
        // Kept in a member because showPart needs the same readings to place each tread reading on
        // the distance axis.
        readings = partsReadings(services, fuel.find(*bike), expenses.expenses, bikePlan, own, shown.unit);
    }
    const DistanceUnit unit = currentUnit();
    if (!bike)
        lblReading->setText(QStringLiteral("No motorcycle yet: save a service file with its year, make and model."));
    else if (shown.lastReading)
        lblReading->setText(QStringLiteral("Last reading %1 on %2%3")
                                .arg(distanceText(shown.lastReading->odometer, unit), dayText(shown.lastReading->date),
                                     shown.perDay ? QStringLiteral(", riding about %1 a month")
                                                        .arg(distanceText(*shown.perDay * 365.25 / 12, unit))
                                                  : QString()));
    else
        lblReading->setText(QStringLiteral("No odometer reading yet."));
    // A file that cannot be read at all goes before rows that cannot: only one notice is shown,
    // and the first case also stops all changes.
    if (!partsReadable)
        lblNotice->setText(QStringLiteral("The parts file could not be read: nothing is changed here until it can."));
    else if (!parts.unread.empty())
        lblNotice->setText(QStringLiteral("%1 rows of the parts file could not be read; they are kept as they stand.")
                               .arg(wholeText(parts.unread.size())));
    else
        lblNotice->clear();
    lblNotice->setVisible(!lblNotice->text().isEmpty());

    // Called after `shown` is set, because the rider's own kinds are taken from its parts.
    fillKinds();
    // Odometer readings are typed in the motorcycle's own unit, as its fuel log keeps them.
    for (QLineEdit *typed : {txtFitOdometer, txtOffOdometer, txtTreadOdometer})
        typed->setPlaceholderText(unitText(unit));
}

// Rebuilds both lists and puts the selection back. The ids have to be noted first, as refilling
// deletes the rows; afterwards the same ids are looked for among the new rows.
void frmParts::showLists()
{
    // The parts chosen stay chosen where they are still listed: a set chosen to be taken off stays whole.
    const std::vector<std::uint64_t> fittedChosen = chosenIn(lstFitted), removedChosen = chosenIn(lstRemoved);
    showFitted();
    showRemoved();
    // The part may have gone from the parts list since it was chosen.
    if (chosen && !figuresOf(*chosen))
        chosen.reset();
    bool stillChosen = false;
    for (const auto &[list, ids] : {std::pair{lstFitted, &fittedChosen}, std::pair{lstRemoved, &removedChosen}}) {
        // Selecting row by row would otherwise run the click handlers, and each of them clears the
        // other list's selection.
        const QSignalBlocker quiet(list);
        for (QTreeWidgetItemIterator it(list); *it; ++it)
            if (const QVariant at = (*it)->data(0, Qt::UserRole);
                at.isValid() && std::ranges::find(*ids, at.toULongLong()) != ids->end()) {
                (*it)->setSelected(true);
                stillChosen = stillChosen || (chosen && at.toULongLong() == *chosen);
            }
    }
    // Happens when the part has changed lists. After parts 3 and 4 are taken off, neither is in
    // lstFitted any more and lstRemoved had neither selected, so choose finds part 3 in its new
    // list. It also serves a part just fitted, which had no row before.
    if (chosen && !stillChosen)
        choose(*chosen);
    else
        showPart(chosen);
}

// Rebuilds the kinds without losing what is in the box. Built-in rows show a name and carry its
// symbol as data; the rider's own rows carry their own text, so typedKind can read either through
// itemData.
void frmParts::fillKinds()
{
    // Held through the rebuild, during which the box's text changes several times.
    const QSignalBlocker quiet(cboKind);
    const QString typed = cboKind->currentText();
    cboKind->clear();
    for (const PartKindInfo &kind : partKinds)
        cboKind->addItem(toQ(std::string(kind.name)), toQ(std::string(kind.symbol)));
    // The rider's own kinds of this motorcycle, as typed first.
    for (const Part &part : shown.parts)
        if (!builtInPartKind(part.kind) && cboKind->findText(toQ(part.kind), Qt::MatchFixedString) < 0)
            cboKind->addItem(toQ(part.kind), toQ(part.kind));
    // An empty box goes to the first row. Text equal to a row's, whatever its case, selects that
    // row; anything else is a kind still being typed and is put back as it was.
    const int again = typed.isEmpty() ? 0 : cboKind->findText(typed, Qt::MatchFixedString);
    if (again >= 0)
        cboKind->setCurrentIndex(again);
    else
        cboKind->setEditText(typed);
    // Called by hand, because the blocked signal did not report the change of text.
    cboKind_Change();
}

// Null when the part has no figures, which showLists and showPart take to mean that it can no
// longer be shown. The pointer lasts until the next workOut.
const PartFigures *frmParts::figuresOf(std::uint64_t id) const
{
    for (const PartFigures &f : shown.figures)
        if (f.part == id)
            return &f;
    return nullptr;
}

// Fills the upper list from `shown`. Parts that are off are skipped here and come up in
// showRemoved.
void frmParts::showFitted()
{
    const QSignalBlocker quiet(lstFitted);
    lstFitted->clear();
    const DistanceUnit unit = shown.unit;
    for (std::size_t i = 0; i < shown.parts.size(); ++i) {
        const Part &part = shown.parts[i];
        // Read by position: figures[i] must belong to parts[i], so neither vector may be sorted or
        // filtered by itself.
        const PartFigures &f = shown.figures[i];
        if (!part.fitted())
            continue;
        // Blank without a date code, as on parts other than tyres.
        const QString made = f.dateCodeAgeDays ? QStringLiteral("%1 ago").arg(ageText(*f.dateCodeAgeDays)) : QString();
        const QString used = lifeUsedText(f);
        // The day shown is that of the last fitting, so a part taken off and fitted again shows
        // when it went on this time. Estimate and state show a dash when there is nothing to base
        // them on.
        auto *row =
            new QTreeWidgetItem(lstFitted, {kindName(part.kind), toQ(part.name), day(part.fitments.back().on.date),
                                            partDistanceText(f.distance, unit), ageText(f.ageDays), made, used,
                                            f.estimatedDate ? dayText(*f.estimatedDate) : noFigure,
                                            f.lifeUsed ? toQ(std::string(dueStateName(f.state))) : noFigure});
        // Both lists keep a part's id in their first column.
        row->setData(KindColumn, Qt::UserRole, QVariant::fromValue<qulonglong>(part.id));
        for (int column : {DistanceColumn, UsedColumn})
            row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        // Without a share of life used there is no state to colour, only the dash.
        if (f.lifeUsed) {
            row->setForeground(StateColumn, stateColour(f.state));
            row->setForeground(UsedColumn, stateColour(f.state));
            if (f.state == DueState::Overdue) {
                QFont bold = lstFitted->font();
                bold.setBold(true);
                row->setFont(StateColumn, bold);
            }
        }
    }
}

// Fills the lower list, grouped by kind. Each kind gets a heading row with its parts below it, in
// the order removedBestFirst gives; a kind of which nothing came off gets no heading.
void frmParts::showRemoved()
{
    const QSignalBlocker quiet(lstRemoved);
    lstRemoved->clear();
    std::vector<const Part *> own;
    for (const Part &part : shown.parts)
        own.push_back(&part);
    // The kinds in the order the fit page lists them, the rider's own after.
    std::vector<std::string> kinds;
    for (const PartKindInfo &kind : partKinds)
        kinds.emplace_back(kind.symbol);
    // Adds a kind of the rider's own once, however many parts have it: after the first,
    // samePartKind finds it in `kinds`. Without this step such parts would not be listed at all.
    for (const Part &part : shown.parts)
        if (std::ranges::none_of(kinds, [&](const std::string &k) { return samePartKind(k, part.kind); }))
            kinds.push_back(part.kind);
    for (const std::string &kind : kinds) {
        const std::vector<const PartFigures *> best = removedBestFirst(own, shown.figures, kind);
        if (best.empty())
            continue;
        auto *group = new QTreeWidgetItem(lstRemoved, {kindName(kind)});
        // Enabled but not selectable, so choosing everything in the list picks parts alone. A
        // heading has no id either, which the loops over the rows test with isValid.
        group->setFlags(Qt::ItemIsEnabled);
        QFont bold = lstRemoved->font();
        bold.setBold(true);
        group->setFont(RemovedNameColumn, bold);
        for (const PartFigures *f : best) {
            const auto part = std::ranges::find(shown.parts, f->part, &Part::id);
            if (part == shown.parts.end())
                continue;
            // The row spans the part's whole service: the first day it went on and the last day it
            // came off. One fitted in March, off in October, on again in April and off in June
            // reads March to June.
            const Fitment &last = part->fitments.back();
            auto *row = new QTreeWidgetItem(group, {toQ(part->name), day(part->fitments.front().on.date),
                                                    last.off ? dayText(last.off->date) : QString(),
                                                    partDistanceText(f->distance, shown.unit), ageText(f->ageDays),
                                                    removalReasonText(last.why)});
            row->setData(RemovedNameColumn, Qt::UserRole, QVariant::fromValue<qulonglong>(part->id));
            row->setTextAlignment(RemovedDistanceColumn, Qt::AlignRight | Qt::AlignVCenter);
        }
        group->setExpanded(true);
    }
}

// The ids of the selected rows, leaving out any row without one. Ids and not rows are handed out
// because the rows are deleted at the next refill.
std::vector<std::uint64_t> frmParts::chosenIn(const QTreeWidget *list) const
{
    std::vector<std::uint64_t> ids;
    for (const QTreeWidgetItem *row : list->selectedItems())
        if (const QVariant id = row->data(0, Qt::UserRole); id.isValid())
            ids.push_back(id.toULongLong());
    return ids;
}

void frmParts::choose(std::uint64_t id)
{
    // That part alone, in whichever list has it.
    for (QTreeWidget *list : {lstFitted, lstRemoved}) {
        // Both lists are changed silently and showPart is called once at the end, with the
        // selections settled.
        const QSignalBlocker quiet(list);
        list->clearSelection();
        for (QTreeWidgetItemIterator it(list); *it; ++it)
            if (const QVariant at = (*it)->data(0, Qt::UserRole); at.isValid() && at.toULongLong() == id)
                list->setCurrentItem(*it);
    }
    showPart(id);
}

// Keeps the selection in one list at a time, so that the part shown in detail and the buttons that
// can be pressed concern the same rows.
void frmParts::lstFitted_Click()
{
    const std::vector<std::uint64_t> ids = chosenIn(lstFitted);
    // Only a real selection clears the other list; when this one has just been emptied, the other
    // is left alone. The blocker keeps lstRemoved_Click from answering with an empty choice.
    if (!ids.empty()) {
        const QSignalBlocker quiet(lstRemoved);
        lstRemoved->clearSelection();
    }
    // The row last clicked is the one shown in detail. If that click deselected it, as Ctrl+click
    // can, it is current but no longer selected, and the first of the remaining rows is shown.
    const QTreeWidgetItem *current = lstFitted->currentItem();
    if (!ids.empty() && current && current->isSelected())
        showPart(std::uint64_t(current->data(KindColumn, Qt::UserRole).toULongLong()));
    else
        showPart(ids.empty() ? std::nullopt : std::optional(ids.front()));
}

// The counterpart of lstFitted_Click, with one more case: the current row may be a heading, which
// has no id. The choice then falls to the first part selected, or to none.
void frmParts::lstRemoved_Click()
{
    const std::vector<std::uint64_t> ids = chosenIn(lstRemoved);
    if (!ids.empty()) {
        const QSignalBlocker quiet(lstFitted);
        lstFitted->clearSelection();
    }
    const QTreeWidgetItem *current = lstRemoved->currentItem();
    const QVariant at = current && current->isSelected() ? current->data(RemovedNameColumn, Qt::UserRole) : QVariant();
    if (at.isValid())
        showPart(std::uint64_t(at.toULongLong()));
    else
        showPart(ids.empty() ? std::nullopt : std::optional(ids.front()));
}

// Looks the part up anew at each call, so it is null when nothing is chosen or the id is gone. The
// pointer goes into shown.parts, which is why the handlers copy the id before they call anything
// that may run workOut.
const Part *frmParts::shownPart() const
{
    if (!chosen)
        return nullptr;
    const auto found = std::ranges::find(shown.parts, *chosen, &Part::id);
    return found == shown.parts.end() ? nullptr : &*found;
}

// Sets `chosen` and fills all that depends on it: the life text, the chart, the price and life
// pages and which controls are enabled. An id that is not listed is treated as no choice, so
// `chosen` never stays on a part that cannot be shown.
void frmParts::showPart(std::optional<std::uint64_t> id)
{
    chosen = id;
    const Part *part = shownPart();
    const PartFigures *f = part ? figuresOf(part->id) : nullptr;
    const DistanceUnit unit = shown.unit;
    // Every detail is cleared here, or the last part's figures would stay beside a text asking for
    // a choice.
    if (!part || !f) {
        chosen.reset();
        lblLife->setText(shown.parts.empty() && currentBike()
                             ? QStringLiteral("No parts recorded yet: fit the first one below.")
                             : QStringLiteral("Choose a part to see how long it is expected to last."));
        chtTread->draw({}, std::nullopt, QStringLiteral("mm"), unitText(unit),
                       QStringLiteral("Choose a tyre to see its tread"));
        lblPriceOf->setText(QStringLiteral("Choose a part to give it a price."));
        txtPartPrice->clear();
        lblReceipts->clear();
        lblLifeOf->setText(QStringLiteral("Choose a part to set how long it lasts."));
        showLife({});
        showEnabled();
        return;
    }

    // How long it is expected to last, and which rule said so.
    const ExpectedLife &life = f->life;
    // Passed to lifeRuleText along with the rule; 0 when there are no earlier parts to go by.
    const std::size_t historyParts = life.history ? life.history->parts : 0;
    QStringList said;
    said << QStringLiteral("%1: %2.").arg(toQ(part->title()), partDistanceText(f->distance, unit) +
                                                                  QStringLiteral(" done in ") + ageText(f->ageDays));
    // The range of the rider's earlier parts is added only when they are the rule behind the
    // figure. If another rule won, the history gets its own sentence further down, so it is never
    // told twice.
    if (life.distance) {
        QString text = QStringLiteral("Expected to last %1, by %2")
                           .arg(distanceText(*life.distance, unit),
                                toQ(lifeRuleText(life.distanceRule, part->kind, historyParts)));
        if (life.distanceRule == LifeRule::OwnHistory && life.history)
            text += QStringLiteral(" (%1 to %2)")
                        .arg(distanceText(life.history->shortest, unit), distanceText(life.history->longest, unit));
        said << text + QLatin1Char('.');
    }
    if (life.months)
        said << QStringLiteral("At most %1 of age from its %2, by %3.")
                    .arg(monthsText(*life.months),
                         life.ageFromDateCode ? QStringLiteral("date code") : QStringLiteral("first fitting"),
                         toQ(lifeRuleText(life.monthsRule, part->kind, historyParts)));
    if (life.history && life.distanceRule != LifeRule::OwnHistory)
        said << QStringLiteral("Your earlier ones did %1 on average (%2 to %3).")
                    .arg(distanceText(life.history->mean, unit), distanceText(life.history->shortest, unit),
                         distanceText(life.history->longest, unit));
    if (life.tread)
        said << QStringLiteral("Tread %1 mm, wearing %2 mm every 1,000 %3: %4 mm at about %5.")
                    .arg(decimalText(life.tread->lastMm, 1), decimalText(life.tread->mmPer1000, 2), unitText(unit),
                         decimalText(life.tread->minimumMm, 1), distanceText(life.tread->distanceAtMinimum, unit));
    if (!life.distance && !life.months && !life.tread)
        said << QStringLiteral("No rule gives it a life, so it is never due.");
    // A stretch without any reading matters more than an estimated one, so only the first of the
    // two remarks is made when both hold.
    if (!f->distance.known)
        said << QStringLiteral("No odometer reading covers some of the time it was on: that stretch counts as "
                               "nothing.");
    else if (f->distance.estimated)
        said << QStringLiteral("Its distance is estimated from the riding rate where no reading was taken.");
    lblLife->setText(said.join(QLatin1Char(' ')));

    // The tread over the distance it had done at each reading, in the unit last typed.
    const TreadUnit treadUnit = part->treads.empty() ? TreadUnit::Millimetres : part->treads.back().unit;
    std::vector<QPointF> points;
    // Each point goes through millimetres, so readings typed in different units lie on one line: 5
    // in 32nds is 3.97 on a chart in millimetres. The other axis is the distance the part had done
    // by then, not the odometer.
    for (const TreadReading &reading : part->treads) {
        const PartDistance at = partDistanceUntil(part->fitments, reading.at, readings, shown.perDay, shown.unit);
        points.emplace_back(at.distance, inUnit(treadMillimetres(reading.depth, reading.unit), treadUnit));
    }
    const std::optional<double> minimum =
        life.tread ? std::optional(inUnit(life.tread->minimumMm, treadUnit)) : std::nullopt;
    // Without readings no minimum is handed over either, and the text tells a tyre not yet
    // measured from a part that has no tread.
    chtTread->draw(points, points.empty() ? std::nullopt : minimum, treadUnitText(treadUnit), unitText(unit),
                   isTyre(part->kind) ? QStringLiteral("No tread readings of this tyre yet")
                                      : QStringLiteral("Only a tyre has tread readings"));

    // The rider's own life of this part, else of its kind, in the boxes; empty boxes leave it to the next rule.
    const KindLife *kindLife = currentBike() ? parts.lifeOf(*currentBike(), part->kind) : nullptr;
    lblLifeOf->setText(QStringLiteral("How long %1 lasts: for this part alone, or for every %2 on this motorcycle, "
                                      "this one too. Empty boxes leave it to the next rule.")
                           .arg(toQ(part->title()), kindName(part->kind).toLower()));
    showLife(!part->life.empty() ? part->life : kindLife ? kindLife->life : PartLife{});

    // Its price is an expense of the costs, and its receipts that expense's.
    const auto expense =
        part->expense ? std::ranges::find(expenses.expenses, *part->expense, &Expense::id) : expenses.expenses.end();
    lblPriceOf->setText(QStringLiteral("The price of %1, kept with the costs.").arg(toQ(part->title())));
    // Shown in the currency of the expense itself, whatever the locale's is. The box is empty when
    // the part has no expense or its id is not among the expenses read.
    txtPartPrice->setText(
        expense != expenses.expenses.end() ? boxMoneyText(expense->amount.minor, expense->amount.currency) : QString());
    // Three outcomes: no record to hang receipts on yet, a count of those attached, or the reason
    // why they could not be read.
    if (const auto record = partReceiptRecord(*part)) {
        const auto attached = receiptsOf(moltraxFolder(), *record);
        lblReceipts->setText(
            attached ? QStringLiteral("%1 attached.").arg(counted(qsizetype(attached->size()), "receipt", "receipts"))
                     : fileErrorText(QStringLiteral("read"), attached.error()));
    } else {
        lblReceipts->setText(QStringLiteral("Receipts go with its price: save a price first."));
    }
    // Last, because it asks for the part chosen and the rows selected, both settled by now.
    showEnabled();
}

// A value that is not set leaves its box empty, and typedLife reads an empty box as not set, so
// saving an untouched page does not add a limit.
void frmParts::showLife(const PartLife &life)
{
    txtLifeDistance->setText(life.distance ? boxNumberText(*life.distance) : QString());
    txtLifeMonths->setText(life.months ? QString::number(*life.months) : QString());
    txtLifeTread->setText(life.minTread ? boxNumberText(*life.minTread) : QString());
    cboLifeTreadUnit->setCurrentIndex(cboLifeTreadUnit->findData(int(life.treadUnit)));
}

// Reads the life page. Nothing returned means a box was refused and the rider has been told; a
// life with no values is a valid answer and means that all boxes were empty. The distance is taken
// to be in the unit the window shows.
std::optional<PartLife> frmParts::typedLife()
{
    const auto refuse = [this](QLineEdit *box, const QString &text) -> std::optional<PartLife> {
        platform().message(text, MessageStyle::Ok, windowTitleText);
        box->setFocus();
        box->selectAll();
        return std::nullopt;
    };
    PartLife life;
    life.distanceUnit = shown.unit;
    life.treadUnit = static_cast<TreadUnit>(cboLifeTreadUnit->currentData().toInt());
    if (const QString typed = txtLifeDistance->text().trimmed(); !typed.isEmpty()) {
        const auto distance = typedNumber(typed);
        // Zero is refused here and for months, since a part cannot last no time at all. For the
        // least tread below zero is allowed.
        if (!distance || *distance <= 0 || *distance > maxLifeDistance)
            return refuse(txtLifeDistance, QStringLiteral("\"%1\" is not a distance a part lasts.").arg(typed));
        life.distance = *distance;
    }
    if (const QString typed = txtLifeMonths->text().trimmed(); !typed.isEmpty()) {
        bool whole = false;
        const int months = typed.toInt(&whole);
        // toInt takes whole numbers only, so "18" passes while "1.5" and "18 months" are refused.
        if (!whole || months <= 0 || months > maxLifeMonths)
            return refuse(txtLifeMonths, QStringLiteral("\"%1\" is not a number of months.").arg(typed));
        life.months = months;
    }
    if (const QString typed = txtLifeTread->text().trimmed(); !typed.isEmpty()) {
        const auto depth = typedNumber(typed);
        if (!depth || *depth < 0 || *depth > treadDepthLimit)
            return refuse(txtLifeTread, QStringLiteral("\"%1\" is not a tread depth.").arg(typed));
        life.minTread = *depth;
    }
    return life;
}

void frmParts::cmdSavePartLife_Click()
{
    const Part *part = shownPart();
    if (!part || !partsReadable)
        return;
    // `part` points into `shown`, which changeParts may replace.
    const std::uint64_t id = part->id;
    const auto life = typedLife();
    if (!life)
        return;
    if (!changeParts([&](PartsList &list) { return refusalOf(setPartLife(list, id, *life)); }))
        return;
    showChanged(id, txtLifeDistance);
}

// Saves the boxes as the rule for all parts of this kind on the motorcycle. The kind is copied
// along with the id, because `part` may be gone once the list has been changed.
void frmParts::cmdSaveKindLife_Click()
{
    const Part *part = shownPart();
    const FuelBike *bike = currentBike();
    if (!part || !bike || !partsReadable)
        return;
    const std::uint64_t id = part->id;
    const std::string kind = part->kind;
    const auto life = typedLife();
    if (!life)
        return;
    // The kind's life is the rider's rule for every part of it; this part's own would stand before it.
    if (!changeParts([&](PartsList &list) -> std::optional<std::string> {
            if (const auto set = setKindLife(list, *bike, kind, *life); !set)
                return set.error();
            // Done in the same change as the kind's life, so that a refusal of either step refuses
            // both.
            if (const auto cleared = setPartLife(list, id, PartLife{}); !cleared)
                return cleared.error();
            return std::nullopt;
        }))
        return;
    showChanged(id, txtLifeDistance);
}

// The one place that decides what can be pressed, from the motorcycle, the parts file, the
// selections and the part shown. It has to run after any of these changes; showPart ends with it
// on both of its paths.
void frmParts::showEnabled()
{
    const bool changeable = currentBike() && partsReadable;
    const Part *part = shownPart();
    for (QWidget *control : std::initializer_list<QWidget *>{cboKind, txtName, txtFitDate, txtFitOdometer, txtPrice,
                                                             cmdFit, txtOffDate, txtOffOdometer})
        control->setEnabled(changeable);
    txtDateCode->setEnabled(changeable && isTyre(typedKind()));
    // These two follow the selected rows and not the part shown, as they act on the whole set.
    cmdTakeOff->setEnabled(changeable && !chosenIn(lstFitted).empty());
    cmdRefit->setEnabled(changeable && !chosenIn(lstRemoved).empty());
    const bool tyre = changeable && part && isTyre(part->kind);
    for (QWidget *control :
         std::initializer_list<QWidget *>{txtTreadDate, txtTreadOdometer, txtTread, cboTreadUnit, cmdAddReading})
        control->setEnabled(tyre);
    for (QWidget *control : std::initializer_list<QWidget *>{txtPartPrice, cmdSavePrice, txtLifeDistance, txtLifeMonths,
                                                             cmdSavePartLife, cmdSaveKindLife})
        control->setEnabled(changeable && part);
    // A least tread only for a tyre.
    for (QWidget *control : std::initializer_list<QWidget *>{txtLifeTread, cboLifeTreadUnit})
        control->setEnabled(tyre);
    // Does not ask for a readable parts file, since opening the receipts changes no part.
    cmdReceipts->setEnabled(part && part->expense.has_value());
}

void frmParts::cboKind_Change()
{
    // The same condition as in showEnabled, repeated for this box alone while the rider types; the
    // two have to agree.
    txtDateCode->setEnabled(currentBike() && partsReadable && isTyre(typedKind()));
}

std::string frmParts::typedKind() const
{
    // The kind typed is one of the list's when its name matches, whatever its case; else one of the rider's own.
    const QString typed = cboKind->currentText().trimmed();
    // What is returned for a known kind is the symbol in the row's data, not the name on screen.
    // Text of blanks is trimmed to nothing, and cmdFit_Click refuses the empty kind that results.
    const int known = cboKind->findText(typed, Qt::MatchFixedString);
    return toStd(known >= 0 ? cboKind->itemData(known).toString() : typed);
}

// Reads a day and an odometer box for fitting, taking off, refitting and tread readings. Nothing
// returned means the rider has been told what is wrong and the box is ready for another try, so
// callers just stop.
std::optional<PartOdometer> frmParts::typedAt(QLineEdit *date, QLineEdit *odometer)
{
    const auto refuse = [this](QLineEdit *box, const QString &text) -> std::optional<PartOdometer> {
        platform().message(text, MessageStyle::Ok, windowTitleText);
        box->setFocus();
        box->selectAll();
        return std::nullopt;
    };
    PartOdometer at;
    const auto today = toCalendarDay(platform().today());
    const auto typedDate = typedDay(date->text());
    if (!typedDate)
        return refuse(date, QStringLiteral("The date \"%1\" cannot be read. Type it as %2 or %3.")
                                .arg(date->text(), dayText(today), isoDayText(today)));
    // Today passes, tomorrow does not.
    if (*typedDate > today)
        return refuse(date, QStringLiteral("%1 is still to come: record what was done.").arg(dayText(*typedDate)));
    at.date = *typedDate;
    at.unit = shown.unit;
    // Without a reading the odometer is read off the bike's other readings.
    if (const QString typed = odometer->text().trimmed(); !typed.isEmpty()) {
        const auto reading = typedNumber(typed);
        if (!reading || *reading < 0)
            return refuse(odometer, QStringLiteral("The odometer reading \"%1\" is not a number.").arg(typed));
        at.odometer = *reading;
    }
    return at;
}

// The answer's position is cast straight to RemovalReason, so reasonChoices must keep the
// enumeration's order. A closed question gives nothing, and the callers then leave everything
// unchanged.
std::optional<RemovalReason> frmParts::askWhy(const QString &question)
{
    const std::optional<int> answer = platform().choose(question, windowTitleText, reasonChoices);
    if (!answer || *answer < 0 || *answer >= reasonChoices.size())
        return std::nullopt;
    return static_cast<RemovalReason>(*answer);
}

// Every change of the parts list except a price goes through here. `change` edits the list it is
// given and returns a text to refuse, or nothing to accept. True means the change was made and the
// caller still has to refresh; on false the rider has already been told why.
bool frmParts::changeParts(const std::function<std::optional<std::string>(PartsList &)> &change)
{
    std::optional<std::string> refused;
    const auto changed = changePartsList(moltraxFolder() / partsFileName, [&](PartsList &list) {
        refused = change(list);
        // False tells changePartsList that the change was refused; the text itself waits in
        // `refused`, as the callback can only answer yes or no.
        return !refused;
    });
    if (!changed) {
        // The file could not be read or written. `parts` keeps what it had, so the window still
        // matches the last good reading.
        platform().message(fileErrorText(QStringLiteral("saved"), changed.error()));
        return false;
    }
    // The file as it is now, with any change made elsewhere meanwhile: shown again when there was one, what was
    // typed and chosen kept otherwise.
    const bool changedElsewhere = *changed != parts;
    // Taken over after a refusal too, so that the next change starts from what the file holds. The
    // comparison has to be made before this line.
    parts = *changed;
    if (refused) {
        // This runs workOut, so pointers the caller holds into `shown` are dead even though the
        // change failed.
        if (changedElsewhere) {
            workOut();
            showLists();
        }
        platform().message(toQ(*refused), MessageStyle::Ok, windowTitleText);
        return false;
    }
    return true;
}

// Checks all the boxes and asks its question before anything is saved, so stopping at any of these
// points leaves the files as they were. The part is saved first and its price second.
void frmParts::cmdFit_Click()
{
    const FuelBike *bike = currentBike();
    if (!bike || !partsReadable)
        return;
    Part part;
    part.bike = *bike;
    part.kind = typedKind();
    part.name = toStd(txtName->text().trimmed());
    if (part.kind.empty() || part.name.empty()) {
        platform().message(part.kind.empty() ? QStringLiteral("Say what kind of part it is.")
                                             : QStringLiteral("Type the part's brand and model."),
                           MessageStyle::Ok, windowTitleText);
        (part.kind.empty() ? static_cast<QWidget *>(cboKind) : txtName)->setFocus();
        return;
    }
    // Text left in the disabled box from an earlier tyre must not end up on a part of another
    // kind.
    if (isTyre(part.kind))
        part.dateCode = toStd(txtDateCode->text().trimmed());
    const auto at = typedAt(txtFitDate, txtFitOdometer);
    if (!at)
        return;
    // Worked out before the part is saved, so that an amount that cannot be read stops the whole
    // entry. An empty box means no price; 0 is accepted as one.
    std::optional<Money> price;
    if (const QString typed = txtPrice->text().trimmed(); !typed.isEmpty()) {
        const std::string currency = localeCurrency();
        const auto minor = typedMoney(typed, currency);
        if (!minor || *minor < 0) {
            platform().message(QStringLiteral("\"%1\" is not an amount of money.").arg(typed), MessageStyle::Ok,
                               windowTitleText);
            txtPrice->setFocus();
            return;
        }
        price = Money{*minor, currency};
    }
    RemovalReason whyOld = RemovalReason::Worn;
    // Asked only when a part of the same kind is on the motorcycle now. Otherwise fitNewPart gets
    // the default reason, with no old part for it to apply to.
    if (const Part *old = parts.fittedNow(*bike, part.kind)) {
        const auto why =
            askWhy(QStringLiteral("The %1 %2 comes off. Why?").arg(kindName(old->kind).toLower(), toQ(old->name)));
        if (!why)
            return;
        whyOld = *why;
    }
    std::uint64_t id = 0;
    if (!changeParts([&](PartsList &list) -> std::optional<std::string> {
            const auto fitted = fitNewPart(list, part, *at, whyOld);
            if (!fitted)
                return fitted.error();
            // Carried out of the callback, because the price and the selection below need the new
            // part's id.
            id = *fitted;
            return std::nullopt;
        }))
        return;
    // The price hangs on the part's id, so it can only follow the saved part. If it fails, the
    // part stays recorded and the rider can add the price on the price page.
    if (price)
        if (const auto priced = setPartPrice(moltraxFolder(), id, price); !priced)
            platform().message(fileErrorText(QStringLiteral("saved"), priced.error()));
    // setPartPrice worked on the folder and not on the members, so `parts` and `expenses` are read
    // again before anything is shown.
    readFiles();
    // Set before showBike, which then finds the new part's row and selects it.
    chosen = id;
    showBike();
    txtName->setFocus();
}

// Takes off all the rows selected in the upper list with one day, one odometer reading and one
// reason. The ids are noted first, so the questions in between cannot change the set.
void frmParts::cmdTakeOff_Click()
{
    const std::vector<std::uint64_t> ids = chosenIn(lstFitted);
    if (ids.empty() || !partsReadable)
        return;
    const auto at = typedAt(txtOffDate, txtOffOdometer);
    if (!at)
        return;
    // May be null if the part is no longer in `parts`; the question then falls back to its general
    // wording.
    const Part *first = parts.find(ids.front());
    const auto why = askWhy(
        ids.size() == 1 && first
            ? QStringLiteral("Why does the %1 %2 come off?").arg(kindName(first->kind).toLower(), toQ(first->name))
            : QStringLiteral("Why do these %1 parts come off?").arg(wholeText(ids.size())));
    if (!why)
        return;
    if (!changeParts([&](PartsList &list) -> std::optional<std::string> {
            // The first part refused ends the loop and refuses the change as a whole, so a set is
            // not left half on.
            for (const std::uint64_t id : ids)
                if (const auto off = takeOffPart(list, id, *at, *why); !off)
                    return off.error();
            return std::nullopt;
        }))
        return;
    // The part now belongs to the other list; showLists notices that and selects it there.
    chosen = ids.front();
    showBike();
    lstRemoved->setFocus();
}

// Puts the selected removed parts back on, using the day and odometer of the same page. Whatever
// holds their places comes off in the same change.
void frmParts::cmdRefit_Click()
{
    const FuelBike *bike = currentBike();
    const std::vector<std::uint64_t> ids = chosenIn(lstRemoved);
    if (!bike || ids.empty() || !partsReadable)
        return;
    const auto at = typedAt(txtOffDate, txtOffOdometer);
    if (!at)
        return;
    // The parts of those kinds on the bike now come off, for one reason asked once.
    QStringList coming;
    // Collects the names for the question. A part whose kind has nothing fitted adds no name, and
    // if none does, no question is asked.
    for (const std::uint64_t id : ids)
        if (const Part *part = parts.find(id))
            if (const Part *now = parts.fittedNow(*bike, part->kind))
                coming << QStringLiteral("the %1 %2").arg(kindName(now->kind).toLower(), toQ(now->name));
    // Passed on even when nothing comes off, as refitPart takes a reason in any case.
    RemovalReason whyOld = RemovalReason::Swapped;
    if (!coming.isEmpty()) {
        // The verb follows the count: "the ... comes off" for one part, "the ... and the ... come
        // off" for two.
        const auto why = askWhy(QStringLiteral("%1 %2 off. Why?")
                                    .arg(coming.join(QStringLiteral(" and ")),
                                         coming.size() == 1 ? QStringLiteral("comes") : QStringLiteral("come")));
        if (!why)
            return;
        whyOld = *why;
    }
    if (!changeParts([&](PartsList &list) -> std::optional<std::string> {
            // All or none, as in cmdTakeOff_Click: a refusal for one part refuses the set.
            for (const std::uint64_t id : ids)
                if (const auto on = refitPart(list, id, *at, whyOld); !on)
                    return on.error();
            return std::nullopt;
        }))
        return;
    chosen = ids.front();
    showBike();
    lstFitted->setFocus();
}

// Adds a reading to the tyre shown. The depth is stored as typed together with its unit and
// converted only for the chart, so no rounding gets into the file.
void frmParts::cmdAddReading_Click()
{
    const Part *part = shownPart();
    if (!part || !isTyre(part->kind) || !partsReadable)
        return;
    const std::uint64_t id = part->id;
    const auto at = typedAt(txtTreadDate, txtTreadOdometer);
    if (!at)
        return;
    const auto depth = typedNumber(txtTread->text());
    // 0 is a possible depth, that of a bald tyre; below it or over treadDepthLimit is taken for a
    // slip.
    if (!depth || *depth < 0 || *depth > treadDepthLimit) {
        platform().message(QStringLiteral("The tread depth \"%1\" is not a depth.").arg(txtTread->text()),
                           MessageStyle::Ok, windowTitleText);
        txtTread->setFocus();
        txtTread->selectAll();
        return;
    }
    const TreadReading reading{*at, *depth, static_cast<TreadUnit>(cboTreadUnit->currentData().toInt())};
    if (!changeParts([&](PartsList &list) { return refusalOf(addTreadReading(list, id, reading)); }))
        return;
    showChanged(id, txtTread);
}

// Gives the part shown a new price. It does not go through changeParts, because a price is kept as
// an expense among the costs and setPartPrice does the saving.
void frmParts::cmdSavePrice_Click()
{
    const Part *part = shownPart();
    if (!part || !partsReadable)
        return;
    const std::uint64_t id = part->id;
    // Stays unset when the box is empty, which is passed on as no price and not as a price of 0.
    std::optional<Money> price;
    if (const QString typed = txtPartPrice->text().trimmed(); !typed.isEmpty()) {
        const auto old = part->expense ? std::ranges::find(expenses.expenses, *part->expense, &Expense::id)
                                       : expenses.expenses.end();
        // An expense keeps the currency it was saved in, so a price once paid in euros is still
        // read as euros under a locale with another currency. Only a first price takes the
        // locale's.
        const std::string currency = old != expenses.expenses.end() ? old->amount.currency : localeCurrency();
        const auto minor = typedMoney(typed, currency);
        if (!minor || *minor < 0) {
            platform().message(QStringLiteral("\"%1\" is not an amount of money.").arg(typed), MessageStyle::Ok,
                               windowTitleText);
            txtPartPrice->setFocus();
            return;
        }
        price = Money{*minor, currency};
    }
    if (const auto priced = setPartPrice(moltraxFolder(), id, price); !priced) {
        platform().message(fileErrorText(QStringLiteral("saved"), priced.error()));
        return;
    }
    // Both the expense and the part's link to it may be new, so the members are loaded again
    // before the page is shown.
    readFiles();
    showChanged(id, txtPartPrice);
}

// Ends a saved change on the shown part: refreshes the window, keeps the part chosen and puts the
// cursor back in the box for the next entry.
void frmParts::showChanged(std::uint64_t id, QLineEdit *box)
{
    chosen = id;
    showBike();
    // Works because `box` is a direct child of its tab page; inside a further container its parent
    // would not be a page and the tab would not change.
    tabChanges->setCurrentWidget(box->parentWidget());
    box->setFocus();
}

void frmParts::cmdReceipts_Click()
{
    const Part *part = shownPart();
    if (!part || !part->expense)
        return;
    // Copied before the other window is shown, since that can run code that replaces the part
    // `part` points to.
    const FuelBike bike = part->bike;
    const std::uint64_t expense = *part->expense;
    registry().show(WindowId::frmCosts);
    // Null when the window is not there or is not a CostsWindow; the expense is then simply not
    // picked out.
    if (auto *costs = dynamic_cast<CostsWindow *>(registry().find(WindowId::frmCosts)))
        costs->chooseExpense(bike, expense);
}

} // namespace moltrax
