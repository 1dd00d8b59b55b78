/*
 * Brings a file of fuel, service and expense history kept elsewhere into the Moltrax folder,
 * showing first what would be added. formLoad asks for the file and reads it; readAgain then
 * matches its vehicles to motorcycles, compares its rows with the folder and hands the result to
 * showPreview. A file whose columns are not recognised goes through startMapping, and its boxes
 * feed the mapping that readAgain uses. The handlers change the choices, mapping or options first
 * and call readAgain after, so preview and problem belong to the latest settings. Only cmdOK_Click
 * writes to the folder.
 */
#include "ui/imports/frmImport.h"

#include "core/model/costs/Expenses.h"
#include "core/model/fuel/FuelUnitsFile.h"
#include "core/model/history/ServiceHistoryFolder.h"
#include "core/model/imports/ImportCommit.h"
#include "core/records/RecordReader.h"
#include "ui/forms/Controls.h"
#include "ui/forms/FileErrorText.h"
#include "ui/forms/Fonts.h"
#include "ui/forms/ImportUndo.h"
#include "ui/forms/LaidOut.h"
#include "ui/forms/LocaleText.h"
#include "ui/forms/MoneyText.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/imports/ImportState.h"
#include "ui/platform/MoltraxFolder.h"
#include "ui/platform/Platform.h"
#include "ui/platform/Text.h"
#include "ui/state/ImportRequest.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLocale>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace moltrax {

namespace {

const QString title = QStringLiteral("Import History");

// The vehicles show at most this many rows before they scroll, so that the lists keep their room.
constexpr int vehicleRowsShown = 3;
// The first values of each column shown in the mapping step.
constexpr std::size_t sampleRows = 4;

// The order here must match the header texts given to makeList and the cell texts built in
// showPreview. showPreview also runs from AddedColumn to UnreadColumn to align the counts to the
// right, so the four count columns must stay together at the end.
enum SummaryColumn { VehicleColumn, IntoColumn, KindColumn, AddedColumn, ThereColumn, SkippedColumn, UnreadColumn };
enum AddColumn { AddDateColumn, AddKindColumn, AddIntoColumn, AddOdometerColumn, AddWhatColumn, AddCostColumn };

// The order in which each vehicle's rows appear in the summary. A kind left out here would get no
// summary row, though its rows would still be listed and added.
constexpr ImportKind kinds[] = {ImportKind::FillUp, ImportKind::Service, ImportKind::Expense};

QString unitText(auto unit)
{
    return toQ(std::string(unitSymbol(unit)));
}

QString withUnit(double value, auto unit)
{
    return numberText(value) + QLatin1Char(' ') + unitText(unit);
}

QString kindTitle(ImportKind kind)
{
    switch (kind) {
    case ImportKind::FillUp:
        return QStringLiteral("Fill-ups");
    case ImportKind::Service:
        return QStringLiteral("Services");
    case ImportKind::Expense:
        return QStringLiteral("Expenses");
    }
    return {};
}

QString oneKindTitle(ImportKind kind)
{
    switch (kind) {
    case ImportKind::FillUp:
        return QStringLiteral("Fill-up");
    case ImportKind::Service:
        return QStringLiteral("Service");
    case ImportKind::Expense:
        return QStringLiteral("Expense");
    }
    return {};
}

// The name of one of the file's vehicles; a file of one vehicle may not name it.
QString vehicleTitle(const std::string &name)
{
    return name.empty() ? QStringLiteral("The file's vehicle") : toQ(name);
}

// A text kept to one line, as a list row shows it.
QString oneLine(const std::string &text)
{
    // The pair is replaced before the lone line feed, so "a\r\nb" becomes "a b" with one space.
    // The other way round, the carriage return would be left in the text.
    return toQ(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

QTreeWidget *makeList(QWidget *parent, const char *name, const QString &accessibleName, const QStringList &headers)
{
    auto *list = named(new QTreeWidget(parent), name);
    list->setHeaderLabels(headers);
    list->setAccessibleName(accessibleName);
    list->setRootIsDecorated(false);
    // Qt then measures one row and uses its height for all, so a cell must not hold several lines.
    // Texts from the file that may run over lines go through oneLine before they reach a list.
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setStyleSheet(listStyleSheet(QStringLiteral("QTreeWidget")));
    list->setMinimumHeight(5 * list->fontMetrics().height());
    return list;
}

// Each value is kept as an int, whether it is an enum or a character: the separator ';' is stored
// as 59. showValue searches for the same int and valueOf casts it back, so the three must agree on
// that form.
template <class Value> void fillBox(QComboBox *box, std::initializer_list<std::pair<QString, Value>> items)
{
    for (const auto &[text, value] : items)
        box->addItem(text, QVariant::fromValue(int(value)));
}

template <class Value> void showValue(QComboBox *box, Value value)
{
    // Setting a box from code must not look like a choice by the user. Without the blocker each
    // box filled in showColumns would run its handler, which copies all the boxes into the mapping
    // while some still show old values.
    const QSignalBlocker quiet(box);
    // findData gives -1 for a value the box does not offer, and the box then shows its first item
    // instead of being blank.
    box->setCurrentIndex(std::max(0, box->findData(int(value))));
}

template <class Value> Value valueOf(const QComboBox *box)
{
    return static_cast<Value>(box->currentData().toInt());
}

// Takes every box of the grid away at once: they go later, but nothing finds them by name meanwhile.
void clearGrid(QGridLayout *grid)
{
    // takeAt hands over the layout item but not the widget in it, so both have to be disposed of
    // here. The widget goes through deleteLater because this can run inside a signal handler, and
    // it is hidden and loses its name at once because it lives on until control is back in the
    // event loop.
    while (QLayoutItem *item = grid->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setObjectName({});
            widget->deleteLater();
        }
        delete item;
    }
}

// How many of the vehicle's unreadable rows are of that kind.
std::size_t unreadableOf(const VehiclePreview &vehicle, ImportKind kind)
{
    return std::size_t(std::ranges::count(vehicle.unreadable, kind, &ImportProblem::kind));
}

std::size_t rowsOf(const VehiclePreview &vehicle, ImportKind kind)
{
    switch (kind) {
    case ImportKind::FillUp:
        return vehicle.fillUpRows;
    case ImportKind::Service:
        return vehicle.serviceRows;
    case ImportKind::Expense:
        return vehicle.expenseRows;
    }
    return 0;
}

// The rows that would really be written, unlike rowsOf, which showPreview uses as the skipped
// count of a vehicle that goes nowhere, and thereOf, which counts those the folder already has.
std::size_t addedOf(const VehiclePreview &vehicle, ImportKind kind)
{
    switch (kind) {
    case ImportKind::FillUp:
        return vehicle.fillUps.size();
    case ImportKind::Service:
        return vehicle.services.size();
    case ImportKind::Expense:
        return vehicle.expenses.size();
    }
    return 0;
}

std::size_t thereOf(const VehiclePreview &vehicle, ImportKind kind)
{
    switch (kind) {
    case ImportKind::FillUp:
        return vehicle.fillUpsThere;
    case ImportKind::Service:
        return vehicle.servicesThere;
    case ImportKind::Expense:
        return vehicle.expensesThere;
    }
    return 0;
}

} // namespace

// CustomizeWindowHint switches off the default title bar, so the window has just the buttons named
// here: it can be maximised and closed but not minimised. The import state and the request come
// from the registry, so the dialog's folder and the outcome are kept outside this window.
frmImport::frmImport(WindowRegistry &registry)
    : Form(registry, WindowId::frmImport,
           Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      state(registry.state<ImportState>()), request(registry.state<ImportRequest>())
{
    buildUi();
}

// Makes the controls that exist for the window's whole life. The boxes for vehicles and for
// columns depend on the file, so only their empty grids are made here; showVehicles and
// showColumns fill them.
void frmImport::buildUi()
{
    auto *layout =
        laidOutWindow(this, title, QStringLiteral("gaspump.svg"), QStringLiteral("A history kept elsewhere"));

    lblFile = named(caption(this, {}), "lblFile");
    lblFile->setWordWrap(true);
    layout->addWidget(lblFile);

    // Each of the file's vehicles beside the motorcycle it goes to.
    auto *vehicles = named(new QWidget, "fraVehicles");
    grdVehicles = new QGridLayout(vehicles);
    grdVehicles->setContentsMargins(0, 0, 0, 0);
    // Labels stand in column 0 and boxes in column 1; the empty column 2 takes the spare width, so
    // that the boxes stay next to their labels.
    grdVehicles->setColumnStretch(2, 1);
    scrVehicles = named(new QScrollArea(this), "scrVehicles");
    // The scroll area takes ownership of the widget, which is why it was made without a parent.
    // The grid must be on the widget before this call, as Qt requires for the contents to be
    // shown.
    scrVehicles->setWidget(vehicles);
    scrVehicles->setWidgetResizable(true);
    scrVehicles->setFrameShape(QFrame::NoFrame);
    scrVehicles->setFocusPolicy(Qt::NoFocus);
    scrVehicles->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lblVehicles = named(caption(this, QStringLiteral("&Vehicles in the file, and where each goes")), "lblVehicles");
    paint(lblVehicles, QPalette::WindowText, laidOut::orange);
    layout->addWidget(lblVehicles);
    layout->addWidget(scrVehicles);

    lblDateNotice = notice(this, "lblDateNotice");
    layout->addWidget(lblDateNotice);
    auto *orders = new QHBoxLayout;
    optMonthFirst = named(new QRadioButton(QStringLiteral("&Month first: 3/7 is March 7"), this), "optMonthFirst");
    optDayFirst = named(new QRadioButton(QStringLiteral("&Day first: 3/7 is 3 July"), this), "optDayFirst");
    for (QRadioButton *option : {optMonthFirst, optDayFirst}) {
        paint(option, QPalette::WindowText, Qt::white);
        orders->addWidget(option);
        // The clicked signal comes only from the user, not from setChecked. showPreview can
        // therefore set the button that fits the file without starting another read.
        connect(option, &QRadioButton::clicked, this, &frmImport::optDateOrder_Click);
    }
    orders->addStretch(1);
    layout->addLayout(orders);

    tabPreview = named(new QTabWidget(this), "tabPreview");
    tabPreview->setAccessibleName(QStringLiteral("What the import does"));
    tabPreview->setStyleSheet(QStringLiteral("QTabWidget::pane { border: 1px solid #404040; }"));
    lstSummary =
        makeList(this, "lstSummary", QStringLiteral("What is added, vehicle by vehicle and kind by kind"),
                 {QStringLiteral("Vehicle"), QStringLiteral("Into"), QStringLiteral("Kind"), QStringLiteral("Added"),
                  QStringLiteral("Already there"), QStringLiteral("Skipped"), QStringLiteral("Unreadable")});
    lstAdd = makeList(this, "lstAdd", QStringLiteral("Rows to add"),
                      {QStringLiteral("Date"), QStringLiteral("Kind"), QStringLiteral("Into"),
                       QStringLiteral("Odometer"), QStringLiteral("What"), QStringLiteral("Cost")});
    lstUnreadable =
        makeList(this, "lstUnreadable", QStringLiteral("Rows that cannot be read"),
                 {QStringLiteral("Line"), QStringLiteral("Kind"), QStringLiteral("Vehicle"), QStringLiteral("Why")});
    // The vehicle and where it goes take what room the counts leave.
    lstSummary->header()->setStretchLastSection(false);
    lstSummary->header()->setSectionResizeMode(IntoColumn, QHeaderView::Stretch);
    tabPreview->addTab(lstSummary, QStringLiteral("&Summary"));
    lstAdd->header()->setStretchLastSection(false);
    lstAdd->header()->setSectionResizeMode(AddWhatColumn, QHeaderView::Stretch);
    tabPreview->addTab(lstAdd, QStringLiteral("&Rows to add"));
    tabPreview->addTab(lstUnreadable, QStringLiteral("&Unreadable rows"));
    pagColumns = buildColumnsPage();
    tabPreview->addTab(pagColumns, QStringLiteral("&Columns"));
    tabPreview->setMinimumHeight(9 * fontMetrics().height());
    layout->addWidget(tabPreview, 1);

    lblSummary = named(caption(this, {}), "lblSummary");
    lblSummary->setWordWrap(true);
    layout->addWidget(lblSummary);
    lblProblem = notice(this, "lblProblem");
    layout->addWidget(lblProblem);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdOK = named(new QPushButton(QStringLiteral("&Import"), this), "cmdOK");
    cmdCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &frmImport::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmImport::cmdCancel_Click);

    closeOnEscape(this);
    // Enter imports, as the default button of a dialog does, unless it is pressed on another button.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Return is the main key and Enter the one on the number pad; Qt treats them as two keys,
        // so each needs its own shortcut.
        auto *enter = new QShortcut(QKeySequence(key), this);
        connect(enter, &QShortcut::activated, this, &frmImport::enterKey_Press);
    }
    resize(900, 640);
}

// Builds the mapping step, which showPreview keeps hidden unless there is a mapping. The five
// boxes are filled before they are connected, so the first item becoming current starts no
// handler.
QWidget *frmImport::buildColumnsPage()
{
    auto *page = named(new QWidget(this), "pagColumns");
    auto *layout = new QVBoxLayout(page);

    // How the whole file is written, in two rows of captioned boxes.
    auto *how = new QGridLayout;
    cboKind = named(new QComboBox(page), "cboKind");
    fillBox(cboKind, {std::pair{QStringLiteral("Fill-ups"), ImportKind::FillUp},
                      std::pair{QStringLiteral("Services"), ImportKind::Service},
                      std::pair{QStringLiteral("Expenses"), ImportKind::Expense}});
    cboSeparator = named(new QComboBox(page), "cboSeparator");
    fillBox(cboSeparator, {std::pair{QStringLiteral("Comma ,"), ','}, std::pair{QStringLiteral("Semicolon ;"), ';'},
                           std::pair{QStringLiteral("Tab"), '\t'}, std::pair{QStringLiteral("Bar |"), '|'}});
    cboDecimalMark = named(new QComboBox(page), "cboDecimalMark");
    fillBox(cboDecimalMark,
            {std::pair{QStringLiteral("Point: 3.5"), '.'}, std::pair{QStringLiteral("Comma: 3,5"), ','}});
    cboDistance = named(new QComboBox(page), "cboDistance");
    fillBox(cboDistance, {std::pair{unitText(DistanceUnit::Miles), DistanceUnit::Miles},
                          std::pair{unitText(DistanceUnit::Kilometres), DistanceUnit::Kilometres}});
    cboVolume = named(new QComboBox(page), "cboVolume");
    fillBox(cboVolume, {std::pair{unitText(VolumeUnit::UsGallons), VolumeUnit::UsGallons},
                        std::pair{unitText(VolumeUnit::ImperialGallons), VolumeUnit::ImperialGallons},
                        std::pair{unitText(VolumeUnit::Litres), VolumeUnit::Litres}});
    const std::pair<const char *, QComboBox *> boxes[] = {{"Rows &hold", cboKind},
                                                          {"S&eparator", cboSeparator},
                                                          {"Decimal m&ark", cboDecimalMark},
                                                          {"Dista&nce in", cboDistance},
                                                          {"&Fuel in", cboVolume}};
    for (std::size_t i = 0; i < std::size(boxes); ++i) {
        // Three boxes to a row, each taking two grid columns for caption and box. The fifth, with
        // i = 4, lands in row 1 with its caption in column 2 and its box in column 3.
        const int row = int(i) / 3, column = 2 * (int(i) % 3);
        how->addWidget(caption(page, QString::fromUtf8(boxes[i].first), boxes[i].second), row, column,
                       Qt::AlignRight | Qt::AlignVCenter);
        how->addWidget(boxes[i].second, row, column + 1);
        // The separator has a handler of its own because changing it gives the file other columns,
        // so the column boxes must be built again. The other boxes only change how the same
        // columns are read.
        connect(boxes[i].second, &QComboBox::currentIndexChanged, this,
                boxes[i].second == cboSeparator ? &frmImport::cboSeparator_Click : &frmImport::cboMapping_Click);
    }
    // Three pairs fill columns 0 to 5, so column 6 is empty and takes the room left over.
    how->setColumnStretch(6, 1);
    layout->addLayout(how);

    // Each column of the file: its name, what it holds, and its first values as the file has them.
    auto *columns = named(new QWidget, "fraColumns");
    grdColumns = new QGridLayout(columns);
    grdColumns->setContentsMargins(0, 0, 0, 0);
    grdColumns->setColumnStretch(2, 1);
    auto *scroller = named(new QScrollArea(page), "scrColumns");
    scroller->setWidget(columns);
    scroller->setWidgetResizable(true);
    // The scroller fills its widget with its own colour, which the tab's page does not pass on.
    paint(columns, QPalette::Window, laidOut::black);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(scroller, 1);

    lblMappingProblem = notice(page, "lblMappingProblem");
    layout->addWidget(lblMappingProblem);
    return page;
}

// Runs the whole opening: the file dialog, the folder, then a first read without any mapping. That
// read either succeeds, fails in a way that naming the columns can mend, or fails for good, in
// which case the window unloads after saying why.
void frmImport::formLoad()
{
    // Cleared before anything can end the load, so that a cancelled dialog or a failed read does
    // not leave the result of an earlier import standing.
    request.committed = false;
    FileDialog &dialog = state.cdlImport;
    dialog.filter = QStringLiteral("Tracker exports (*.csv *.txt)|*.csv;*.txt|All files (*)|*|");
    dialog.title = title;
    // readFolder runs only once a file was chosen, since it reads the name the dialog left in the
    // state. It has already shown its own message when it returns false, so nothing more is said
    // here.
    if (!platform().showOpen(dialog, QApplication::activeWindow()) || !readFolder()) {
        registry().unload(id());
        return;
    }
    auto read = readImport(text, options);
    if (!read && read.error().canMap) {
        startMapping(read.error());
        readAgain();
    } else if (!read) {
        platform().message(QStringLiteral("%1 cannot be imported: %2").arg(fileTitle, toQ(read.error().reason)),
                           MessageStyle::Ok, title);
        registry().unload(id());
        return;
    } else {
        file = std::move(*read);
        readAgain();
    }
    // The focus starts on the first thing to decide: what the first column holds, else where the
    // first vehicle goes, else the import button.
    if (mapping && !cboColumns.empty())
        cboColumns.front()->setFocus();
    else if (!cboVehicles.empty())
        cboVehicles.front()->setFocus();
    else
        cmdOK->setFocus();
}

// Loads what the later steps work from: the file's text, the motorcycles, the one in hand, the
// starting options and the remembered mappings. It returns false only when the chosen file itself
// cannot be read; trouble with the folder's files does not stop it.
bool frmImport::readFolder()
{
    fileTitle = state.cdlImport.fileTitle;
    auto read = readTextFile(toPath(state.cdlImport.fileName));
    if (!read) {
        platform().message(fileErrorText(QStringLiteral("read"), read.error()), MessageStyle::Ok, title);
        return false;
    }
    text = std::move(*read);

    // The motorcycles it may go to; a folder file that cannot be read stops the preview, which says so.
    const std::filesystem::path folder = moltraxFolder();
    const auto history = readServiceHistory(folder);
    const auto log = readFuelLog(folder / fuelLogFileName);
    bikes = fuelBikes(history ? *history : ServiceHistory{}, log ? *log : FuelLog{});
    // Found again by key among the motorcycles just read. It stays empty when the request's key
    // matches none, and the units and the suggested choices then do without it.
    inHand.reset();
    for (const FuelBike &bike : bikes)
        if (bike.key() == request.bikeKey)
            inHand = bike;

    // A file that does not state its units is in those of the motorcycle in hand.
    const FuelUnits locale = defaultFuelUnits(toStd(QLocale().name()));
    const auto table = readFuelUnits(folder / fuelUnitsFileName);
    // The motorcycle's own units need both a motorcycle in hand and a readable units file; if
    // either is lacking, the units of the system's locale are used.
    const FuelUnits units = inHand && table ? table->unitsOf(*inHand, locale) : locale;
    options = {};
    options.distance = units.distance;
    options.volume = units.volume;
    options.source = toStd(fileTitle);
    if (auto known = readImportMappings(folder / importMappingsFileName))
        remembered = std::move(*known);
    return true;
}

// Prepares the first mapping for a file that was refused but can be mapped. The header and
// separator come from suggestedMapping, or from the refusal when it found no header. options must
// already hold the units, so readFolder has to come first.
void frmImport::startMapping(const ImportFileError &refused)
{
    ColumnMapping made = suggestedMapping(text);
    if (made.header.empty()) {
        made.header = refused.header;
        made.separator = refused.separator;
    }
    // Keeps one meaning for each header column, which the handlers rely on when they go through
    // both by index. With five names and three suggested meanings, the last two columns become
    // Ignored.
    made.columns.resize(made.header.size(), MappedColumn::Ignored);
    // A mapping remembered for this same header replaces the suggestion entirely, units included.
    // Only a mapping that is not remembered takes the units chosen in readFolder.
    if (auto known = remembered.find(made.header)) {
        made = std::move(*known);
    } else {
        made.distance = options.distance;
        made.volume = options.volume;
    }
    mapping = std::move(made);
    showColumns();
    tabPreview->setCurrentWidget(pagColumns);
}

// Brings file, choices, preview and problem into step with the current settings, then shows them.
// With a mapping the text is read again here; without one the file already held is kept, so
// whoever changes an option must read it again before calling. problem is empty at the end only if
// nothing stands in the way of the import.
void frmImport::readAgain()
{
    problem.clear();
    preview.reset();
    if (mapping) {
        options.mapping = mapping;
        options.dateOrder = mapping->dateOrder;
        if (const auto missing = mappingProblem(*mapping))
            problem = toQ(*missing);
        if (problem.isEmpty()) {
            auto read = readImport(text, options);
            if (read)
                file = std::move(*read);
            else
                problem = toQ(read.error().reason);
        }
        // The file from an earlier mapping must not stay behind, or the preview would show rows
        // that the boxes no longer describe.
        if (!problem.isEmpty())
            file.reset();
    }
    if (file) {
        // Raised here and not lowered again, so the two date buttons stay in view even when a read
        // in the chosen order brings no notice.
        if (!file->dateNotice.empty())
            askDateOrder = true;
        // A choice made for a vehicle stays while the file is read again; a vehicle new to it is suggested one.
        const std::vector<VehicleChoice> suggested = suggestedChoices(*file, bikes, inHand);
        std::vector<VehicleChoice> kept;
        for (const VehicleChoice &choice : suggested) {
            const auto made = std::ranges::find(choices, choice.fileVehicle, &VehicleChoice::fileVehicle);
            kept.push_back(made != choices.end() ? *made : choice);
        }
        const bool sameVehicles =
            std::ranges::equal(kept, choices, {}, &VehicleChoice::fileVehicle, &VehicleChoice::fileVehicle);
        choices = std::move(kept);
        // The vehicle boxes are built again only when the list of vehicles differs. Otherwise
        // choosing a motorcycle would destroy the very box being used, and the keyboard focus with
        // it.
        if (!sameVehicles || cboVehicles.size() != choices.size())
            showVehicles();
        auto compared = previewImport(*file, choices, target());
        if (compared)
            preview = std::move(*compared);
        else
            problem = fileErrorText(QStringLiteral("read"), compared.error()) +
                      QStringLiteral("\nNothing can be imported until it can be read.");
    } else {
        // Without a file there are no vehicles to choose for, so their boxes go as well. The next
        // read that succeeds starts again from the suggested choices.
        choices.clear();
        showVehicles();
    }
    showPreview();
}

// Builds one label and one box for each entry in choices, in the same order, since
// cboVehicle_Click pairs them by index. Every box is filled and set before it is connected, so
// building them does not start a read.
void frmImport::showVehicles()
{
    cboVehicles.clear();
    clearGrid(grdVehicles);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const ImportedVehicle *vehicle = file ? file->find(choices[i].fileVehicle) : nullptr;
        // These counts come from the file and not from the preview, so they include rows that are
        // already there and are shown for a skipped vehicle too.
        const ImportCounts counts =
            vehicle ? ImportCounts{vehicle->fillUps.size(), vehicle->services.size(), vehicle->expenses.size()}
                    : ImportCounts{};
        auto *box = new QComboBox(scrVehicles->widget());
        box->setObjectName(QStringLiteral("cboVehicle%1").arg(i));
        box->setMinimumContentsLength(28);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setAccessibleName(vehicleTitle(choices[i].fileVehicle));
        for (std::size_t b = 0; b < bikes.size(); ++b)
            box->addItem(toQ(bikes[b].name()), int(b));
        box->addItem(QStringLiteral("Skip it: none of its rows is added"), -1);
        const auto chosen = choices[i].bike ? std::ranges::find(bikes, *choices[i].bike) : bikes.end();
        // The skip item is the last one and is used when no motorcycle is chosen or the chosen one
        // is not in the list. With two motorcycles the items are 0 and 1, and the skip item is
        // count() - 1 = 2.
        box->setCurrentIndex(chosen != bikes.end() ? int(chosen - bikes.begin()) : box->count() - 1);
        auto *label =
            caption(scrVehicles->widget(),
                    QStringLiteral("%1 (%2)").arg(vehicleTitle(choices[i].fileVehicle), importCountsText(counts)), box);
        label->setObjectName(QStringLiteral("lblVehicle%1").arg(i));
        grdVehicles->addWidget(label, int(i), 0);
        grdVehicles->addWidget(box, int(i), 1);
        connect(box, &QComboBox::currentIndexChanged, this, &frmImport::cboVehicle_Click);
        cboVehicles.push_back(box);
    }
    lblVehicles->setBuddy(cboVehicles.empty() ? nullptr : cboVehicles.front());
    lblVehicles->setVisible(!cboVehicles.empty());
    scrVehicles->setVisible(!cboVehicles.empty());
    // As many rows as there are, up to a few; the rest scroll.
    if (!cboVehicles.empty()) {
        const int row =
            std::max(cboVehicles.front()->sizeHint().height(), fontMetrics().height()) + grdVehicles->verticalSpacing();
        // Five vehicles give min(5, 3) = 3 rows of height and the other two are reached by
        // scrolling; two vehicles give just two rows.
        scrVehicles->setFixedHeight(std::min(int(cboVehicles.size()), vehicleRowsShown) * row);
    }
}

// Rebuilds the column boxes from the mapping and then sets the five boxes above them. It is needed
// whenever the header or the whole mapping is replaced; a change made in a box needs no rebuild.
void frmImport::showColumns()
{
    cboColumns.clear();
    clearGrid(grdColumns);
    if (!mapping)
        return;
    QWidget *holder = grdColumns->parentWidget();
    const std::vector<std::vector<std::string>> rows = firstRows(text, mapping->separator, sampleRows);
    for (std::size_t i = 0; i < mapping->header.size(); ++i) {
        auto *box = new QComboBox(holder);
        box->setObjectName(QStringLiteral("cboColumn%1").arg(i));
        box->setAccessibleName(QStringLiteral("What the column %1 holds").arg(toQ(mapping->header[i])));
        for (const MappedColumn column : allMappedColumns)
            box->addItem(toQ(std::string(mappedColumnName(column))), int(column));
        showValue(box, i < mapping->columns.size() ? mapping->columns[i] : MappedColumn::Ignored);
        QStringList values;
        // Row 0 is the header, so the values start at row 1. A row shorter than the header, or an
        // empty cell, shows a dash, so that the values of one row stand at the same place in every
        // column's list.
        for (std::size_t row = 1; row < rows.size(); ++row)
            values << (i < rows[row].size() && !rows[row][i].empty() ? oneLine(rows[row][i]) : QStringLiteral("–"));
        auto *name = caption(
            holder, toQ(mapping->header[i]).isEmpty() ? QStringLiteral("(no name)") : toQ(mapping->header[i]), box);
        name->setObjectName(QStringLiteral("lblColumn%1").arg(i));
        auto *shown = new QLabel(values.join(QStringLiteral("  ·  ")), holder);
        shown->setObjectName(QStringLiteral("lblValues%1").arg(i));
        paint(shown, QPalette::WindowText, laidOut::listText);
        grdColumns->addWidget(name, int(i), 0);
        grdColumns->addWidget(box, int(i), 1);
        grdColumns->addWidget(shown, int(i), 2);
        connect(box, &QComboBox::currentIndexChanged, this, &frmImport::cboMapping_Click);
        cboColumns.push_back(box);
    }
    grdColumns->setRowStretch(int(mapping->header.size()), 1);
    showValue(cboKind, mapping->kind);
    showValue(cboSeparator, mapping->separator);
    showValue(cboDecimalMark, mapping->decimalMark);
    showValue(cboDistance, mapping->distance);
    showValue(cboVolume, mapping->volume);
}

// Redraws everything from file, mapping, preview and problem, and changes none of them. It must
// cope with a missing file and a missing preview, because readAgain calls it after failures too.
void frmImport::showPreview()
{
    tabPreview->setTabVisible(tabPreview->indexOf(pagColumns), mapping.has_value());

    if (file) {
        QStringList facts;
        facts << QStringLiteral("%1: %2").arg(fileTitle, toQ(std::string(formatName(file->format))));
        if (file->vehicles.size() > 1)
            facts << QStringLiteral("%1 vehicles").arg(wholeText(file->vehicles.size()));
        if (file->statedDistance)
            facts << QStringLiteral("distances in %1").arg(unitText(*file->statedDistance));
        if (file->statedVolume)
            facts << QStringLiteral("fuel in %1").arg(unitText(*file->statedVolume));
        if (!file->currency.empty())
            facts << QStringLiteral("amounts in %1").arg(toQ(file->currency));
        lblFile->setText(facts.join(QStringLiteral(", ")) + QLatin1Char('.'));
    } else {
        lblFile->setText(
            QStringLiteral("No tracker's columns were found in %1: name below what its columns hold.").arg(fileTitle));
    }

    const bool asking = askDateOrder || mapping.has_value();
    lblDateNotice->setText(file ? toQ(file->dateNotice) : QString());
    lblDateNotice->setVisible(askDateOrder && !lblDateNotice->text().isEmpty());
    optMonthFirst->setVisible(asking);
    optDayFirst->setVisible(asking);
    // The order the file was really read with comes first; the mapping's order counts only while
    // its file cannot be read.
    const DateOrder order = file ? file->dateOrder : mapping ? mapping->dateOrder : DateOrder::MonthFirst;
    (order == DateOrder::MonthFirst ? optMonthFirst : optDayFirst)->setChecked(true);

    lstSummary->clear();
    lstAdd->clear();
    lstUnreadable->clear();
    // Each bike with what goes to it, for the sentence under the lists.
    std::vector<std::pair<std::string, ImportCounts>> perBike;
    if (preview) {
        const std::string currency = file && !file->currency.empty() ? file->currency : localeCurrency();
        struct Row {
            std::chrono::year_month_day date;
            QStringList texts;
        };
        std::vector<Row> added;
        for (const VehiclePreview &vehicle : preview->vehicles) {
            const QString into = vehicle.bike ? toQ(vehicle.bike->name()) : QStringLiteral("skipped");
            for (const ImportKind kind : kinds) {
                const std::size_t rows = rowsOf(vehicle, kind), unread = unreadableOf(vehicle, kind);
                // A kind the vehicle has no rows of gets no line, but one whose rows are all
                // unreadable still does, so that they show up in the summary.
                if (rows == 0 && unread == 0)
                    continue;
                auto *row = new QTreeWidgetItem(lstSummary,
                                                {vehicleTitle(vehicle.fileVehicle), into, kindTitle(kind),
                                                 wholeText(addedOf(vehicle, kind)), wholeText(thereOf(vehicle, kind)),
                                                 wholeText(vehicle.bike ? 0 : rows), wholeText(unread)});
                for (int column = AddedColumn; column <= UnreadColumn; ++column)
                    row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
            }
            // Inside this loop problem is the row's own trouble and hides the window's member of
            // that name, which is used again further down.
            for (const ImportProblem &problem : vehicle.unreadable)
                new QTreeWidgetItem(lstUnreadable, {wholeText(problem.line), oneKindTitle(problem.kind),
                                                    vehicleTitle(vehicle.fileVehicle), toQ(problem.reason)});
            if (!vehicle.bike)
                continue;
            const ImportCounts counts{vehicle.fillUps.size(), vehicle.services.size(), vehicle.expenses.size()};
            // Two of the file's vehicles may go to one motorcycle. If one brings 2 fill-ups and
            // the other 3, the entry is found by name the second time and grows to 5, giving one
            // sentence instead of two.
            const auto same = std::ranges::find(perBike, vehicle.bike->name(), &decltype(perBike)::value_type::first);
            if (same == perBike.end()) {
                perBike.emplace_back(vehicle.bike->name(), counts);
            } else {
                same->second.fillUps += counts.fillUps;
                same->second.services += counts.services;
                same->second.expenses += counts.expenses;
            }
            for (const FillUp &f : vehicle.fillUps) {
                QString what = withUnit(f.quantity, f.volumeUnit) +
                               (f.full ? QStringLiteral(", full") : QStringLiteral(", partial"));
                if (f.missed)
                    what += QStringLiteral(", one before it not recorded");
                added.push_back(
                    {f.date,
                     {dayText(f.date), oneKindTitle(ImportKind::FillUp), into, withUnit(f.odometer, f.distanceUnit),
                      what, f.totalCost ? decimalText(*f.totalCost, 2) : QString()}});
            }
            for (const ServiceToAdd &s : vehicle.services) {
                // The cost lines are added up in minor units, so 1250 and 300 give 1550 without
                // rounding. A service with no cost lines shows an empty cell and not a zero
                // amount.
                std::int64_t minor = 0;
                for (const ServiceCostLine &line : s.costs)
                    minor += line.amount.minor;
                const std::string lineCurrency = s.costs.empty() ? currency : s.costs.front().amount.currency;
                // A service keeps its date as text. One that typedDay cannot read takes the zero
                // date for sorting and so comes before the dated rows, while its cell still shows
                // the text as it is.
                added.push_back({typedDay(toQ(s.record.date)).value_or(std::chrono::year_month_day{}),
                                 {toQ(s.record.date), oneKindTitle(ImportKind::Service), into, toQ(s.record.odometer),
                                  QStringLiteral("%1: %2").arg(toQ(s.fileName), oneLine(s.record.notes)),
                                  s.costs.empty() ? QString() : moneyText(minor, lineCurrency)}});
            }
            for (const Expense &e : vehicle.expenses)
                added.push_back(
                    {e.date,
                     {dayText(e.date), oneKindTitle(ImportKind::Expense), into,
                      e.odometer ? withUnit(*e.odometer, e.distanceUnit) : QString(),
                      QStringLiteral("%1: %2").arg(toQ(std::string(categoryName(e.category))), oneLine(e.description)),
                      moneyText(e.amount.minor, e.amount.currency)}});
        }
        // The sort is stable, so rows of one day stay in the order they were gathered: vehicle by
        // vehicle, with fill-ups before services and services before expenses.
        std::ranges::stable_sort(added, {}, &Row::date);
        QList<QTreeWidgetItem *> rows;
        for (const Row &row : added) {
            auto *item = new QTreeWidgetItem(row.texts);
            // The odometer and cost columns, AddOdometerColumn and AddCostColumn.
            for (int column : {3, 5})
                item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
            rows.append(item);
        }
        lstAdd->addTopLevelItems(rows);
        // These rows are not tied to any vehicle, so their vehicle cell stays empty.
        for (const ImportProblem &problem : preview->file.unreadable)
            new QTreeWidgetItem(lstUnreadable,
                                {wholeText(problem.line), oneKindTitle(problem.kind), QString(), toQ(problem.reason)});
    }
    // Lines sort as numbers, not as texts.
    QList<QTreeWidgetItem *> unread = lstUnreadable->invisibleRootItem()->takeChildren();
    std::ranges::stable_sort(unread, {}, [](const QTreeWidgetItem *row) { return row->text(0).toULongLong(); });
    // takeChildren took the rows out of the list without deleting them; adding them back returns
    // them to the list's ownership, now with the vehicles' rows and the file's in one order.
    lstUnreadable->addTopLevelItems(unread);
    // Fits each column but the last to its contents, leaving out the stretched ones, whose width
    // the header sets. The summary and the rows to add do not stretch their last column, so those
    // two are fitted separately below.
    for (QTreeWidget *list : {lstSummary, lstAdd, lstUnreadable})
        for (int column = 0; column + 1 < list->columnCount(); ++column)
            if ((list != lstSummary || column != IntoColumn) && (list != lstAdd || column != AddWhatColumn))
                list->resizeColumnToContents(column);
    lstSummary->resizeColumnToContents(UnreadColumn);
    lstAdd->resizeColumnToContents(AddCostColumn);
    tabPreview->setTabText(tabPreview->indexOf(lstUnreadable),
                           unread.isEmpty() ? QStringLiteral("&Unreadable rows")
                                            : QStringLiteral("&Unreadable rows (%1)").arg(wholeText(unread.size())));

    // A problem is tested first because there is no preview then and perBike is empty, which would
    // otherwise read as if every row were there already.
    if (!problem.isEmpty()) {
        lblSummary->setText(QStringLiteral("Nothing can be imported yet."));
    } else if (perBike.empty() || (preview && preview->toAdd() == 0)) {
        lblSummary->setText(QStringLiteral("Nothing will be added: every row is there already, skipped or "
                                           "unreadable."));
    } else {
        QStringList sentences;
        for (const auto &[bike, counts] : perBike)
            if (counts != ImportCounts{})
                sentences << QStringLiteral("%1 will be added to %2.").arg(importCountsText(counts), toQ(bike));
        lblSummary->setText(sentences.join(QLatin1Char(' ')));
    }
    // In the mapping step the problem stands under the boxes that mend it.
    lblMappingProblem->setText(problem);
    lblMappingProblem->setVisible(mapping && !problem.isEmpty());
    lblProblem->setText(problem);
    lblProblem->setVisible(!mapping && !problem.isEmpty());
    // The button stays enabled when there is nothing to add: cmdOK_Click then writes no rows but
    // still remembers the mapping and closes.
    cmdOK->setEnabled(preview.has_value() && problem.isEmpty());
}

// Used for both the preview and the commit, so that the rows are written with the same folder,
// units, currency and source name as they were compared with.
ImportTarget frmImport::target() const
{
    return {moltraxFolder(), defaultFuelUnits(toStd(QLocale().name())), localeCurrency(), toStd(fileTitle)};
}

// Takes the choices from all the boxes, whichever one changed. An item's data is an index into
// bikes, and the skip item's -1 falls outside the range and leaves the vehicle without a
// motorcycle.
void frmImport::cboVehicle_Click()
{
    for (std::size_t i = 0; i < cboVehicles.size() && i < choices.size(); ++i) {
        const int bike = cboVehicles[i]->currentData().toInt();
        choices[i].bike =
            bike >= 0 && bike < int(bikes.size()) ? std::optional(bikes[std::size_t(bike)]) : std::nullopt;
    }
    readAgain();
}

void frmImport::optDateOrder_Click()
{
    const DateOrder order = optDayFirst->isChecked() ? DateOrder::DayFirst : DateOrder::MonthFirst;
    // With a mapping the order is stored there, and readAgain copies it into the options and reads
    // the text. Without one this handler has to read the text itself, since readAgain would go on
    // with the file it has. Clicking the button that is already in force does nothing then.
    if (mapping)
        mapping->dateOrder = order;
    else if (file && order == file->dateOrder)
        return;
    options.dateOrder = order;
    if (!mapping) {
        // The file was read once already, so only its dates can read otherwise.
        if (auto again = readImport(text, options))
            file = std::move(*again);
    }
    readAgain();
}

// Splits the header anew and carries over the meanings by name. Going from comma to semicolon, the
// single column "Date;Litres" becomes "Date" and "Litres"; neither name was there before, so both
// start as Ignored. If a name occurs twice in the old header, the meaning of its first column is
// taken.
void frmImport::cboSeparator_Click()
{
    if (!mapping)
        return;
    const char separator = char(cboSeparator->currentData().toInt());
    if (separator == mapping->separator)
        return;
    // The columns are split again; a column whose name stays keeps what it was named.
    const ColumnMapping old = *mapping;
    mapping->separator = separator;
    const std::vector<std::vector<std::string>> rows = firstRows(text, separator, 0);
    mapping->header = rows.empty() ? std::vector<std::string>() : rows.front();
    mapping->columns.assign(mapping->header.size(), MappedColumn::Ignored);
    for (std::size_t i = 0; i < mapping->header.size(); ++i)
        if (const auto same = std::ranges::find(old.header, mapping->header[i]); same != old.header.end())
            mapping->columns[i] = old.columns[std::size_t(same - old.header.begin())];
    // A mapping remembered for the new header wins over what was carried over. It may bring
    // another kind, units or decimal mark, so showColumns must run afterwards to put them in the
    // boxes.
    if (auto known = remembered.find(mapping->header))
        mapping = std::move(*known);
    showColumns();
    readAgain();
}

// Copies every box except the separator into the mapping, so the boxes must already match it when
// the user changes one; showColumns sees to that. The separator and the date order are left to
// their own handlers.
void frmImport::cboMapping_Click()
{
    if (!mapping)
        return;
    mapping->kind = valueOf<ImportKind>(cboKind);
    mapping->decimalMark = char(cboDecimalMark->currentData().toInt());
    mapping->distance = valueOf<DistanceUnit>(cboDistance);
    mapping->volume = valueOf<VolumeUnit>(cboVolume);
    for (std::size_t i = 0; i < cboColumns.size() && i < mapping->columns.size(); ++i)
        mapping->columns[i] = valueOf<MappedColumn>(cboColumns[i]);
    readAgain();
}

// Writes the very preview that is on screen and does not read the file again. On failure the
// window stays open with a fresh preview, so the import can be tried again.
void frmImport::cmdOK_Click()
{
    if (!preview || !problem.isEmpty())
        return;
    if (preview->toAdd() > 0) {
        const auto written = commitImport(*preview, target());
        if (!written) {
            platform().message(QStringLiteral("Nothing was imported, and every file is as it was.\n") +
                                   fileErrorText(QStringLiteral("written"), written.error()),
                               MessageStyle::Ok, title);
            // What the folder holds now, should another program have changed it meanwhile.
            readAgain();
            return;
        }
        // Set only after rows were written. Closing with nothing to add, or cancelling, leaves it
        // false.
        request.committed = true;
    }
    // The columns as named here read the next file with this header at once.
    if (mapping)
        if (const auto kept = rememberImportMapping(moltraxFolder() / importMappingsFileName, *mapping); !kept)
            platform().message(fileErrorText(QStringLiteral("saved"), kept.error()) +
                                   QStringLiteral("\nThe names of the columns are not remembered."),
                               MessageStyle::Ok, title);
    // Reached even when the mapping could not be remembered: the rows are written by then, and
    // only the next file with this header has to be mapped by hand.
    registry().unload(id());
}

void frmImport::cmdCancel_Click()
{
    registry().unload(id());
}

// Return on Cancel must cancel, so a focused push button gets the click itself. The date options
// are radio buttons and do not count, so from there it imports. click() does nothing on a disabled
// button, so a problem blocks the keyboard as it does the mouse.
void frmImport::enterKey_Press()
{
    if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
        button->click();
    else
        cmdOK->click();
}

} // namespace moltrax
