/*
 * Shows one motorcycle's fill-ups as a list with averages and a chart, and lets them be added,
 * changed, deleted or imported from CSV. The constructor only builds widgets; formLoad reads the
 * files, fills cboBike and calls showBike, which draws everything else. The bike chosen in cboBike
 * selects what currentBike, currentLog and currentUnits return, and editing holds the index of the
 * fill-up in the boxes, or nothing while a new one is typed. A change to the fill-ups is made on a
 * copy and passed to writeFillUps, which locks the log file, compares its stamp with logStamp and
 * replaces log only after the file is written. After that the caller redraws the list and sets
 * editing again, since indexes may have moved.
 */
#include "ui/fuel/frmFuelLog.h"

#include "core/model/fuel/FuelEconomy.h"
#include "core/model/history/ServiceHistoryFolder.h"
#include "core/model/imports/FuelImport.h"
#include "core/model/service/ServiceDate.h"
#include "core/records/FileLock.h"
#include "core/records/RecordReader.h"
#include "ui/forms/Artwork.h"
#include "ui/forms/Controls.h"
#include "ui/forms/FileErrorText.h"
#include "ui/forms/Fonts.h"
#include "ui/forms/LaidOut.h"
#include "ui/forms/LocaleText.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/fuel/EconomyChart.h"
#include "ui/fuel/FuelImportDialog.h"
#include "ui/fuel/FuelLogState.h"
#include "ui/platform/MoltraxFolder.h"
#include "ui/platform/Platform.h"
#include "ui/platform/Text.h"
#include "ui/state/MotorcycleInHand.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <cstdint>

#include <sys/stat.h>

namespace moltrax {

namespace {

const QColor black(0, 0, 0);
const QColor orange(255, 128, 0);

// Stands in the averages where there is no figure, so that a missing one is not taken for zero.
const QString noFigure = QStringLiteral("—");

QString unitText(auto unit)
{
    return toQ(std::string(unitSymbol(unit)));
}

// No value gives the dash, so callers can pass an optional figure straight on.
QString fixed(std::optional<double> value, int decimals)
{
    return value ? decimalText(*value, decimals) : noFigure;
}

// A figure no motorcycle gives is shown as it is, marked, since the averages and the chart leave it out.
QString economyText(const std::optional<EconomyFigure> &figure)
{
    if (!figure)
        return {};
    return figure->plausible ? fixed(figure->value, 2) : fixed(figure->value, 2) + QStringLiteral(" (implausible)");
}

// A reading or a quantity with its unit: "12,150 mi".
QString withUnit(double value, auto unit)
{
    return numberText(value) + QLatin1Char(' ') + unitText(unit);
}

// The units for a bike that has none of its own in the units table, derived from the default
// locale's name, for instance "en_US".
FuelUnits localeUnits()
{
    return defaultFuelUnits(toStd(QLocale().name()));
}

// Each item carries its enum value as data. unitOf and showUnit go by that value and not by the
// row, so the order of the items can change without touching them.
template <class Unit> void fillUnits(QComboBox *box, std::initializer_list<Unit> units)
{
    for (const Unit unit : units)
        box->addItem(unitText(unit), int(unit));
}

// Works only on a box filled by fillUnits with the same Unit type, since the stored int is cast
// back unchecked.
template <class Unit> Unit unitOf(const QComboBox *box)
{
    return static_cast<Unit>(box->currentData().toInt());
}

// The file's identity, size and time: a change within one tick of the file system's clock still changes its size
// or, written whole and renamed into place as record files are, its inode.
std::optional<std::array<std::int64_t, 4>> fileStamp(const std::filesystem::path &file)
{
    struct stat status {};
    // A file that cannot be examined has no stamp. Two missing stamps compare equal, so a log that
    // did not exist at loading and still does not counts as unchanged.
    if (::stat(file.c_str(), &status) != 0)
        return std::nullopt;
    // All four numbers must match for the file to count as the same one.
    return std::array<std::int64_t, 4>{std::int64_t(status.st_ino), std::int64_t(status.st_size),
                                       std::int64_t(status.st_mtim.tv_sec), std::int64_t(status.st_mtim.tv_nsec)};
}

// Selecting by code does not raise activated, so showing a bike's units does not run
// cboUnits_Click and write them back to the file.
template <class Unit> void showUnit(QComboBox *box, Unit unit)
{
    box->setCurrentIndex(box->findData(int(unit)));
}

} // namespace

// The settings of the import dialog come from the registry and not from this form. No file is read
// here; that waits for formLoad.
frmFuelLog::frmFuelLog(WindowRegistry &registry)
    : Form(registry, WindowId::frmFuelLog,
           Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      state(registry.state<FuelLogState>())
{
    buildUi();
}

// Makes the widgets, lays them out and connects them, without any data. Captions that name a unit
// are made empty here and get their text from showUnitsInBoxes and showSummary.
void frmFuelLog::buildUi()
{
    setWindowTitle(QStringLiteral("Fuel Log"));
    setWindowIcon(QIcon(artwork(QStringLiteral("gaspump.svg"), QSize(64, 64))));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Has to come before setMenuBar, since it is what creates menuBar.
    buildMenus();
    layout->setMenuBar(menuBar);

    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setAutoFillBackground(true);
    paint(client, QPalette::Window, black);
    layout->addWidget(client);

    const QColor labelColour = QGuiApplication::palette().color(QPalette::HighlightedText);
    const QFont labelFont = designFont(QStringLiteral("Times New Roman"), 8.25, true);
    const QFont headFont = designFont(QStringLiteral("Times New Roman"), 11.25, true, true);
    const QFont boxFont = designFont(QStringLiteral("MS Sans Serif"), 8.25);
    const QFont figureFont = designFont(QStringLiteral("MS Sans Serif"), 9.75, true);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    // A caption whose "&" letter takes the keyboard to its box.
    auto label = [&](const char *name, const char *caption, QWidget *buddy = nullptr,
                     Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter) {
        QLabel *made =
            makeLabel(client, QString::fromLatin1(name), QString::fromUtf8(caption), {}, labelFont, labelColour, align);
        if (buddy)
            made->setBuddy(buddy);
        return made;
    };
    // A box at least as wide as `sample` typed into it.
    auto lineBox = [&](QLineEdit *&box, const char *name, const QString &sample = {}) {
        // Assigned through the reference to the member, so the box exists by the time its caption
        // is made and can be given it as buddy. The calls below therefore make each box first and
        // its label second, though the label stands to its left.
        box = makeBox<QLineEdit>(client, QString::fromLatin1(name), {});
        box->setFont(boxFont);
        if (!sample.isEmpty())
            box->setMinimumWidth(QFontMetrics(boxFont).horizontalAdvance(sample) + 12);
        // Enter in any of these boxes saves, so cmdSave_Click is reached without the button and
        // makes its own checks.
        connect(box, &QLineEdit::returnPressed, this, &frmFuelLog::cmdSave_Click);
    };
    auto line = [&](const char *name) {
        QWidget *made = makeLine(client, QString::fromLatin1(name), {}, orange);
        made->setFixedHeight(1);
        return made;
    };

    // The page from top to bottom: the heading, the units, then the fill-ups beside the averages and the chart.
    // Only the list and the chart grow with the window.
    auto *page = new QVBoxLayout(client);
    page->setContentsMargins(0, 6, 0, 8);
    page->setSpacing(6);
    auto *heading = new QHBoxLayout;
    heading->setContentsMargins(8, 0, 8, 0);
    heading->addWidget(
        makeLabel(client, QStringLiteral("lblHeading"), QStringLiteral("Fuel Log"), {}, headFont, Qt::white));
    lblNotice = makeLabel(client, QStringLiteral("lblNotice"), QString(), {}, boxFont, orange, right);
    lblNotice->setWordWrap(true);
    heading->addWidget(lblNotice, 1);
    page->addLayout(heading);

    // The controls that take the keyboard are made in the order the Tab key visits them.
    auto *units = new QHBoxLayout;
    units->setContentsMargins(8, 4, 8, 4);
    units->setSpacing(4);
    cboBike = makeBox<QComboBox>(client, QStringLiteral("cboBike"), {});
    cboBike->setMinimumWidth(160);
    cboBike->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboBike->setMinimumContentsLength(16);
    units->addWidget(label("lblBike", "&MOTORCYCLE", cboBike));
    units->addWidget(cboBike, 1);
    cboDistance = makeBox<QComboBox>(client, QStringLiteral("cboDistance"), {});
    fillUnits(cboDistance, {DistanceUnit::Miles, DistanceUnit::Kilometres});
    cboQuantity = makeBox<QComboBox>(client, QStringLiteral("cboQuantity"), {});
    fillUnits(cboQuantity, {VolumeUnit::UsGallons, VolumeUnit::ImperialGallons, VolumeUnit::Litres});
    cboEconomy = makeBox<QComboBox>(client, QStringLiteral("cboEconomy"), {});
    fillUnits(cboEconomy,
              {EconomyUnit::UsMpg, EconomyUnit::ImperialMpg, EconomyUnit::KmPerLitre, EconomyUnit::LitresPer100Km});
    // Captions and boxes are paired by position: a unit box added to one array needs its entry at
    // the same place in the other.
    const std::pair<const char *, const char *> unitCaptions[] = {
        {"lblDistance", "&DISTANCE"}, {"lblQuantityUnits", "&FUEL"}, {"lblEconomyUnits", "ECONOM&Y"}};
    QComboBox *const unitBoxes[] = {cboDistance, cboQuantity, cboEconomy};
    for (std::size_t i = 0; i < std::size(unitBoxes); ++i) {
        units->addSpacing(12);
        units->addWidget(label(unitCaptions[i].first, unitCaptions[i].second, unitBoxes[i]));
        units->addWidget(unitBoxes[i]);
    }
    for (QComboBox *box : {cboBike, cboDistance, cboQuantity, cboEconomy})
        box->setFont(boxFont);
    page->addLayout(units);
    page->addWidget(line("lineUnits"));

    auto *body = new QHBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->setSpacing(8);
    page->addLayout(body, 1);

    auto *fillUps = new QVBoxLayout;
    fillUps->setSpacing(6);
    body->addLayout(fillUps, 3);
    lstFillUps = makeBox<QTreeWidget>(client, QStringLiteral("lstFillUps"), {});
    fillUps->addWidget(label("lblFillUps", "FILL-&UPS, NEWEST FIRST", lstFillUps, left));
    lstFillUps->setFont(boxFont);
    lstFillUps->setAccessibleName(QStringLiteral("Fill-ups"));
    lstFillUps->setRootIsDecorated(false);
    lstFillUps->setUniformRowHeights(true);
    lstFillUps->setAllColumnsShowFocus(true);
    lstFillUps->setSelectionMode(QAbstractItemView::SingleSelection);
    // A few rows however small the screen: the header and four fill-ups.
    lstFillUps->setMinimumSize(240, 5 * QFontMetrics(boxFont).height() + 16);
    fillUps->addWidget(lstFillUps, 1);
    fillUps->addWidget(line("lineEntry"));

    // The boxes of one fill-up: each caption before its box, the units after theirs, the buttons under them.
    auto *entry = new QGridLayout;
    entry->setHorizontalSpacing(4);
    entry->setVerticalSpacing(6);
    // A day and a month of two digits each, so that the box has room for a long date in the user's
    // format.
    const QString sampleDate =
        dayText(std::chrono::year_month_day{std::chrono::year(2026), std::chrono::December, std::chrono::day(31)});
    lineBox(txtDate, "txtDate", sampleDate);
    entry->addWidget(label("lblDate", "DAT&E", txtDate), 0, 0);
    entry->addWidget(txtDate, 0, 1);
    // Room for a six-digit reading with one decimal.
    lineBox(txtOdometer, "txtOdometer", wholeText(999999) + QStringLiteral(".9"));
    entry->addWidget(label("lblOdometer", "&ODOMETER", txtOdometer), 0, 2);
    entry->addWidget(txtOdometer, 0, 3);
    lblOdometerUnit = label("lblOdometerUnit", "", nullptr, left);
    entry->addWidget(lblOdometerUnit, 0, 4);
    lineBox(txtQuantity, "txtQuantity", decimalText(99.999, 3));
    entry->addWidget(label("lblQuantity", "&QUANTITY", txtQuantity), 0, 5);
    entry->addWidget(txtQuantity, 0, 6);
    lblQuantityUnit = label("lblQuantityUnit", "", nullptr, left);
    entry->addWidget(lblQuantityUnit, 0, 7);
    lineBox(txtCost, "txtCost", decimalText(999.99, 2));
    entry->addWidget(label("lblCost", "TOTAL &COST", txtCost), 1, 0);
    entry->addWidget(txtCost, 1, 1);
    chkPartial = makeBox<QCheckBox>(client, QStringLiteral("chkPartial"), {});
    chkPartial->setText(QStringLiteral("&Partial fill-up"));
    chkMissed = makeBox<QCheckBox>(client, QStringLiteral("chkMissed"), {});
    chkMissed->setText(QStringLiteral("A fill-up before it was &not recorded"));
    auto *checks = new QHBoxLayout;
    checks->setSpacing(16);
    for (QCheckBox *box : {chkPartial, chkMissed}) {
        box->setFont(labelFont);
        paint(box, QPalette::WindowText, labelColour);
        checks->addWidget(box);
    }
    checks->addStretch(1);
    // Row 1 from column 2 over six columns, so up to column 7, the last one. The grid's columns
    // are caption, box, caption, box, unit, caption, box, unit; the station and the notes start at
    // column 1 and span seven.
    entry->addLayout(checks, 1, 2, 1, 6);
    lineBox(txtStation, "txtStation");
    entry->addWidget(label("lblStation", "S&TATION", txtStation), 2, 0);
    entry->addWidget(txtStation, 2, 1, 1, 7);
    txtNotes = makeBox<QPlainTextEdit>(client, QStringLiteral("txtNotes"), {});
    txtNotes->setFont(boxFont);
    // Tab moves on to the next control instead of being typed into the notes.
    txtNotes->setTabChangesFocus(true);
    // Three lines when there is room, two when there is not.
    const int noteLine = QFontMetrics(boxFont).lineSpacing();
    txtNotes->setMinimumHeight(2 * noteLine + 12);
    txtNotes->setMaximumHeight(3 * noteLine + 16);
    txtNotes->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    entry->addWidget(label("lblNotes", "NOTE&S", txtNotes, Qt::AlignRight | Qt::AlignTop), 3, 0);
    entry->addWidget(txtNotes, 3, 1, 1, 7);
    // No caption yet: setEditing gives it one for adding or for changing.
    cmdSave = makeButton(client, QStringLiteral("cmdSave"), QString(), {}, labelFont);
    cmdNew = makeButton(client, QStringLiteral("cmdNew"), QStringLiteral("Ne&w Fill-Up"), {}, labelFont);
    cmdDelete = makeButton(client, QStringLiteral("cmdDelete"), QStringLiteral("De&lete Fill-Up"), {}, labelFont);
    // As wide as each other and as tall as the design's.
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    for (QPushButton *button : {cmdSave, cmdNew, cmdDelete}) {
        button->setMinimumHeight(30);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        buttons->addWidget(button, 1);
    }
    entry->addLayout(buttons, 4, 1, 1, 7);
    entry->setRowMinimumHeight(4, 30);
    // The unit columns keep the room of their widest unit, and a gap before the next caption.
    auto widest = [&](auto units) {
        int most = 0;
        for (const auto unit : units)
            most = std::max(most, QFontMetrics(labelFont).horizontalAdvance(unitText(unit)));
        return most + 8;
    };
    entry->setColumnMinimumWidth(
        4, widest(std::initializer_list<DistanceUnit>{DistanceUnit::Miles, DistanceUnit::Kilometres}));
    entry->setColumnMinimumWidth(7, widest(std::initializer_list<VolumeUnit>{
                                        VolumeUnit::UsGallons, VolumeUnit::ImperialGallons, VolumeUnit::Litres}));
    // Only the three box columns stretch, in the proportion 10 to 9 to 6; captions and units keep
    // their own width.
    entry->setColumnStretch(1, 10);
    entry->setColumnStretch(3, 9);
    entry->setColumnStretch(6, 6);
    fillUps->addLayout(entry);

    auto *sections = makeLine(client, QStringLiteral("lineSections"), {}, orange);
    sections->setFixedWidth(1);
    body->addWidget(sections);

    auto *summary = new QVBoxLayout;
    summary->setSpacing(6);
    body->addLayout(summary, 2);
    auto *averages = new QGridLayout;
    averages->setHorizontalSpacing(6);
    averages->setVerticalSpacing(4);
    averages->addWidget(label("lblAverages", "AVERAGES", nullptr, Qt::AlignLeft | Qt::AlignTop), 0, 0);
    // Each heading takes two lines, so three fit over their figures.
    lblEconomyHead = label("lblEconomyHead", "");
    lblCostPerDistanceHead = label("lblCostPerDistanceHead", "");
    averages->addWidget(lblEconomyHead, 0, 1);
    averages->addWidget(lblCostPerDistanceHead, 0, 2);
    averages->addWidget(label("lblCostPerMonthHead", "COST\nPER MONTH"), 0, 3);
    // One row of the averages. The double pointers lead to the form's label members, which the
    // loop below sets; the names beside them become the object names.
    struct Period {
        const char *caption, *name;
        QLabel **economy, **perDistance, **perMonth;
        const char *economyName, *perDistanceName, *perMonthName;
    };
    const Period periods[] = {
        {"LAST 3 MONTHS", "lblLast3", &lblEconomy3, &lblCostPerDistance3, &lblCostPerMonth3, "lblEconomy3",
         "lblCostPerDistance3", "lblCostPerMonth3"},
        {"LAST 12 MONTHS", "lblLast12", &lblEconomy12, &lblCostPerDistance12, &lblCostPerMonth12, "lblEconomy12",
         "lblCostPerDistance12", "lblCostPerMonth12"},
        {"ALL TIME", "lblAllTime", &lblEconomyAll, &lblCostPerDistanceAll, &lblCostPerMonthAll, "lblEconomyAll",
         "lblCostPerDistanceAll", "lblCostPerMonthAll"},
    };
    // Row 0 holds the headings.
    int row = 1;
    for (const Period &period : periods) {
        averages->addWidget(label(period.name, period.caption, nullptr, left), row, 0);
        // Makes one figure in the current row and returns it for the member to keep. It shows the
        // dash until showSummary fills it.
        auto figure = [&](const char *name, int column) {
            QLabel *made = makeLabel(client, QString::fromLatin1(name), noFigure, {}, figureFont, orange, right);
            made->setMinimumHeight(22);
            averages->addWidget(made, row, column);
            return made;
        };
        *period.economy = figure(period.economyName, 1);
        *period.perDistance = figure(period.perDistanceName, 2);
        *period.perMonth = figure(period.perMonthName, 3);
        ++row;
    }
    // The room to spare is shared, so that the figures stand apart on a wide window.
    for (int column = 0; column < 4; ++column)
        averages->setColumnStretch(column, column == 0 ? 2 : 1);
    summary->addLayout(averages);

    chtEconomy = new EconomyChart(client);
    chtEconomy->setObjectName(QStringLiteral("chtEconomy"));
    chtEconomy->setAccessibleName(QStringLiteral("Economy over time"));
    chtEconomy->setMinimumSize(240, 150);
    chtEconomy->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    summary->addWidget(chtEconomy, 1);

    // The design's size where the screen has room for it (ScreenFit makes it smaller where it has not).
    closeOnEscape(this);
    resize(1020, 680);

    // activated is raised by the user's choice only, not by setCurrentIndex. Code that selects a
    // bike or a unit must therefore do the follow-up work itself, as formLoad does by calling
    // showBike.
    connect(cboBike, &QComboBox::activated, this, &frmFuelLog::cboBike_Click);
    for (QComboBox *box : {cboDistance, cboQuantity, cboEconomy})
        connect(box, &QComboBox::activated, this, &frmFuelLog::cboUnits_Click);
    // Unlike activated, this signal is also raised when code changes the selection. cmdSave_Click
    // relies on that to load a saved fill-up again; showFillUps and cmdNew_Click block it.
    connect(lstFillUps, &QTreeWidget::itemSelectionChanged, this, &frmFuelLog::lstFillUps_Click);
    // Enter on a fill-up takes the keyboard to its boxes; Delete deletes it.
    connect(lstFillUps, &QTreeWidget::itemActivated, this, [this] {
        txtDate->setFocus();
        txtDate->selectAll();
    });
    // The shortcut works only while the list itself has the keyboard. With a wider context, Delete
    // pressed in a text box could ask to delete the fill-up instead of a character.
    auto *deleteKey = new QShortcut(QKeySequence::Delete, lstFillUps, nullptr, nullptr, Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, this, &frmFuelLog::cmdDelete_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmFuelLog::cmdSave_Click);
    connect(cmdNew, &QPushButton::clicked, this, &frmFuelLog::cmdNew_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmFuelLog::cmdDelete_Click);
}

// Creates menuBar and its actions, and keeps each action in its member so that showBike can enable
// or disable the import.
void frmFuelLog::buildMenus()
{
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    menuBar->setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25));
    auto add = [this](QAction *&action, const char *name, const char *caption, void (frmFuelLog::*handler)()) {
        action = menuBar->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
    };
    add(mnuImport, "mnuImport", "&Import Fill-Ups...", &frmFuelLog::mnuImport_Click);
    add(mnuExit, "mnuExit", "E&xit", &frmFuelLog::mnuExit_Click);
}

// The files come first, since the bikes in the box are made from them; then a bike is selected and
// shown.
void frmFuelLog::formLoad()
{
    readFiles();
    cboBike->clear();
    // The box gets its rows in the order of bikes, and currentBike uses the row as an index into
    // that vector. Sorting or filtering one without the other would show the wrong bike's log.
    for (const FuelBike &bike : bikes)
        cboBike->addItem(toQ(bike.name()));
    // Chooses the bike to open with from the open service file, the open project and the bike last
    // shown, which showBike records.
    const auto inHand = motorcycleInHand(listedMotorcycles(bikes), registry().state<OpenServiceFile>(),
                                         registry().state<OpenProject>(), registry().state<ShownMotorcycle>());
    // With none in hand the first bike is taken. With no bikes at all the box is empty, its index
    // stays -1 and currentBike gives null.
    cboBike->setCurrentIndex(static_cast<int>(inHand.value_or(0)));
    // Called directly, because setting the index above does not raise activated.
    showBike();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    cboBike->setFocus();
}

// Reads the three files one by one; a failure in one is reported and the others are still read. An
// unreadable log or units table also clears its flag, which keeps this window from writing over
// that file.
void frmFuelLog::readFiles()
{
    const std::filesystem::path folder = moltraxFolder();
    // Stays empty when the history cannot be read, so the bikes then come from the fuel log alone.
    ServiceHistory history;
    if (auto read = readServiceHistory(folder))
        history = std::move(*read);
    else
        platform().message(fileErrorText(QStringLiteral("read"), read.error()));
    // Taken before the log is read: should the file change between the two steps, the stamp is the
    // older one and the next save notices the difference. Taken afterwards, it would hide that
    // change.
    logStamp = fileStamp(folder / fuelLogFileName);
    if (auto read = readFuelLog(folder / fuelLogFileName)) {
        log = std::move(*read);
    } else {
        logReadable = false;
        platform().message(fileErrorText(QStringLiteral("read"), read.error()) +
                           QStringLiteral("\nThe fuel log is left as it is: no fill-up can be added until it is "
                                          "mended."));
    }
    if (auto read = readFuelUnits(folder / fuelUnitsFileName)) {
        unitsTable = std::move(*read);
    } else {
        // showBike then disables the unit boxes and cboUnits_Click returns early; the bikes are
        // shown in the locale's units.
        unitsReadable = false;
        platform().message(fileErrorText(QStringLiteral("read"), read.error()));
    }
    // Needs both the history and the log, so it comes after their reading.
    bikes = fuelBikes(history, log);
}

// Null when no bike is selected. The pointer leads into bikes and is good only until that vector
// is filled again.
const FuelBike *frmFuelLog::currentBike() const
{
    const int index = cboBike->currentIndex();
    return index >= 0 && index < int(bikes.size()) ? &bikes[std::size_t(index)] : nullptr;
}

// Null when no bike is selected and also when the log has nothing for this bike, so callers treat
// null as an empty list. Fetch it again once log has been replaced, as rereadChangedLog does.
BikeFuelLog *frmFuelLog::currentLog()
{
    const FuelBike *bike = currentBike();
    return bike ? log.find(*bike) : nullptr;
}

// Usable without a bike too: it then gives the locale's units, so the list headings and box
// captions have something to show.
FuelUnits frmFuelLog::currentUnits() const
{
    const FuelBike *bike = currentBike();
    return bike ? unitsTable.unitsOf(*bike, localeUnits()) : localeUnits();
}

// Brings the whole window in line with the selected bike: units, enabled controls, notice, list
// and boxes. It ends any editing and empties the boxes, so text typed but not saved is dropped.
void frmFuelLog::showBike()
{
    const FuelBike *bike = currentBike();
    // Remembered in the registry, where formLoad looks when it chooses the bike to start with.
    if (bike)
        registry().state<ShownMotorcycle>().key = bike->key();
    const FuelUnits units = currentUnits();
    showUnit(cboDistance, units.distance);
    showUnit(cboQuantity, units.volume);
    showUnit(cboEconomy, units.economy);

    const bool editable = bike && logReadable;
    // cmdDelete is left out because setEditing decides it: there must be a fill-up in the boxes to
    // delete.
    for (QWidget *box : std::initializer_list<QWidget *>{txtDate, txtOdometer, txtQuantity, txtCost, chkPartial,
                                                         chkMissed, txtStation, txtNotes, cmdSave, cmdNew})
        box->setEnabled(editable);
    // These depend on the units file and not on the log, so units can still be changed for a log
    // that cannot be read.
    for (QComboBox *box : {cboDistance, cboQuantity, cboEconomy})
        box->setEnabled(bike && unitsReadable);
    mnuImport->setEnabled(editable);

    if (!bike)
        lblNotice->setText(QStringLiteral("No motorcycle yet: save a service file with its year, make and model."));
    else if (!log.unread.empty())
        lblNotice->setText(QStringLiteral("%1 rows of the fuel log could not be read; they are kept as they stand.")
                               .arg(wholeText(log.unread.size())));
    else
        lblNotice->clear();

    showFillUps();
    setEditing(std::nullopt);
    emptyBoxes();
}

// Redraws the list, the averages and the chart from log. It leaves editing and the boxes alone but
// loses the selected row; a caller that has changed the fill-ups must set editing again, since the
// index may now mean another one.
void frmFuelLog::showFillUps()
{
    const FuelUnits units = currentUnits();
    const BikeFuelLog *bikeLog = currentLog();
    const std::span<const FillUp> fillUps =
        bikeLog ? std::span<const FillUp>(bikeLog->fillUps) : std::span<const FillUp>();
    // Two results for the same fill-ups: these plain values go to the chart, while the figures
    // below also say whether they are plausible and fill the list's economy column.
    const std::vector<std::optional<double>> economy = economies(fillUps, units.economy);
    const std::vector<std::optional<EconomyFigure>> figures = economyFigures(fillUps, units.economy);

    // Clearing and refilling the list must not reach lstFillUps_Click, which could replace what
    // the user has typed.
    const QSignalBlocker quiet(lstFillUps);
    lstFillUps->clear();
    lstFillUps->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Odometer"), QStringLiteral("Fuel"),
                                 QStringLiteral("Cost"), QStringLiteral("Tank"), QStringLiteral("Missed before"),
                                 QStringLiteral("Economy (%1)").arg(unitText(units.economy)), QStringLiteral("Station"),
                                 QStringLiteral("Notes")});
    QList<QTreeWidgetItem *> rows;
    rows.reserve(qsizetype(fillUps.size()));
    // Runs backwards so that the last fill-up stored comes first in the list. The test comes
    // before the decrement takes effect: three fill-ups give 2, 1, 0, and an empty list gives no
    // pass at all instead of wrapping below zero.
    for (std::size_t i = fillUps.size(); i-- > 0;) {
        const FillUp &f = fillUps[i];
        QString notes = toQ(f.notes);
        // Keeps a note on one line of the list. The pair goes first: replacing the line feed alone
        // would leave the carriage return in the text.
        notes.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
        auto *row = new QTreeWidgetItem(
            QStringList{dayText(f.date), withUnit(f.odometer, f.distanceUnit), withUnit(f.quantity, f.volumeUnit),
                        f.totalCost ? decimalText(*f.totalCost, 2) : QString(),
                        f.full ? QStringLiteral("full") : QStringLiteral("partial"),
                        f.missed ? QStringLiteral("yes") : QString(), economyText(figures[i]), toQ(f.station), notes});
        // The index in the stored list, which differs from the row: of five fill-ups, index 4
        // stands in row 0. lstFillUps_Click and cmdSave_Click go by this value.
        row->setData(0, Qt::UserRole, qulonglong(i));
        // The odometer, fuel, cost and economy columns, lined up on the right as figures.
        for (int column : {1, 2, 3, 6})
            row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        rows.append(row);
    }
    lstFillUps->addTopLevelItems(rows);
    // Columns 0 to 6 only; the station and the notes are free text and could grow too wide.
    for (int column = 0; column < 7; ++column)
        lstFillUps->resizeColumnToContents(column);

    // Today comes from the platform, as the date in emptyBoxes does, so the periods and new
    // entries share one idea of the day.
    const FuelSummary summary = fuelSummary(fillUps, units, toCalendarDay(platform().today()));
    showSummary(summary, units);
    chtEconomy->draw(fillUps, economy, summary.allTime.economy, units.economy);
}

// Writes the units into the headings and the nine figures into their labels. A figure that is
// missing shows as the dash.
void frmFuelLog::showSummary(const FuelSummary &summary, const FuelUnits &units)
{
    lblEconomyHead->setText(QStringLiteral("ECONOMY\n") + unitText(units.economy));
    lblCostPerDistanceHead->setText(QStringLiteral("COST\nPER ") + unitText(units.distance).toUpper());
    // Each row ties one period to its labels in the order economy, cost per distance, cost per
    // month; the loop relies on that order. The figures are held by reference, which is fine while
    // summary lives.
    const std::pair<const FuelFigures &, std::array<QLabel *, 3>> rows[] = {
        {summary.last3Months, {lblEconomy3, lblCostPerDistance3, lblCostPerMonth3}},
        {summary.last12Months, {lblEconomy12, lblCostPerDistance12, lblCostPerMonth12}},
        {summary.allTime, {lblEconomyAll, lblCostPerDistanceAll, lblCostPerMonthAll}},
    };
    for (const auto &[figures, labels] : rows) {
        labels[0]->setText(fixed(figures.economy, 2));
        // Fuel per mile is often a few cents: a third decimal tells two bikes apart.
        labels[1]->setText(fixed(figures.costPerDistance, 3));
        labels[2]->setText(fixed(figures.costPerMonth, 2));
    }
}

// Changes the captions only; numbers already in the boxes are not converted.
void frmFuelLog::showUnitsInBoxes(DistanceUnit distance, VolumeUnit volume)
{
    lblOdometerUnit->setText(unitText(distance));
    lblQuantityUnit->setText(unitText(volume));
}

// Prepares the boxes for a new fill-up: today's date, nothing else filled in, the bike's units. It
// does not end editing, so callers pair it with setEditing.
void frmFuelLog::emptyBoxes()
{
    txtDate->setText(dayText(toCalendarDay(platform().today())));
    for (QLineEdit *box : {txtOdometer, txtQuantity, txtCost, txtStation})
        box->clear();
    txtNotes->clear();
    chkPartial->setChecked(false);
    chkMissed->setChecked(false);
    const FuelUnits units = currentUnits();
    showUnitsInBoxes(units.distance, units.volume);
}

// Fills the boxes from a stored fill-up, in the form fillUpFromBoxes reads back. The check box
// says partial while the record says full, hence the negation.
void frmFuelLog::showInBoxes(const FillUp &fillUp)
{
    txtDate->setText(dayText(fillUp.date));
    txtOdometer->setText(boxNumberText(fillUp.odometer));
    txtQuantity->setText(boxNumberText(fillUp.quantity));
    // An unknown cost is an empty box, not a zero; fillUpFromBoxes reads it back the same way.
    txtCost->setText(fillUp.totalCost ? boxNumberText(*fillUp.totalCost) : QString());
    chkPartial->setChecked(!fillUp.full);
    chkMissed->setChecked(fillUp.missed);
    txtStation->setText(toQ(fillUp.station));
    // The box shows line feeds; the file keeps CR LF.
    txtNotes->setPlainText(toQ(fillUp.notes).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The units this fill-up was entered in, which need not be the ones the bike is shown in now.
    showUnitsInBoxes(fillUp.distanceUnit, fillUp.volumeUnit);
}

// Reads the boxes in the order date, odometer, quantity, cost and stops at the first that cannot
// be read, after a message and with that box selected. It checks only that the text can be read;
// whether the fill-up fits among the others is left to addFillUp and replaceFillUp.
std::optional<FillUp> frmFuelLog::fillUpFromBoxes()
{
    auto refuse = [this](QLineEdit *box, const QString &text) -> std::optional<FillUp> {
        platform().message(text);
        box->setFocus();
        box->selectAll();
        return std::nullopt;
    };
    FillUp fillUp;
    const auto date = typedDay(txtDate->text());
    const auto today = toCalendarDay(platform().today());
    if (!date)
        return refuse(txtDate, QStringLiteral("The date \"%1\" cannot be read. Type it as %2 or %3.")
                                   .arg(txtDate->text(), dayText(today), isoDayText(today)));
    fillUp.date = *date;
    const auto odometer = typedNumber(txtOdometer->text());
    if (!odometer)
        return refuse(txtOdometer,
                      QStringLiteral("The odometer reading \"%1\" is not a number.").arg(txtOdometer->text()));
    fillUp.odometer = *odometer;
    const auto quantity = typedNumber(txtQuantity->text());
    if (!quantity)
        return refuse(txtQuantity, QStringLiteral("The quantity \"%1\" is not a number.").arg(txtQuantity->text()));
    fillUp.quantity = *quantity;
    // A blank box leaves the cost unset, which is allowed; anything else must be a number.
    if (!txtCost->text().trimmed().isEmpty()) {
        fillUp.totalCost = typedNumber(txtCost->text());
        if (!fillUp.totalCost)
            return refuse(txtCost, QStringLiteral("The cost \"%1\" is not a number; leave it empty when it is not "
                                                  "known.")
                                       .arg(txtCost->text()));
    }
    // A fill-up being changed keeps the units it was entered in and where it came from; a new one takes the bike's.
    const FuelUnits units = currentUnits();
    const BikeFuelLog *bikeLog = currentLog();
    // Null for a new fill-up. The pointer is used only in the lines below, before log can be
    // replaced.
    const FillUp *old = editing && bikeLog ? &bikeLog->fillUps[*editing] : nullptr;
    // With a fill-up entered in litres on a bike now shown in gallons, a 12 in the box stays 12
    // litres. Taking the bike's units here would change the amount without a word.
    fillUp.distanceUnit = old ? old->distanceUnit : units.distance;
    fillUp.volumeUnit = old ? old->volumeUnit : units.volume;
    fillUp.source = old ? old->source : std::string();
    fillUp.full = !chkPartial->isChecked();
    fillUp.missed = chkMissed->isChecked();
    fillUp.station = toStd(txtStation->text());
    // Turns line feeds back into the CR LF the file keeps, the reverse of showInBoxes.
    fillUp.notes = toStd(txtNotes->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    return fillUp;
}

// Returns true when the file is no longer the one this window read. The log has then been read
// again, or found unreadable, and a change prepared from the old one must be given up. Called by
// writeFillUps while it holds the lock.
bool frmFuelLog::rereadChangedLog()
{
    const std::filesystem::path file = moltraxFolder() / fuelLogFileName;
    if (fileStamp(file) == logStamp)
        return false;
    // Recorded before the reading, as in readFiles.
    logStamp = fileStamp(file);
    // The fill-up being changed is found again by its day and reading: the other change may have moved it.
    std::optional<FillUp> edited;
    // A copy, because the stored fill-up goes away when log is replaced below.
    if (const BikeFuelLog *bikeLog = currentLog(); bikeLog && editing)
        edited = bikeLog->fillUps[*editing];
    if (auto read = readFuelLog(file)) {
        log = std::move(*read);
    } else {
        // The log read earlier stays in memory and is still shown, but showBike now disables the
        // boxes and nothing can be saved.
        logReadable = false;
        platform().message(fileErrorText(QStringLiteral("read"), read.error()));
        showBike();
        return true;
    }
    // What was typed stays in the boxes.
    showFillUps();
    // Stays empty when no fill-up has the same day and reading. Editing then ends, and the text
    // left in the boxes would be saved as a new fill-up. If several match, the last one is taken.
    std::optional<std::size_t> again;
    if (const BikeFuelLog *bikeLog = currentLog(); bikeLog && edited)
        for (std::size_t i = 0; i < bikeLog->fillUps.size(); ++i)
            if (bikeLog->fillUps[i].date == edited->date && bikeLog->fillUps[i].odometer == edited->odometer)
                again = i;
    setEditing(again);
    return true;
}

// Replaces all fill-ups of the current bike with changed and saves the log. Needs a selected bike,
// which the callers check. On false a message has been shown and nothing was saved, so the caller
// should leave the window as it is; on true, log and logStamp match the file.
bool frmFuelLog::writeFillUps(std::vector<FillUp> changed)
{
    // From the check for a change made elsewhere to the rename, so that no other writer comes in between.
    const auto lock = FileLock::acquire(moltraxFolder() / fuelLogFileName);
    if (!lock) {
        platform().message(fileErrorText(QStringLiteral("saved"), lock.error()));
        return false;
    }
    // changed was built from the log as it was before, so writing it now would undo what the other
    // writer did.
    if (rereadChangedLog()) {
        platform().message(QStringLiteral("The fuel log was changed outside this window. It is shown again as it is "
                                          "now, and nothing was saved: make the change once more."),
                           MessageStyle::Ok, QStringLiteral("Fuel Log"));
        return false;
    }
    // Works on a copy, so a failed write leaves the log in memory equal to the file.
    FuelLog next = log;
    // Uses logOf and not currentLog, which gives null for a bike whose first fill-up is being
    // saved.
    next.logOf(*currentBike()).fillUps = std::move(changed);
    if (const auto written = writeFuelLog(moltraxFolder() / fuelLogFileName, next); !written) {
        platform().message(fileErrorText(QStringLiteral("saved"), written.error()));
        return false;
    }
    log = std::move(next);
    // Without the new stamp, the next save would take this window's own write for a change made
    // elsewhere. The lock is still held, so the stamp belongs to the file just written.
    logStamp = fileStamp(moltraxFolder() / fuelLogFileName);
    return true;
}

// Switches between changing the fill-up at index and, with no index, adding a new one. The index
// counts in the current bike's stored list, not in the rows shown. The button's caption and its
// shortcut letter change along with it.
void frmFuelLog::setEditing(std::optional<std::size_t> index)
{
    editing = index;
    cmdSave->setText(index ? QStringLiteral("Sa&ve Changes") : QStringLiteral("&Add Fill-Up"));
    cmdDelete->setEnabled(index.has_value());
}

void frmFuelLog::cboBike_Click()
{
    showBike();
}

// Saves the three units for the current bike, then redraws. The stored fill-ups are not touched;
// each keeps the units it was entered in.
void frmFuelLog::cboUnits_Click()
{
    const FuelBike *bike = currentBike();
    if (!bike || !unitsReadable)
        return;
    // All three are read together, since the table holds one set of units for each bike.
    const FuelUnits chosen{unitOf<DistanceUnit>(cboDistance), unitOf<VolumeUnit>(cboQuantity),
                           unitOf<EconomyUnit>(cboEconomy)};
    // Set on the file as it is now: another bike's units chosen elsewhere meanwhile stay.
    auto written =
        changeFuelUnits(moltraxFolder() / fuelUnitsFileName, [&](FuelUnitsTable &table) { table.set(*bike, chosen); });
    if (!written) {
        platform().message(fileErrorText(QStringLiteral("saved"), written.error()));
        // unitsTable has not changed, so this puts the boxes back to the units in use.
        const FuelUnits units = currentUnits();
        showUnit(cboDistance, units.distance);
        showUnit(cboQuantity, units.volume);
        showUnit(cboEconomy, units.economy);
        return;
    }
    // The table comes back as it was written, including changes to other bikes made elsewhere.
    unitsTable = std::move(*written);
    showFillUps();
    // While a fill-up is being changed, the captions keep showing that fill-up's own units.
    if (!editing)
        showUnitsInBoxes(chosen.distance, chosen.volume);
}

// Loads the selected fill-up into the boxes and makes it the one being changed. An empty selection
// is ignored, so the boxes keep their text.
void frmFuelLog::lstFillUps_Click()
{
    const QList<QTreeWidgetItem *> chosen = lstFillUps->selectedItems();
    const BikeFuelLog *bikeLog = currentLog();
    if (chosen.isEmpty() || !bikeLog)
        return;
    const auto index = std::size_t(chosen.front()->data(0, Qt::UserRole).toULongLong());
    showInBoxes(bikeLog->fillUps[index]);
    setEditing(index);
}

// Adds the fill-up in the boxes or replaces the one being changed, depending on editing. Each step
// that can fail returns before the window is touched, so the user can correct the entry and save
// again.
void frmFuelLog::cmdSave_Click()
{
    if (!logReadable || !currentBike())
        return;
    const auto fillUp = fillUpFromBoxes();
    if (!fillUp)
        return;
    const BikeFuelLog *bikeLog = currentLog();
    // A copy to change, empty for a bike without a log; the log in memory stays as it is until the
    // write succeeds.
    std::vector<FillUp> changed = bikeLog ? bikeLog->fillUps : std::vector<FillUp>();
    // On success it holds the index of the fill-up in changed, otherwise the reason why it was not
    // accepted.
    const auto placed = editing ? replaceFillUp(changed, *editing, *fillUp) : addFillUp(changed, *fillUp);
    if (!placed) {
        platform().message(toQ(placed.error()));
        txtOdometer->setFocus();
        return;
    }
    // A failed write keeps the boxes as typed, so nothing is lost.
    if (!writeFillUps(std::move(changed)))
        return;
    const bool wasEditing = editing.has_value();
    showFillUps();
    // The redraw lost the selection, so the saved fill-up is looked up by its stored index.
    // Selecting it runs lstFillUps_Click, which fills the boxes again and sets editing to the new
    // index.
    if (wasEditing) {
        for (int row = 0; row < lstFillUps->topLevelItemCount(); ++row)
            if (lstFillUps->topLevelItem(row)->data(0, Qt::UserRole).toULongLong() == *placed)
                lstFillUps->setCurrentItem(lstFillUps->topLevelItem(row));
        return;
    }
    // After adding, the boxes are ready for the next fill-up.
    setEditing(std::nullopt);
    emptyBoxes();
    txtOdometer->setFocus();
}

void frmFuelLog::cmdNew_Click()
{
    {
        // Blocked only inside these braces, so later clicks are heard again. The row has to be
        // deselected: clicking one that is still selected raises no change, and that fill-up could
        // not be opened again.
        const QSignalBlocker quiet(lstFillUps);
        lstFillUps->clearSelection();
        lstFillUps->setCurrentItem(nullptr);
    }
    setEditing(std::nullopt);
    emptyBoxes();
    txtDate->setFocus();
}

// Also reached by the Delete key in the list, where the button's disabled state does not help, so
// the conditions are checked here again.
void frmFuelLog::cmdDelete_Click()
{
    const BikeFuelLog *bikeLog = currentLog();
    if (!editing || !bikeLog || !logReadable)
        return;
    // A reference into log, used for the question only; writeFillUps replaces log further down.
    const FillUp &fillUp = bikeLog->fillUps[*editing];
    if (platform().message(QStringLiteral("Delete the fill-up of %1 at %2?")
                               .arg(dayText(fillUp.date), withUnit(fillUp.odometer, fillUp.distanceUnit)),
                           MessageStyle::YesNoQuestion, QStringLiteral("Fuel Log")) != Answer::Yes)
        return;
    // Erased from a copy, so a failed write leaves the fill-up in the log and in the list.
    std::vector<FillUp> changed = bikeLog->fillUps;
    changed.erase(changed.begin() + std::ptrdiff_t(*editing));
    if (!writeFillUps(std::move(changed)))
        return;
    showFillUps();
    // The old index would now mean the next fill-up, or none.
    setEditing(std::nullopt);
    emptyBoxes();
    lstFillUps->setFocus();
}

void frmFuelLog::mnuExit_Click()
{
    registry().unload(id());
}

// Reads a CSV file, shows in a dialog what would be added and merges it only when the user
// accepts. Nothing is written before that.
void frmFuelLog::mnuImport_Click()
{
    const FuelBike *bike = currentBike();
    if (!bike || !logReadable)
        return;
    // A reference into state, so what the dialog sets in it, such as the file chosen, is kept
    // there and not in a local copy.
    FileDialog &dialog = state.cdlImport;
    dialog.filter = QStringLiteral("Fuel tracker exports (*.csv)|*.csv|All files (*)|*|");
    dialog.title = QStringLiteral("Import Fill-Ups");
    if (!platform().showOpen(dialog, this))
        return;
    // Read once and kept: another order of day and month parses this same text again, whatever
    // happens to the file meanwhile.
    const auto text = readTextFile(toPath(dialog.fileName));
    if (!text) {
        platform().message(fileErrorText(QStringLiteral("read"), text.error()));
        return;
    }
    const BikeFuelLog *bikeLog = currentLog();
    // A copy that lasts while the dialog is open; each reading of the text is compared with these
    // fill-ups.
    const std::vector<FillUp> existing = bikeLog ? bikeLog->fillUps : std::vector<FillUp>();
    FuelImportOptions options = importOptionsFor(currentUnits());
    // Each import names the file it came from; fillUpFromBoxes keeps a fill-up's source when it is
    // changed later.
    options.source = toStd(dialog.fileTitle);
    auto preview = importFuelCsv(*text, existing, options);
    if (!preview) {
        platform().message(QStringLiteral("%1 cannot be imported: %2").arg(dialog.fileTitle, toQ(preview.error())));
        return;
    }
    FuelImportDialog confirm(
        toQ(bike->name()), dialog.fileTitle, std::move(*preview),
        [&](DateOrder order) {
            // Captured by reference, so the order chosen last stays in options. This is sound
            // because exec below returns before text, existing and options go out of scope.
            options.dateOrder = order;
            return importFuelCsv(*text, existing, options);
        },
        this);
    // Asks the dialog for its preview, since it may have been read again with the other date
    // order. With nothing to add, the log file is left untouched.
    if (confirm.exec() != QDialog::Accepted || confirm.preview().toAdd.empty())
        return;
    // Built on the fill-ups from before the dialog opened. If the log file has changed since,
    // writeFillUps refuses and the import has to be started again.
    std::vector<FillUp> changed = existing;
    mergeFillUps(changed, confirm.preview().toAdd);
    if (!writeFillUps(std::move(changed)))
        return;
    // The merge can shift the indexes, so the full showBike is used: it also ends editing and
    // empties the boxes, where showFillUps alone would leave an old index.
    showBike();
}

} // namespace moltrax
