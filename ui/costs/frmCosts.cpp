/*
 * Runs the costs window: reads the cost files, works out one motorcycle's figures for one period,
 * and edits expenses and the prices of owning it. readFiles loads the data into members, the
 * period and motorcycle boxes are filled from those, and showBike then redraws the window for the
 * two choices. Selecting a row in the list of costs puts an expense into the boxes and the cost's
 * receipts beside them. Saving, deleting and importing change the files first and then go through
 * readFiles and showBike again, so the window shows what is stored and not what was typed.
 */
#include "ui/costs/frmCosts.h"

#include "core/model/costs/CostExport.h"
#include "core/model/history/ServiceHistoryFolder.h"
#include "core/model/service/ServiceOdometer.h"
#include "ui/costs/CostChart.h"
#include "ui/costs/CostsState.h"
#include "ui/costs/ReceiptStrip.h"
#include "ui/forms/Artwork.h"
#include "ui/forms/Controls.h"
#include "ui/forms/FileErrorText.h"
#include "ui/forms/Fonts.h"
#include "ui/forms/ImportUndo.h"
#include "ui/forms/LaidOut.h"
#include "ui/forms/LocaleText.h"
#include "ui/forms/MoneyText.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/platform/MoltraxFolder.h"
#include "ui/platform/Platform.h"
#include "ui/platform/ReceiptTrash.h"
#include "ui/platform/Text.h"
#include "ui/state/ImportRequest.h"
#include "ui/state/MotorcycleInHand.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLocale>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <set>

namespace moltrax {

namespace {

// The first three are the indexes of the entries fillPeriods adds in this order, and currentPeriod
// switches on them; the years come after, from index 3.
enum Period { ThisYear, LastTwelveMonths, AllTime, FirstYear };
// In the order of lstCosts' header labels and of the texts showBike gives each row, so all three
// change together. The date's column also carries the row's index into listed.
enum CostColumn { DateColumn, SourceColumn, CategoryColumn, DescriptionColumn, AmountColumn, RecordColumn };

QString sourceName(CostSource source)
{
    switch (source) {
    case CostSource::Service:
        return QStringLiteral("Service");
    case CostSource::Expense:
        return QStringLiteral("Expense");
    case CostSource::Fuel:
        return QStringLiteral("Fuel");
    }
    return {};
}

} // namespace

frmCosts::frmCosts(WindowRegistry &registry)
    : Form(registry, WindowId::frmCosts,
           Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      state(registry.state<CostsState>())
{
    buildUi();
}

// Makes the widgets once and connects them. The handlers of the two choice boxes at the top redraw
// the window, so code that fills those boxes later blocks their signals.
void frmCosts::buildUi()
{
    auto *layout =
        laidOutWindow(this, QStringLiteral("Costs"), QStringLiteral("wrench.svg"), QStringLiteral("What it costs"));
    buildMenus();
    layout->setMenuBar(menuBar);

    auto *choice = new QHBoxLayout;
    cboMotorcycle = named(new QComboBox(this), "cboMotorcycle");
    cboMotorcycle->setMinimumWidth(280);
    cboPeriod = named(new QComboBox(this), "cboPeriod");
    cboPeriod->setMinimumWidth(140);
    choice->addWidget(caption(this, QStringLiteral("&Motorcycle"), cboMotorcycle));
    choice->addWidget(cboMotorcycle);
    choice->addSpacing(12);
    choice->addWidget(caption(this, QStringLiteral("&Period"), cboPeriod));
    choice->addWidget(cboPeriod);
    choice->addStretch(1);
    layout->addLayout(choice);
    connect(cboMotorcycle, &QComboBox::currentIndexChanged, this, &frmCosts::cboMotorcycle_Click);
    connect(cboPeriod, &QComboBox::currentIndexChanged, this, &frmCosts::cboPeriod_Click);

    // The figures on the left, the months drawn on the right.
    auto *figures = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    lstCategories = named(new QTreeWidget(this), "lstCategories");
    lstCategories->setRootIsDecorated(false);
    lstCategories->setHeaderLabels({QStringLiteral("Category"), QStringLiteral("Amount")});
    lstCategories->setAccessibleName(QStringLiteral("Costs by category"));
    lstCategories->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lstCategories->header()->setStretchLastSection(false);
    lstCategories->setColumnWidth(1, 120);
    lstCategories->setStyleSheet(listStyleSheet(QStringLiteral("QTreeWidget")));
    lstCategories->setMinimumWidth(300);
    left->addWidget(lstCategories, 1);
    for (QLabel **label : {&lblTotal, &lblPerDistance, &lblOtherCurrencies}) {
        *label = caption(this, {});
        (*label)->setWordWrap(true);
        left->addWidget(*label);
    }
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setFont(designFont(QStringLiteral("Times New Roman"), 12, true));
    lblPerDistance->setObjectName(QStringLiteral("lblPerDistance"));
    lblOtherCurrencies->setObjectName(QStringLiteral("lblOtherCurrencies"));
    paint(lblOtherCurrencies, QPalette::WindowText, laidOut::orange);

    auto *owning = new QGroupBox(QStringLiteral("Owning it"), this);
    owning->setObjectName(QStringLiteral("fraOwnership"));
    paint(owning, QPalette::WindowText, laidOut::orange);
    auto *owningGrid = new QGridLayout(owning);
    txtBoughtOn = named(new QLineEdit(owning), "txtBoughtOn");
    txtBoughtFor = named(new QLineEdit(owning), "txtBoughtFor");
    txtSoldOn = named(new QLineEdit(owning), "txtSoldOn");
    txtSoldFor = named(new QLineEdit(owning), "txtSoldFor");
    cmdSaveOwnership = named(new QPushButton(QStringLiteral("Save Pr&ices"), owning), "cmdSaveOwnership");
    // Room for a whole day and a whole price at every scale.
    for (QLineEdit *box : {txtBoughtOn, txtSoldOn})
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    for (QLineEdit *box : {txtBoughtFor, txtSoldFor})
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000,000.000")) + 12);
    owningGrid->addWidget(caption(owning, QStringLiteral("&Bought on"), txtBoughtOn), 0, 0);
    owningGrid->addWidget(txtBoughtOn, 0, 1);
    owningGrid->addWidget(caption(owning, QStringLiteral("f&or"), txtBoughtFor), 0, 2);
    owningGrid->addWidget(txtBoughtFor, 0, 3);
    owningGrid->addWidget(caption(owning, QStringLiteral("So&ld on"), txtSoldOn), 1, 0);
    owningGrid->addWidget(txtSoldOn, 1, 1);
    owningGrid->addWidget(caption(owning, QStringLiteral("fo&r"), txtSoldFor), 1, 2);
    owningGrid->addWidget(txtSoldFor, 1, 3);
    owningGrid->addWidget(cmdSaveOwnership, 0, 4, 2, 1);
    lblOwnership = named(caption(owning, {}), "lblOwnership");
    lblOwnership->setWordWrap(true);
    owningGrid->addWidget(lblOwnership, 2, 0, 1, 5);
    left->addWidget(owning);
    connect(cmdSaveOwnership, &QPushButton::clicked, this, &frmCosts::cmdSaveOwnership_Click);
    figures->addLayout(left, 2);

    // The months and the categories drawn, one at a time: both would leave the list of costs no room.
    auto *charts = named(new QTabWidget(this), "tabCharts");
    charts->setAccessibleName(QStringLiteral("Costs drawn"));
    chtMonths = named(new CostChart(charts), "chtMonths");
    chtCategories = named(new CostChart(charts), "chtCategories");
    charts->addTab(chtMonths, QStringLiteral("By month"));
    charts->addTab(chtCategories, QStringLiteral("By category"));
    charts->setStyleSheet(QStringLiteral("QTabWidget::pane { border: 1px solid #404040; }"));
    charts->setMinimumSize(320, 200);
    figures->addWidget(charts, 3);
    layout->addLayout(figures, 3);

    lstCosts = named(new QTreeWidget(this), "lstCosts");
    lstCosts->setRootIsDecorated(false);
    lstCosts->setUniformRowHeights(true);
    lstCosts->setAllColumnsShowFocus(true);
    lstCosts->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("From"), QStringLiteral("Category"),
                               QStringLiteral("Description"), QStringLiteral("Amount"), QStringLiteral("Record")});
    lstCosts->setAccessibleName(QStringLiteral("Every cost of the period"));
    lstCosts->header()->setSectionResizeMode(DescriptionColumn, QHeaderView::Stretch);
    lstCosts->header()->setStretchLastSection(false);
    lstCosts->setColumnWidth(DateColumn, 90);
    lstCosts->setColumnWidth(SourceColumn, 70);
    lstCosts->setColumnWidth(CategoryColumn, 150);
    lstCosts->setColumnWidth(AmountColumn, 110);
    lstCosts->setColumnWidth(RecordColumn, 120);
    lstCosts->setStyleSheet(listStyleSheet(QStringLiteral("QTreeWidget")));
    lstCosts->setMinimumHeight(140);
    // Follows the current row and not a click, so the arrow keys and rows chosen by code come
    // through the handler too, and so does losing the current row.
    connect(lstCosts, &QTreeWidget::currentItemChanged, this, &frmCosts::lstCosts_Click);
    layout->addWidget(lstCosts, 2);

    lblLeftOut = notice(this, "lblLeftOut");
    lblLeftOut->hide();
    layout->addWidget(lblLeftOut);

    auto *entry = new QGridLayout;
    entry->setHorizontalSpacing(8);
    txtDate = named(new QLineEdit(this), "txtDate");
    txtDate->setMaximumWidth(100);
    cboCategory = named(new QComboBox(this), "cboCategory");
    // Editable for categories of the rider's own. NoInsert keeps such a text from being added to
    // the list when Enter is pressed.
    cboCategory->setEditable(true);
    cboCategory->setInsertPolicy(QComboBox::NoInsert);
    // The name is what the box shows, the symbol its data; showExpense looks an expense's category
    // up by the symbol and typedExpense stores it.
    for (const ExpenseCategory &category : expenseCategories)
        cboCategory->addItem(toQ(std::string(category.name)), toQ(std::string(category.symbol)));
    txtDescription = named(new QLineEdit(this), "txtDescription");
    txtAmount = named(new QLineEdit(this), "txtAmount");
    txtAmount->setMaximumWidth(110);
    txtOdometer = named(new QLineEdit(this), "txtOdometer");
    txtOdometer->setMaximumWidth(90);
    txtRepeat = named(new QLineEdit(this), "txtRepeat");
    txtRepeat->setMaximumWidth(50);
    // An empty box means an expense that does not repeat, held as 0 months.
    txtRepeat->setPlaceholderText(QStringLiteral("once"));
    entry->addWidget(caption(this, QStringLiteral("&Date"), txtDate), 0, 0);
    entry->addWidget(txtDate, 1, 0);
    entry->addWidget(caption(this, QStringLiteral("&Category"), cboCategory), 0, 1);
    entry->addWidget(cboCategory, 1, 1);
    entry->addWidget(caption(this, QStringLiteral("D&escription"), txtDescription), 0, 2);
    entry->addWidget(txtDescription, 1, 2);
    entry->addWidget(caption(this, QStringLiteral("&Amount"), txtAmount), 2, 0);
    entry->addWidget(txtAmount, 3, 0);
    entry->addWidget(caption(this, QStringLiteral("Odo&meter"), txtOdometer), 2, 1);
    entry->addWidget(txtOdometer, 3, 1);
    entry->addWidget(caption(this, QStringLiteral("Every mon&ths"), txtRepeat), 2, 2);
    entry->addWidget(txtRepeat, 3, 2, Qt::AlignLeft);
    entry->setColumnStretch(2, 1);
    // The expense's boxes and buttons on the left, the receipts of the cost chosen in the list (a service's, an
    // expense's or a fill-up's) beside them, so the list keeps its height on a small screen.
    auto *bottom = new QHBoxLayout;
    auto *expense = new QVBoxLayout;
    expense->addLayout(entry);
    bottom->addLayout(expense, 3);
    receipts = new ReceiptStrip(platform(), this);
    bottom->addWidget(receipts, 2);
    layout->addLayout(bottom);

    auto *buttons = new QHBoxLayout;
    cmdNewExpense = named(new QPushButton(QStringLiteral("&New Expense"), this), "cmdNewExpense");
    cmdSaveExpense = named(new QPushButton(QStringLiteral("&Save Expense"), this), "cmdSaveExpense");
    cmdDeleteExpense = named(new QPushButton(QStringLiteral("De&lete Expense"), this), "cmdDeleteExpense");
    buttons->addWidget(cmdNewExpense);
    buttons->addWidget(cmdSaveExpense);
    buttons->addWidget(cmdDeleteExpense);
    buttons->addStretch(1);
    expense->addLayout(buttons);
    expense->addStretch(1);
    connect(cmdNewExpense, &QPushButton::clicked, this, &frmCosts::cmdNewExpense_Click);
    connect(cmdSaveExpense, &QPushButton::clicked, this, &frmCosts::cmdSaveExpense_Click);
    connect(cmdDeleteExpense, &QPushButton::clicked, this, &frmCosts::cmdDeleteExpense_Click);
    for (QLineEdit *box : {txtDate, txtDescription, txtAmount, txtOdometer, txtRepeat})
        connect(box, &QLineEdit::returnPressed, this, &frmCosts::cmdSaveExpense_Click);

    closeOnEscape(this);
    resize(960, 700);
}

void frmCosts::buildMenus()
{
    menuBar = named(new QMenuBar(this), "menuBar");
    // The desktop's colours, as the fuel log's menu bar has them, rather than the black of the page.
    QPalette desktop = QGuiApplication::palette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Button,
                                           QPalette::ButtonText, QPalette::Highlight, QPalette::HighlightedText})
        desktop.setColor(role, desktop.color(role)); // set, so that the page's black is not inherited
    menuBar->setPalette(desktop);
    menuBar->setAutoFillBackground(true);
    // Takes the member by reference so that it is set here; showBike later enables and disables
    // mnuUndoImport through it.
    const auto add = [this](QAction *&action, const char *name, const char *text, void (frmCosts::*handler)()) {
        action = menuBar->addAction(QString::fromLatin1(text));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
    };
    add(mnuImport, "mnuImport", "Import &History...", &frmCosts::mnuImport_Click);
    add(mnuUndoImport, "mnuUndoImport", "&Undo Last Import", &frmCosts::mnuUndoImport_Click);
}

// The order matters: the periods come from the costs just read and the motorcycles from bikes, and
// showBike needs both boxes set. It is called once at the end, since the boxes are filled with
// their signals blocked.
void frmCosts::formLoad()
{
    readFiles();
    fillPeriods();
    {
        // Clearing and filling the box changes its index, and each change would run showBike on a
        // half-filled list.
        const QSignalBlocker quiet(cboMotorcycle);
        cboMotorcycle->clear();
        for (const FuelBike &bike : bikes)
            cboMotorcycle->addItem(toQ(bike.name()));
        const auto inHand = motorcycleInHand(listedMotorcycles(bikes), registry().state<OpenServiceFile>(),
                                             registry().state<OpenProject>(), registry().state<ShownMotorcycle>());
        // The motorcycle in hand, as the registry's shared states tell it, is chosen, or the first
        // when there is none. Index -1 leaves nothing chosen, which currentBike answers with null.
        cboMotorcycle->setCurrentIndex(bikes.empty() ? -1 : static_cast<int>(inHand.value_or(0)));
    }
    showBike();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    cboMotorcycle->setFocus();
}

// Replaces the data the window works from, so pointers into bikes, expenses or history taken
// before this call must not be used after it. The currency comes from the cost files, costs needs
// the currency and bikes needs costs, so the last steps keep this order. The boxes and lists are
// not touched; callers refresh them.
void frmCosts::readFiles()
{
    const std::filesystem::path folder = moltraxFolder();
    // Each file read into its place, empty when it cannot be read, which is said; whether it could.
    const auto take = [this](auto &into, auto read, bool say = true) {
        return readInto(into, std::move(read), platform(), say);
    };
    take(history, readServiceHistory(folder));
    take(fuel, readFuelLog(folder / fuelLogFileName));
    // The units are the locale's when their file cannot be read, as the fuel log window has them.
    take(units, readFuelUnits(folder / fuelUnitsFileName), false);
    take(serviceCosts, readServiceCosts(folder / serviceCostsFileName));
    // These two results are kept, because showBike turns editing off for a file that could not be
    // read, whose data here is empty and not what the file holds.
    expensesReadable = take(expenses, readExpenses(folder / expensesFileName));
    ownershipReadable = take(ownership, readOwnership(folder / ownershipFileName));

    currency = figureCurrency(localeCurrency(), serviceCosts, expenses);
    costs = collectCosts(history, serviceCosts, expenses, fuel, currency);
    bikes = costBikes(history, fuel, costs.items);
    // A motorcycle with saved prices but no service, fill-up or expense may not be among those
    // found so far; without this its prices could not be reached.
    for (const Ownership &o : ownership.bikes)
        if (std::ranges::find(bikes, o.bike.key(), &FuelBike::key) == bikes.end())
            bikes.push_back(o.bike);
}

void frmCosts::fillPeriods()
{
    const QSignalBlocker quiet(cboPeriod);
    cboPeriod->clear();
    cboPeriod->addItem(QStringLiteral("This year"));
    cboPeriod->addItem(QStringLiteral("Last 12 months"));
    cboPeriod->addItem(QStringLiteral("All time"));
    // Descending and without repeats: costs from 2022, 2024 and 2022 again give 2024, 2022.
    std::set<int, std::greater<>> years;
    for (const CostItem &item : costs.items)
        years.insert(int(item.date.year()));
    for (int year : years)
        cboPeriod->addItem(QString::number(year), year);
    // The remembered index may be past the end by now. With two years listed there are 5 entries
    // and index 4 is the older year; when one year is left there are 4 entries, and 4 becomes 3.
    cboPeriod->setCurrentIndex(std::clamp(state.period, 0, cboPeriod->count() - 1));
}

// The box lists the motorcycles in the order of bikes, so its index serves for both. The pointer
// is into bikes and lasts until readFiles replaces them; it is null with nothing chosen.
const FuelBike *frmCosts::currentBike() const
{
    const int index = cboMotorcycle->currentIndex();
    return index >= 0 && index < int(bikes.size()) ? &bikes[std::size_t(index)] : nullptr;
}

CostPeriod frmCosts::currentPeriod() const
{
    const std::chrono::year_month_day today = toCalendarDay(platform().now().date());
    switch (cboPeriod->currentIndex()) {
    case ThisYear:
        return CostPeriod::year(today.year());
    case LastTwelveMonths:
        return CostPeriod::lastTwelveMonths(today);
    case AllTime:
        return CostPeriod::allTime();
    default:
        return CostPeriod::year(std::chrono::year(cboPeriod->currentData().toInt()));
    }
}

// In the singular, for texts such as "A mile:" and "A km:". Miles when no motorcycle is chosen;
// otherwise the motorcycle's own unit, with the locale's as the default.
QString frmCosts::distanceUnitName() const
{
    const FuelBike *bike = currentBike();
    const DistanceUnit unit =
        bike ? units.unitsOf(*bike, defaultFuelUnits(toStd(QLocale().name()))).distance : DistanceUnit::Miles;
    return unit == DistanceUnit::Miles ? QStringLiteral("mile") : QStringLiteral("km");
}

void frmCosts::mnuImport_Click()
{
    ImportRequest &request = registry().state<ImportRequest>();
    const FuelBike *bike = currentBike();
    // A reference into the registry and not a copy, so the committed flag can be read through it
    // after showModal returns. The key is empty with no motorcycle chosen.
    request = {bike ? bike->key() : std::string(), false};
    registry().showModal(WindowId::frmImport);
    if (request.committed)
        showImported();
}

void frmCosts::mnuUndoImport_Click()
{
    // When nothing was undone the window's data stands, but whether there is an import to undo is
    // looked up again.
    if (undoLastImportAsked(platform(), moltraxFolder(), windowTitle()))
        showImported();
    else
        mnuUndoImport->setEnabled(hasLastImport(moltraxFolder()));
}

void frmCosts::showImported()
{
    // A copy of the key, since readFiles replaces bikes and would leave the pointer dangling.
    const std::string shown = currentBike() ? currentBike()->key() : std::string();
    readFiles();
    fillPeriods();
    {
        const QSignalBlocker quiet(cboMotorcycle);
        cboMotorcycle->clear();
        for (const FuelBike &bike : bikes)
            cboMotorcycle->addItem(toQ(bike.name()));
        const auto same = std::ranges::find(bikes, shown, &FuelBike::key);
        // The motorcycle shown before is found by its key, as its position may have changed. If it
        // is gone the first is chosen: with B shown out of A, B, C and B gone, index 0 is A.
        cboMotorcycle->setCurrentIndex(bikes.empty() ? -1 : same != bikes.end() ? int(same - bikes.begin()) : 0);
    }
    showBike();
}

void frmCosts::cboMotorcycle_Click()
{
    showBike();
}

void frmCosts::cboPeriod_Click()
{
    state.period = cboPeriod->currentIndex();
    showBike();
}

// Fills what lies below the two choice boxes from the members readFiles set, without reading the
// cost files again. It also empties the expense's boxes and the receipts, so text typed and not
// saved is lost; after a failed save the callers return before reaching it.
void frmCosts::showBike()
{
    mnuUndoImport->setEnabled(hasLastImport(moltraxFolder()));
    // Shared through the registry; formLoad hands it to motorcycleInHand. With no motorcycle
    // chosen the last key stays.
    if (const FuelBike *bike = currentBike())
        registry().state<ShownMotorcycle>().key = bike->key();
    lstCategories->clear();
    lstCosts->clear();
    const FuelBike *bike = currentBike();
    // cmdDeleteExpense is not among these; showExpense sets it, as it needs an expense chosen as
    // well.
    for (QWidget *control : std::initializer_list<QWidget *>{txtDate, cboCategory, txtDescription, txtAmount,
                                                             txtOdometer, txtRepeat, cmdNewExpense, cmdSaveExpense})
        control->setEnabled(bike && expensesReadable);
    for (QWidget *control :
         std::initializer_list<QWidget *>{txtBoughtOn, txtBoughtFor, txtSoldOn, txtSoldFor, cmdSaveOwnership})
        control->setEnabled(bike && ownershipReadable);
    // Taken from all the costs, so it stays the same whichever motorcycle and period are chosen.
    QStringList leftOut;
    for (const LeftOutCost &left : costs.leftOut)
        leftOut << QStringLiteral("%1 (%2)").arg(toQ(left.record), toQ(left.reason));
    lblLeftOut->setText(QStringLiteral("Left out: ") + leftOut.join(QStringLiteral("; ")));
    lblLeftOut->setVisible(!leftOut.isEmpty());
    if (!bike) {
        lblTotal->setText(QStringLiteral("No motorcycle has a service file, a fill-up or an expense yet."));
        lblPerDistance->clear();
        lblOtherCurrencies->clear();
        lblOwnership->clear();
        chtMonths->draw({}, currency);
        chtCategories->drawCategories({}, currency);
        showExpense(nullptr);
        receipts->setRecord(std::nullopt);
        return;
    }
    // This motorcycle's costs of any date; the period is applied further on, so the same list
    // serves the all-time figures of owning it.
    const std::vector<CostItem> items = costsOf(costs.items, *bike);
    const DistanceUnit unit = units.unitsOf(*bike, defaultFuelUnits(toStd(QLocale().name()))).distance;
    // Stays null for a motorcycle that has no service history, and is passed on as null.
    const MotorcycleHistory *services = nullptr;
    for (const MotorcycleHistory &m : history.motorcycles)
        if (FuelBike::of(m).key() == bike->key())
            services = &m;
    const auto readings = bikeReadings(services, fuel.find(*bike), items, unit);
    const CostPeriod period = currentPeriod();
    const CostFigures figures = costFigures(items, period, readings, currency, unit);

    for (const CategoryTotal &total : figures.byCategory) {
        auto *row = new QTreeWidgetItem(
            lstCategories, {toQ(categoryTitle(total.source, total.category)), moneyText(total.minor, currency)});
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    lblTotal->setText(QStringLiteral("Total: %1").arg(moneyText(figures.total, currency)));
    const QString perUnit = distanceUnitName();
    // One check covers three values: perDistanceWithoutFuel and distance are read on the strength
    // of perDistance being set. The costs per distance are rounded to whole minor units of money,
    // so 12.6 becomes 13.
    if (figures.perDistance)
        lblPerDistance->setText(QStringLiteral("A %1: %2, without fuel %3, over %4 %5")
                                    .arg(perUnit, moneyText(std::llround(*figures.perDistance), currency),
                                         moneyText(std::llround(*figures.perDistanceWithoutFuel), currency),
                                         wholeText(*figures.distance), toQ(std::string(unitSymbol(unit)))));
    else
        lblPerDistance->setText(QStringLiteral("A %1: needs two odometer readings in the period.").arg(perUnit));
    QStringList others;
    for (const Money &other : figures.otherCurrencies)
        others << moneyText(other.minor, other.currency);
    lblOtherCurrencies->setText(others.isEmpty() ? QString()
                                                 : QStringLiteral("Recorded in another currency, not counted: ") +
                                                       others.join(QStringLiteral(", ")));
    lblOtherCurrencies->setVisible(!others.isEmpty());
    chtMonths->draw(figures.byMonth, currency);
    chtCategories->drawCategories(figures.byCategory, currency);

    // Newest first, as the fuel log lists its fill-ups; a day's costs in the order they were recorded.
    std::vector<const CostItem *> shownItems;
    for (const CostItem &item : items)
        if (period.contains(item.date))
            shownItems.push_back(&item);
    // Stable, so equal dates keep their order: costs of 3 May, 5 May (a) and 5 May (b) come out as
    // 5 May (a), 5 May (b), 3 May.
    std::ranges::stable_sort(shownItems, std::greater<>(), [](const CostItem *item) { return item->date; });
    // Rebuilt together with the rows, which hold indexes into it; lstCosts_Click and chooseExpense
    // find the cost behind a row that way.
    listed.clear();
    for (const CostItem *shown : shownItems) {
        const CostItem &item = *shown;
        listed.push_back(item);
        // The amount is shown in the cost's own currency, which may differ from the one the totals
        // use. An expense's record is its id number, and the column is left empty for it.
        auto *row = new QTreeWidgetItem(
            lstCosts, {dayText(item.date), sourceName(item.source), toQ(categoryTitle(item.source, item.category)),
                       toQ(item.description), moneyText(item.amount.minor, item.amount.currency),
                       item.source == CostSource::Expense ? QString() : toQ(item.record)});
        row->setTextAlignment(AmountColumn, Qt::AlignRight | Qt::AlignVCenter);
        row->setData(DateColumn, Qt::UserRole, QVariant::fromValue<qulonglong>(listed.size() - 1));
    }
    const Ownership *prices = ownership.find(*bike);
    const auto priceText = [&](const std::optional<std::int64_t> &p) {
        return p && prices ? boxMoneyText(*p, prices->currency) : QString();
    };
    txtBoughtOn->setText(prices && prices->boughtOn ? dayText(*prices->boughtOn) : QString());
    txtBoughtFor->setText(prices ? priceText(prices->boughtFor) : QString());
    txtSoldOn->setText(prices && prices->soldOn ? dayText(*prices->soldOn) : QString());
    txtSoldFor->setText(prices ? priceText(prices->soldFor) : QString());
    // What owning it has cost covers the whole time, whatever period is chosen above, so the
    // figures are worked out a second time.
    const CostFigures allTime = costFigures(items, CostPeriod::allTime(), readings, currency, unit);
    // The text reads boughtFor without a check, so it counts on a result being given only when
    // that price is known; the other branch asks for it.
    if (const auto owning = ownershipFigures(prices, allTime, toCalendarDay(platform().now().date()))) {
        QString text =
            QStringLiteral("Owning it has cost %1: %2 bought%3, and %4 running costs.")
                .arg(moneyText(owning->total, currency), moneyText(*owning->boughtFor, currency),
                     owning->soldFor ? QStringLiteral(", less %1 sold").arg(moneyText(*owning->soldFor, currency))
                                     : QString(),
                     moneyText(owning->running, currency));
        if (owning->perDay)
            text += QStringLiteral(" A day: %1.").arg(moneyText(std::llround(*owning->perDay), currency));
        if (owning->perDistance)
            text += QStringLiteral(" A %1: %2.").arg(perUnit, moneyText(std::llround(*owning->perDistance), currency));
        lblOwnership->setText(text);
    } else {
        lblOwnership->setText(QStringLiteral("What it was bought for tells what owning it has cost."));
    }
    showExpense(nullptr);
    receipts->setRecord(std::nullopt);
}

// Shows the given motorcycle over all time and selects the given expense in the list. If the
// expense is not found nothing is selected, and the boxes stay ready for a new one.
void frmCosts::chooseExpense(const FuelBike &bike, std::uint64_t expense)
{
    // Read again: the expense may have been added since this window read the files.
    readFiles();
    fillPeriods();
    {
        // Both boxes change below; with their signals blocked showBike runs once, after both are
        // set.
        const QSignalBlocker quietBike(cboMotorcycle);
        const QSignalBlocker quietPeriod(cboPeriod);
        cboMotorcycle->clear();
        for (const FuelBike &listed : bikes)
            cboMotorcycle->addItem(toQ(listed.name()));
        const auto found = std::ranges::find(bikes, bike.key(), &FuelBike::key);
        cboMotorcycle->setCurrentIndex(found == bikes.end() ? (bikes.empty() ? -1 : 0) : int(found - bikes.begin()));
        cboPeriod->setCurrentIndex(AllTime);
        // Set by hand, because the blocked signal keeps cboPeriod_Click from doing it.
        state.period = AllTime;
    }
    showBike();
    const std::string record = std::to_string(expense);
    for (int row = 0; row < lstCosts->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = lstCosts->topLevelItem(row);
        const CostItem &cost = listed[item->data(DateColumn, Qt::UserRole).toULongLong()];
        // The source is compared too, as another kind of cost may have a record that reads the
        // same as an expense's id. The first match is taken, which is the newest where several
        // rows have the same record.
        if (cost.source == CostSource::Expense && cost.record == record) {
            // This runs lstCosts_Click, which puts the expense into the boxes.
            lstCosts->setCurrentItem(item);
            lstCosts->scrollToItem(item);
            lstCosts->setFocus();
            break;
        }
    }
}

void frmCosts::lstCosts_Click()
{
    const QTreeWidgetItem *row = lstCosts->currentItem();
    const QVariant at = row ? row->data(DateColumn, Qt::UserRole) : QVariant();
    const CostItem *item = at.isValid() && at.toULongLong() < listed.size() ? &listed[at.toULongLong()] : nullptr;
    // An expense's record is its id in decimal, the form chooseExpense compares with, so stoull
    // gives the id back.
    const Expense *expense =
        item && item->source == CostSource::Expense ? expenses.find(std::stoull(item->record)) : nullptr;
    showExpense(expense);
    if (!item) {
        receipts->setRecord(std::nullopt);
    } else if (expense) {
        receipts->setRecord(ReceiptRecord::expense(*expense));
    } else if (item->source == CostSource::Service) {
        receipts->setRecord(ReceiptRecord::service(item->record, item->date, item->bike));
    } else {
        FillUp fillUp;
        // A fill-up is described to the strip by its motorcycle, date and odometer; a missing
        // reading goes in as 0.
        fillUp.date = item->date;
        fillUp.odometer = item->odometer.value_or(0);
        receipts->setRecord(ReceiptRecord::fillUp(item->bike, fillUp));
    }
}

void frmCosts::showExpense(const Expense *expense)
{
    // Decides what save and delete do: with an id they work on that expense, without one save adds
    // a new expense and delete does nothing.
    editedExpense = expense ? std::optional(expense->id) : std::nullopt;
    cmdDeleteExpense->setEnabled(expense && expensesReadable);
    cmdSaveExpense->setText(expense ? QStringLiteral("&Save Expense") : QStringLiteral("Add E&xpense"));
    if (!expense) {
        txtDate->setText(dayText(toCalendarDay(platform().now().date())));
        cboCategory->setCurrentIndex(0);
        for (QLineEdit *box : {txtDescription, txtAmount, txtOdometer, txtRepeat})
            box->clear();
        return;
    }
    txtDate->setText(dayText(expense->date));
    // A listed category is found by its symbol; one of the rider's own is not, and is put into the
    // edit field as text, from where typedExpense takes it as it stands.
    const int known = cboCategory->findData(toQ(expense->category));
    if (known >= 0)
        cboCategory->setCurrentIndex(known);
    else
        cboCategory->setEditText(toQ(expense->category));
    txtDescription->setText(toQ(expense->description));
    txtAmount->setText(boxMoneyText(expense->amount.minor, expense->amount.currency));
    txtOdometer->setText(expense->odometer ? boxNumberText(*expense->odometer) : QString());
    txtRepeat->setText(expense->repeatMonths ? QString::number(expense->repeatMonths) : QString());
}

// Builds an expense from the boxes, checking them in turn and stopping at the first that fails,
// whose message goes into fault. Without a motorcycle it returns nothing and leaves fault as it
// was, so cmdSaveExpense_Click checks for one first.
std::optional<Expense> frmCosts::typedExpense(QString &fault) const
{
    const FuelBike *bike = currentBike();
    if (!bike)
        return std::nullopt;
    Expense e;
    // Starts from the stored expense when one is edited, so its id and whatever the boxes do not
    // show are kept.
    if (editedExpense)
        if (const auto it = std::ranges::find(expenses.expenses, *editedExpense, &Expense::id);
            it != expenses.expenses.end())
            e = *it;
    e.bike = *bike;
    const auto date = typedDay(txtDate->text());
    if (!date) {
        fault = QStringLiteral("\"%1\" is not a date.").arg(txtDate->text());
        return std::nullopt;
    }
    e.date = *date;
    // A category the box lists is kept by its short name; one of the rider's own as typed.
    const QString typedCategory = cboCategory->currentText().trimmed();
    // MatchFixedString ignores case, so a listed name typed in small letters is still stored by
    // its symbol.
    const int known = cboCategory->findText(typedCategory, Qt::MatchFixedString);
    e.category = toStd(known >= 0 ? cboCategory->itemData(known).toString() : typedCategory);
    e.description = toStd(txtDescription->text().trimmed());
    // An edited expense keeps the currency it was recorded in, so editing it under another locale
    // does not turn the same figures into another currency.
    const std::string expenseCurrency = editedExpense ? e.amount.currency : localeCurrency();
    const auto amount = typedMoney(txtAmount->text(), expenseCurrency);
    if (!amount) {
        fault = QStringLiteral("\"%1\" is not an amount of money.").arg(txtAmount->text());
        return std::nullopt;
    }
    e.amount = {*amount, expenseCurrency};
    // Cleared first, since an edited expense brings its old reading along; an emptied box takes
    // the reading off.
    e.odometer.reset();
    if (const QString typed = txtOdometer->text().trimmed(); !typed.isEmpty()) {
        const auto reading = typedNumber(typed);
        if (!reading || *reading < 0 || *reading >= odometerLimit) {
            fault = QStringLiteral("\"%1\" is not an odometer reading.").arg(typed);
            return std::nullopt;
        }
        e.odometer = *reading;
        // The unit goes with the reading, so the number keeps its meaning if the motorcycle's unit
        // is changed later.
        e.distanceUnit = units.unitsOf(*bike, defaultFuelUnits(toStd(QLocale().name()))).distance;
    }
    e.repeatMonths = 0;
    if (const QString typed = txtRepeat->text().trimmed(); !typed.isEmpty()) {
        bool ok = false;
        // toInt takes whole numbers only, so 1.5 ends in the message below.
        e.repeatMonths = typed.toInt(&ok);
        if (!ok) {
            fault = QStringLiteral("\"%1\" is not a number of months.").arg(typed);
            return std::nullopt;
        }
    }
    if (const auto refused = expenseFault(e)) {
        fault = toQ(*refused);
        return std::nullopt;
    }
    return e;
}

void frmCosts::cmdNewExpense_Click()
{
    // Losing the current row runs lstCosts_Click. With no row chosen no signal comes, so
    // showExpense is called as well to clear what was typed.
    lstCosts->setCurrentItem(nullptr);
    showExpense(nullptr);
    txtAmount->setFocus();
}

void frmCosts::cmdSaveExpense_Click()
{
    if (!expensesReadable || !currentBike())
        return;
    QString fault;
    const auto expense = typedExpense(fault);
    if (!expense) {
        platform().message(fault);
        return;
    }
    const std::filesystem::path file = moltraxFolder() / expensesFileName;
    if (editedExpense) {
        // Two answers in one: an error when the file could not be changed, and otherwise false
        // when the expense is no longer in it. The first leaves the boxes as typed; the second
        // goes on to read the files again, which shows what is stored.
        const auto replaced = replaceExpense(file, *expense);
        if (!replaced) {
            platform().message(fileErrorText(QStringLiteral("saved"), replaced.error()));
            return;
        }
        if (!*replaced)
            platform().message(QStringLiteral("The expense was deleted elsewhere meanwhile; it is shown again as it "
                                              "is now."));
    } else if (const auto added = addExpense(file, *expense); !added) {
        platform().message(fileErrorText(QStringLiteral("saved"), added.error()));
        return;
    }
    readFiles();
    showBike();
    txtAmount->setFocus();
}

void frmCosts::cmdDeleteExpense_Click()
{
    if (!editedExpense)
        return;
    if (platform().message(QStringLiteral("Delete this expense?"), MessageStyle::YesNoQuestion) != Answer::Yes)
        return;
    const Expense *gone = expenses.find(*editedExpense);
    // Made before the deletion and before the files are read again, as gone points into expenses.
    const std::optional<ReceiptRecord> itsReceipts = gone ? std::optional(ReceiptRecord::expense(*gone)) : std::nullopt;
    if (const auto deleted = deleteExpense(moltraxFolder() / expensesFileName, *editedExpense); !deleted) {
        platform().message(fileErrorText(QStringLiteral("deleted"), deleted.error()));
        return;
    }
    // Its receipts go to the desktop's trash unless another record has them.
    if (itsReceipts)
        if (const auto trashed = takeOffAllReceipts(moltraxFolder(), *itsReceipts); !trashed)
            platform().message(fileErrorText(QStringLiteral("moved to the trash"), trashed.error()));
    // Read again even when the receipts could not be moved, because the expense itself is deleted
    // by then.
    readFiles();
    showBike();
}

void frmCosts::cmdSaveOwnership_Click()
{
    const FuelBike *bike = currentBike();
    if (!bike || !ownershipReadable)
        return;
    const Ownership *old = ownership.find(*bike);
    // Prices already saved keep their currency; a first saving takes the locale's. The dates and
    // prices start empty and are filled by the two loops below.
    Ownership prices{*bike, old ? old->currency : localeCurrency(), {}, {}, {}, {}};
    // An empty box is valid and leaves the value unset, so clearing a box and saving takes that
    // day off. False means a text that is no date.
    const auto day = [&](QLineEdit *box, std::optional<std::chrono::year_month_day> &into) {
        if (box->text().trimmed().isEmpty())
            return true;
        into = typedDay(box->text());
        return into.has_value();
    };
    const auto price = [&](QLineEdit *box, std::optional<std::int64_t> &into) {
        if (box->text().trimmed().isEmpty())
            return true;
        into = typedMoney(box->text(), prices.currency);
        // Negative prices are refused with the same message as a text that is no amount; 0 is
        // accepted.
        return into.has_value() && *into >= 0;
    };
    for (QLineEdit *box : {txtBoughtOn, txtSoldOn})
        if (!day(box, box == txtBoughtOn ? prices.boughtOn : prices.soldOn)) {
            platform().message(QStringLiteral("\"%1\" is not a date.").arg(box->text()));
            return;
        }
    for (QLineEdit *box : {txtBoughtFor, txtSoldFor})
        if (!price(box, box == txtBoughtFor ? prices.boughtFor : prices.soldFor)) {
            platform().message(QStringLiteral("\"%1\" is not an amount of money.").arg(box->text()));
            return;
        }
    // The values are judged together after each has passed on its own, and nothing has been
    // written up to here.
    if (const auto refused = ownershipFault(prices)) {
        platform().message(toQ(*refused));
        return;
    }
    if (const auto saved = saveOwnership(moltraxFolder() / ownershipFileName, prices); !saved) {
        platform().message(fileErrorText(QStringLiteral("saved"), saved.error()));
        return;
    }
    readFiles();
    showBike();
}

} // namespace moltrax
