#include "ui/fuel/frmFuelLog.h"

#include "core/model/common/BoxNumber.h"
#include "core/model/fuel/FuelEconomy.h"
#include "core/model/fuel/FuelImport.h"
#include "core/model/history/ServiceHistoryFolder.h"
#include "core/model/service/ServiceDate.h"
#include "core/records/FileLock.h"
#include "core/records/RecordReader.h"
#include "ui/forms/Artwork.h"
#include "ui/forms/Controls.h"
#include "ui/forms/FileErrorText.h"
#include "ui/forms/Fonts.h"
#include "ui/forms/Twips.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/fuel/EconomyChart.h"
#include "ui/fuel/FuelImportDialog.h"
#include "ui/fuel/FuelLogState.h"
#include "ui/platform/MoltraxFolder.h"
#include "ui/platform/Platform.h"
#include "ui/platform/Text.h"

#include <QGuiApplication>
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

constexpr int clientWidth = 1020; // pixels at 96 dpi, as twips() gives them
constexpr int clientHeight = 664;

const QColor black(0, 0, 0);
const QColor orange(255, 128, 0);

// Laid out in pixels at 96 dpi; twips keep the program's one conversion.
QRect place(int x, int y, int w, int h)
{
    return twipsRect(x * 15, y * 15, w * 15, h * 15);
}

const QString noFigure = QStringLiteral("—");

QString unitText(auto unit)
{
    return toQ(std::string(unitSymbol(unit)));
}

QString numberText(double value)
{
    return toQ(formatBoxNumber(value, toStd(QLocale().decimalPoint())));
}

QString fixed(std::optional<double> value, int decimals)
{
    return value ? QLocale().toString(*value, 'f', decimals) : noFigure;
}

// A number as the rider types it: with the locale's decimal mark or a point.
std::optional<double> typedNumber(const QString &text)
{
    bool ok = false;
    double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

FuelUnits localeUnits()
{
    return defaultFuelUnits(toStd(QLocale().name()));
}

template <class Unit> void fillUnits(QComboBox *box, std::initializer_list<Unit> units)
{
    for (const Unit unit : units)
        box->addItem(unitText(unit), int(unit));
}

template <class Unit> Unit unitOf(const QComboBox *box)
{
    return static_cast<Unit>(box->currentData().toInt());
}

// The file's identity, size and time: a change within one tick of the file system's clock still changes its size
// or, written whole and renamed into place as record files are, its inode.
std::optional<std::array<std::int64_t, 4>> fileStamp(const std::filesystem::path &file)
{
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0)
        return std::nullopt;
    return std::array<std::int64_t, 4>{std::int64_t(status.st_ino), std::int64_t(status.st_size),
                                       std::int64_t(status.st_mtim.tv_sec), std::int64_t(status.st_mtim.tv_nsec)};
}

template <class Unit> void showUnit(QComboBox *box, Unit unit)
{
    box->setCurrentIndex(box->findData(int(unit)));
}

} // namespace

frmFuelLog::frmFuelLog(WindowRegistry &registry)
    : Form(registry, WindowId::frmFuelLog,
           Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      state(registry.state<FuelLogState>())
{
    buildUi();
}

void frmFuelLog::buildUi()
{
    setWindowTitle(QStringLiteral("Fuel Log"));
    setWindowIcon(QIcon(artwork(QStringLiteral("gaspump.svg"), QSize(64, 64))));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildMenus();
    layout->setMenuBar(menuBar);

    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setMinimumSize(twips(clientWidth * 15), twips(clientHeight * 15));
    client->setAutoFillBackground(true);
    paint(client, QPalette::Window, black);
    layout->addWidget(client);

    const QColor labelColour = QGuiApplication::palette().color(QPalette::HighlightedText);
    const QFont labelFont = designFont(QStringLiteral("Times New Roman"), 8.25, true);
    const QFont headFont = designFont(QStringLiteral("Times New Roman"), 11.25, true, true);
    const QFont boxFont = designFont(QStringLiteral("MS Sans Serif"), 8.25);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    // A caption whose "&" letter takes the keyboard to its box.
    auto label = [&](const char *name, const char *caption, QRect at, QWidget *buddy = nullptr,
                     Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter) {
        QLabel *made =
            makeLabel(client, QString::fromLatin1(name), QString::fromUtf8(caption), at, labelFont, labelColour, align);
        if (buddy)
            made->setBuddy(buddy);
        return made;
    };
    auto lineBox = [&](QLineEdit *&box, const char *name, QRect at) {
        box = makeBox<QLineEdit>(client, QString::fromLatin1(name), at);
        box->setFont(boxFont);
        connect(box, &QLineEdit::returnPressed, this, &frmFuelLog::cmdSave_Click);
    };

    makeLabel(client, QStringLiteral("lblHeading"), QStringLiteral("Fuel Log"), place(8, 6, 200, 24), headFont,
              Qt::white);
    lblNotice =
        makeLabel(client, QStringLiteral("lblNotice"), QString(), place(300, 6, 712, 24), boxFont, orange, right);

    // The controls that take the keyboard are made in the order the Tab key visits them.
    cboBike = makeBox<QComboBox>(client, QStringLiteral("cboBike"), place(112, 38, 300, 24));
    label("lblBike", "&MOTORCYCLE", place(8, 38, 100, 24), cboBike);
    cboDistance = makeBox<QComboBox>(client, QStringLiteral("cboDistance"), place(508, 38, 70, 24));
    label("lblDistance", "&DISTANCE", place(420, 38, 84, 24), cboDistance);
    fillUnits(cboDistance, {DistanceUnit::Miles, DistanceUnit::Kilometres});
    cboQuantity = makeBox<QComboBox>(client, QStringLiteral("cboQuantity"), place(650, 38, 90, 24));
    label("lblQuantityUnits", "&FUEL", place(586, 38, 60, 24), cboQuantity);
    fillUnits(cboQuantity, {VolumeUnit::UsGallons, VolumeUnit::ImperialGallons, VolumeUnit::Litres});
    cboEconomy = makeBox<QComboBox>(client, QStringLiteral("cboEconomy"), place(832, 38, 100, 24));
    label("lblEconomyUnits", "ECONOM&Y", place(748, 38, 80, 24), cboEconomy);
    fillUnits(cboEconomy,
              {EconomyUnit::UsMpg, EconomyUnit::ImperialMpg, EconomyUnit::KmPerLitre, EconomyUnit::LitresPer100Km});
    for (QComboBox *box : {cboBike, cboDistance, cboQuantity, cboEconomy})
        box->setFont(boxFont);
    makeLine(client, QStringLiteral("lineUnits"), place(0, 72, clientWidth, 1), orange);

    lstFillUps = makeBox<QTreeWidget>(client, QStringLiteral("lstFillUps"), place(8, 104, 600, 330));
    label("lblFillUps", "FILL-&UPS, NEWEST FIRST", place(8, 80, 300, 22), lstFillUps, left);
    lstFillUps->setFont(boxFont);
    lstFillUps->setAccessibleName(QStringLiteral("Fill-ups"));
    lstFillUps->setRootIsDecorated(false);
    lstFillUps->setUniformRowHeights(true);
    lstFillUps->setAllColumnsShowFocus(true);
    lstFillUps->setSelectionMode(QAbstractItemView::SingleSelection);

    makeLine(client, QStringLiteral("lineEntry"), place(8, 444, 600, 1), orange);
    lineBox(txtDate, "txtDate", place(100, 456, 100, 22));
    label("lblDate", "DAT&E", place(8, 456, 88, 22), txtDate);
    lineBox(txtOdometer, "txtOdometer", place(306, 456, 90, 22));
    label("lblOdometer", "&ODOMETER", place(208, 456, 94, 22), txtOdometer);
    lblOdometerUnit = label("lblOdometerUnit", "", place(400, 456, 40, 22), nullptr, left);
    lineBox(txtQuantity, "txtQuantity", place(512, 456, 60, 22));
    label("lblQuantity", "&QUANTITY", place(436, 456, 72, 22), txtQuantity);
    lblQuantityUnit = label("lblQuantityUnit", "", place(576, 456, 40, 22), nullptr, left);
    lineBox(txtCost, "txtCost", place(100, 486, 100, 22));
    label("lblCost", "TOTAL &COST", place(8, 486, 88, 22), txtCost);
    chkPartial = makeBox<QCheckBox>(client, QStringLiteral("chkPartial"), place(212, 486, 150, 22));
    chkPartial->setText(QStringLiteral("&Partial fill-up"));
    chkMissed = makeBox<QCheckBox>(client, QStringLiteral("chkMissed"), place(366, 486, 240, 22));
    chkMissed->setText(QStringLiteral("A fill-up before it was &not recorded"));
    for (QCheckBox *box : {chkPartial, chkMissed}) {
        box->setFont(labelFont);
        paint(box, QPalette::WindowText, labelColour);
    }
    lineBox(txtStation, "txtStation", place(100, 516, 506, 22));
    label("lblStation", "S&TATION", place(8, 516, 88, 22), txtStation);
    txtNotes = makeBox<QPlainTextEdit>(client, QStringLiteral("txtNotes"), place(100, 546, 506, 60));
    txtNotes->setFont(boxFont);
    txtNotes->setTabChangesFocus(true);
    label("lblNotes", "NOTE&S", place(8, 546, 88, 22), txtNotes);

    cmdSave = makeButton(client, QStringLiteral("cmdSave"), QString(), place(100, 618, 160, 30), labelFont);
    cmdNew = makeButton(client, QStringLiteral("cmdNew"), QStringLiteral("Ne&w Fill-Up"), place(272, 618, 160, 30),
                        labelFont);
    cmdDelete = makeButton(client, QStringLiteral("cmdDelete"), QStringLiteral("De&lete Fill-Up"),
                           place(446, 618, 160, 30), labelFont);

    makeLine(client, QStringLiteral("lineSections"), place(620, 80, 1, 568), orange);
    label("lblAverages", "AVERAGES", place(632, 80, 120, 22), nullptr, left);
    // Each heading takes two lines, so three fit over their figures.
    lblEconomyHead = label("lblEconomyHead", "", place(740, 80, 90, 34));
    lblCostPerDistanceHead = label("lblCostPerDistanceHead", "", place(834, 80, 80, 34));
    label("lblCostPerMonthHead", "COST\nPER MONTH", place(922, 80, 90, 34));
    const QFont figureFont = designFont(QStringLiteral("MS Sans Serif"), 9.75, true);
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
    int top = 118;
    for (const Period &period : periods) {
        label(period.name, period.caption, place(632, top, 120, 22), nullptr, left);
        auto figure = [&](const char *name, int x, int w) {
            return makeLabel(client, QString::fromLatin1(name), noFigure, place(x, top, w, 22), figureFont, orange,
                             right);
        };
        *period.economy = figure(period.economyName, 740, 90);
        *period.perDistance = figure(period.perDistanceName, 834, 80);
        *period.perMonth = figure(period.perMonthName, 922, 90);
        top += 26;
    }

    chtEconomy = new EconomyChart(client);
    chtEconomy->setObjectName(QStringLiteral("chtEconomy"));
    chtEconomy->setAccessibleName(QStringLiteral("Economy over time"));
    chtEconomy->setGeometry(QRect(place(626, 206, 0, 0).topLeft(), EconomyChart::windowSize));

    resize(client->minimumSize().width(), client->minimumSize().height() + menuBar->sizeHint().height());

    connect(cboBike, &QComboBox::activated, this, &frmFuelLog::cboBike_Click);
    for (QComboBox *box : {cboDistance, cboQuantity, cboEconomy})
        connect(box, &QComboBox::activated, this, &frmFuelLog::cboUnits_Click);
    connect(lstFillUps, &QTreeWidget::itemSelectionChanged, this, &frmFuelLog::lstFillUps_Click);
    // Enter on a fill-up takes the keyboard to its boxes; Delete deletes it.
    connect(lstFillUps, &QTreeWidget::itemActivated, this, [this] {
        txtDate->setFocus();
        txtDate->selectAll();
    });
    auto *deleteKey = new QShortcut(QKeySequence::Delete, lstFillUps, nullptr, nullptr, Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, this, &frmFuelLog::cmdDelete_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmFuelLog::cmdSave_Click);
    connect(cmdNew, &QPushButton::clicked, this, &frmFuelLog::cmdNew_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmFuelLog::cmdDelete_Click);
}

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

void frmFuelLog::formLoad()
{
    readFiles();
    cboBike->clear();
    for (const FuelBike &bike : bikes)
        cboBike->addItem(toQ(bike.name()));
    const auto shown = std::ranges::find(bikes, state.bikeKey, &FuelBike::key);
    cboBike->setCurrentIndex(shown == bikes.end() ? 0 : int(shown - bikes.begin()));
    showBike();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    cboBike->setFocus();
}

void frmFuelLog::readFiles()
{
    const std::filesystem::path folder = moltraxFolder();
    ServiceHistory history;
    if (auto read = readServiceHistory(folder))
        history = std::move(*read);
    else
        platform().message(fileErrorText(QStringLiteral("read"), read.error()));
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
        unitsReadable = false;
        platform().message(fileErrorText(QStringLiteral("read"), read.error()));
    }
    bikes = fuelBikes(history, log);
}

const FuelBike *frmFuelLog::currentBike() const
{
    const int index = cboBike->currentIndex();
    return index >= 0 && index < int(bikes.size()) ? &bikes[std::size_t(index)] : nullptr;
}

BikeFuelLog *frmFuelLog::currentLog()
{
    const FuelBike *bike = currentBike();
    return bike ? log.find(*bike) : nullptr;
}

FuelUnits frmFuelLog::currentUnits() const
{
    const FuelBike *bike = currentBike();
    return bike ? unitsTable.unitsOf(*bike, localeUnits()) : localeUnits();
}

void frmFuelLog::showBike()
{
    const FuelBike *bike = currentBike();
    if (bike)
        state.bikeKey = bike->key();
    const FuelUnits units = currentUnits();
    showUnit(cboDistance, units.distance);
    showUnit(cboQuantity, units.volume);
    showUnit(cboEconomy, units.economy);

    const bool editable = bike && logReadable;
    for (QWidget *box : std::initializer_list<QWidget *>{txtDate, txtOdometer, txtQuantity, txtCost, chkPartial,
                                                         chkMissed, txtStation, txtNotes, cmdSave, cmdNew})
        box->setEnabled(editable);
    for (QComboBox *box : {cboDistance, cboQuantity, cboEconomy})
        box->setEnabled(bike && unitsReadable);
    mnuImport->setEnabled(editable);

    if (!bike)
        lblNotice->setText(QStringLiteral("No motorcycle yet: save a service file with its year, make and model."));
    else if (!log.unread.empty())
        lblNotice->setText(QStringLiteral("%1 rows of the fuel log could not be read; they are kept as they stand.")
                               .arg(log.unread.size()));
    else
        lblNotice->clear();

    showFillUps();
    setEditing(std::nullopt);
    emptyBoxes();
}

void frmFuelLog::showFillUps()
{
    const FuelUnits units = currentUnits();
    const BikeFuelLog *bikeLog = currentLog();
    const std::span<const FillUp> fillUps =
        bikeLog ? std::span<const FillUp>(bikeLog->fillUps) : std::span<const FillUp>();
    const std::vector<std::optional<double>> economy = economies(fillUps, units.economy);

    const QSignalBlocker quiet(lstFillUps);
    lstFillUps->clear();
    lstFillUps->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Odometer"), QStringLiteral("Fuel"),
                                 QStringLiteral("Cost"), QStringLiteral("Tank"), QStringLiteral("Missed before"),
                                 QStringLiteral("Economy (%1)").arg(unitText(units.economy)), QStringLiteral("Station"),
                                 QStringLiteral("Notes")});
    QList<QTreeWidgetItem *> rows;
    rows.reserve(qsizetype(fillUps.size()));
    for (std::size_t i = fillUps.size(); i-- > 0;) {
        const FillUp &f = fillUps[i];
        QString notes = toQ(f.notes);
        notes.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
        auto *row = new QTreeWidgetItem(QStringList{
            toQ(isoDate(f.date)), numberText(f.odometer) + QLatin1Char(' ') + unitText(f.distanceUnit),
            numberText(f.quantity) + QLatin1Char(' ') + unitText(f.volumeUnit),
            f.totalCost ? QLocale().toString(*f.totalCost, 'f', 2) : QString(),
            f.full ? QStringLiteral("full") : QStringLiteral("partial"), f.missed ? QStringLiteral("yes") : QString(),
            economy[i] ? fixed(economy[i], 2) : QString(), toQ(f.station), notes});
        row->setData(0, Qt::UserRole, qulonglong(i));
        for (int column : {1, 2, 3, 6})
            row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        rows.append(row);
    }
    lstFillUps->addTopLevelItems(rows);
    for (int column = 0; column < 7; ++column)
        lstFillUps->resizeColumnToContents(column);

    const FuelSummary summary = fuelSummary(fillUps, units, toCalendarDay(platform().today()));
    showSummary(summary, units);
    chtEconomy->draw(fillUps, economy, summary.allTime.economy, units.economy);
}

void frmFuelLog::showSummary(const FuelSummary &summary, const FuelUnits &units)
{
    lblEconomyHead->setText(QStringLiteral("ECONOMY\n") + unitText(units.economy));
    lblCostPerDistanceHead->setText(QStringLiteral("COST\nPER ") + unitText(units.distance).toUpper());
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

void frmFuelLog::showUnitsInBoxes(DistanceUnit distance, VolumeUnit volume)
{
    lblOdometerUnit->setText(unitText(distance));
    lblQuantityUnit->setText(unitText(volume));
}

void frmFuelLog::emptyBoxes()
{
    txtDate->setText(toQ(isoDate(toCalendarDay(platform().today()))));
    for (QLineEdit *box : {txtOdometer, txtQuantity, txtCost, txtStation})
        box->clear();
    txtNotes->clear();
    chkPartial->setChecked(false);
    chkMissed->setChecked(false);
    const FuelUnits units = currentUnits();
    showUnitsInBoxes(units.distance, units.volume);
}

void frmFuelLog::showInBoxes(const FillUp &fillUp)
{
    txtDate->setText(toQ(isoDate(fillUp.date)));
    txtOdometer->setText(numberText(fillUp.odometer));
    txtQuantity->setText(numberText(fillUp.quantity));
    txtCost->setText(fillUp.totalCost ? numberText(*fillUp.totalCost) : QString());
    chkPartial->setChecked(!fillUp.full);
    chkMissed->setChecked(fillUp.missed);
    txtStation->setText(toQ(fillUp.station));
    // The box shows line feeds; the file keeps CR LF.
    txtNotes->setPlainText(toQ(fillUp.notes).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    showUnitsInBoxes(fillUp.distanceUnit, fillUp.volumeUnit);
}

std::optional<FillUp> frmFuelLog::fillUpFromBoxes()
{
    auto refuse = [this](QLineEdit *box, const QString &text) -> std::optional<FillUp> {
        platform().message(text);
        box->setFocus();
        box->selectAll();
        return std::nullopt;
    };
    FillUp fillUp;
    const auto date = readServiceDate(toStd(txtDate->text()));
    if (!date)
        return refuse(txtDate, QStringLiteral("The date \"%1\" cannot be read. Type it as %2.")
                                   .arg(txtDate->text(), toQ(isoDate(toCalendarDay(platform().today())))));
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
    if (!txtCost->text().trimmed().isEmpty()) {
        fillUp.totalCost = typedNumber(txtCost->text());
        if (!fillUp.totalCost)
            return refuse(txtCost, QStringLiteral("The cost \"%1\" is not a number; leave it empty when it is not "
                                                  "known.")
                                       .arg(txtCost->text()));
    }
    // A fill-up being changed keeps the units it was entered in; a new one takes the bike's.
    const FuelUnits units = currentUnits();
    const BikeFuelLog *bikeLog = currentLog();
    const FillUp *old = editing && bikeLog ? &bikeLog->fillUps[*editing] : nullptr;
    fillUp.distanceUnit = old ? old->distanceUnit : units.distance;
    fillUp.volumeUnit = old ? old->volumeUnit : units.volume;
    fillUp.full = !chkPartial->isChecked();
    fillUp.missed = chkMissed->isChecked();
    fillUp.station = toStd(txtStation->text());
    fillUp.notes = toStd(txtNotes->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    return fillUp;
}

bool frmFuelLog::rereadChangedLog()
{
    const std::filesystem::path file = moltraxFolder() / fuelLogFileName;
    if (fileStamp(file) == logStamp)
        return false;
    logStamp = fileStamp(file);
    // The fill-up being changed is found again by its day and reading: the other change may have moved it.
    std::optional<FillUp> edited;
    if (const BikeFuelLog *bikeLog = currentLog(); bikeLog && editing)
        edited = bikeLog->fillUps[*editing];
    if (auto read = readFuelLog(file)) {
        log = std::move(*read);
    } else {
        logReadable = false;
        platform().message(fileErrorText(QStringLiteral("read"), read.error()));
        showBike();
        return true;
    }
    // What was typed stays in the boxes.
    showFillUps();
    std::optional<std::size_t> again;
    if (const BikeFuelLog *bikeLog = currentLog(); bikeLog && edited)
        for (std::size_t i = 0; i < bikeLog->fillUps.size(); ++i)
            if (bikeLog->fillUps[i].date == edited->date && bikeLog->fillUps[i].odometer == edited->odometer)
                again = i;
    setEditing(again);
    return true;
}

bool frmFuelLog::writeFillUps(std::vector<FillUp> changed)
{
    // From the check for a change made elsewhere to the rename, so that no other writer comes in between.
    const auto lock = FileLock::acquire(moltraxFolder() / fuelLogFileName);
    if (!lock) {
        platform().message(fileErrorText(QStringLiteral("saved"), lock.error()));
        return false;
    }
    if (rereadChangedLog()) {
        platform().message(QStringLiteral("The fuel log was changed outside this window. It is shown again as it is "
                                          "now, and nothing was saved: make the change once more."),
                           MessageStyle::Ok, QStringLiteral("Fuel Log"));
        return false;
    }
    FuelLog next = log;
    next.logOf(*currentBike()).fillUps = std::move(changed);
    if (const auto written = writeFuelLog(moltraxFolder() / fuelLogFileName, next); !written) {
        platform().message(fileErrorText(QStringLiteral("saved"), written.error()));
        return false;
    }
    log = std::move(next);
    logStamp = fileStamp(moltraxFolder() / fuelLogFileName);
    return true;
}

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

void frmFuelLog::cboUnits_Click()
{
    const FuelBike *bike = currentBike();
    if (!bike || !unitsReadable)
        return;
    const FuelUnits chosen{unitOf<DistanceUnit>(cboDistance), unitOf<VolumeUnit>(cboQuantity),
                           unitOf<EconomyUnit>(cboEconomy)};
    // Set on the file as it is now: another bike's units chosen elsewhere meanwhile stay.
    auto written =
        changeFuelUnits(moltraxFolder() / fuelUnitsFileName, [&](FuelUnitsTable &table) { table.set(*bike, chosen); });
    if (!written) {
        platform().message(fileErrorText(QStringLiteral("saved"), written.error()));
        const FuelUnits units = currentUnits();
        showUnit(cboDistance, units.distance);
        showUnit(cboQuantity, units.volume);
        showUnit(cboEconomy, units.economy);
        return;
    }
    unitsTable = std::move(*written);
    showFillUps();
    if (!editing)
        showUnitsInBoxes(chosen.distance, chosen.volume);
}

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

void frmFuelLog::cmdSave_Click()
{
    if (!logReadable || !currentBike())
        return;
    const auto fillUp = fillUpFromBoxes();
    if (!fillUp)
        return;
    const BikeFuelLog *bikeLog = currentLog();
    std::vector<FillUp> changed = bikeLog ? bikeLog->fillUps : std::vector<FillUp>();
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
    if (wasEditing) {
        for (int row = 0; row < lstFillUps->topLevelItemCount(); ++row)
            if (lstFillUps->topLevelItem(row)->data(0, Qt::UserRole).toULongLong() == *placed)
                lstFillUps->setCurrentItem(lstFillUps->topLevelItem(row));
        return;
    }
    setEditing(std::nullopt);
    emptyBoxes();
    txtOdometer->setFocus();
}

void frmFuelLog::cmdNew_Click()
{
    {
        const QSignalBlocker quiet(lstFillUps);
        lstFillUps->clearSelection();
        lstFillUps->setCurrentItem(nullptr);
    }
    setEditing(std::nullopt);
    emptyBoxes();
    txtDate->setFocus();
}

void frmFuelLog::cmdDelete_Click()
{
    const BikeFuelLog *bikeLog = currentLog();
    if (!editing || !bikeLog || !logReadable)
        return;
    const FillUp &fillUp = bikeLog->fillUps[*editing];
    if (platform().message(QStringLiteral("Delete the fill-up of %1 at %2?")
                               .arg(toQ(isoDate(fillUp.date)), toQ(readingText(fillUp.odometer, fillUp.distanceUnit))),
                           MessageStyle::YesNoQuestion, QStringLiteral("Fuel Log")) != Answer::Yes)
        return;
    std::vector<FillUp> changed = bikeLog->fillUps;
    changed.erase(changed.begin() + std::ptrdiff_t(*editing));
    if (!writeFillUps(std::move(changed)))
        return;
    showFillUps();
    setEditing(std::nullopt);
    emptyBoxes();
    lstFillUps->setFocus();
}

void frmFuelLog::mnuExit_Click()
{
    registry().unload(id());
}

void frmFuelLog::mnuImport_Click()
{
    const FuelBike *bike = currentBike();
    if (!bike || !logReadable)
        return;
    FileDialog &dialog = state.cdlImport;
    dialog.filter = QStringLiteral("Fuel tracker exports (*.csv)|*.csv|All files (*)|*|");
    dialog.title = QStringLiteral("Import Fill-Ups");
    if (!platform().showOpen(dialog, this))
        return;
    const auto text = readTextFile(toPath(dialog.fileName));
    if (!text) {
        platform().message(fileErrorText(QStringLiteral("read"), text.error()));
        return;
    }
    const BikeFuelLog *bikeLog = currentLog();
    const std::vector<FillUp> existing = bikeLog ? bikeLog->fillUps : std::vector<FillUp>();
    FuelImportOptions options = importOptionsFor(currentUnits());
    auto preview = importFuelCsv(*text, existing, options);
    if (!preview) {
        platform().message(QStringLiteral("%1 cannot be imported: %2").arg(dialog.fileTitle, toQ(preview.error())));
        return;
    }
    FuelImportDialog confirm(
        toQ(bike->name()), dialog.fileTitle, std::move(*preview),
        [&](DateOrder order) {
            options.dateOrder = order;
            return importFuelCsv(*text, existing, options);
        },
        this);
    if (confirm.exec() != QDialog::Accepted || confirm.preview().toAdd.empty())
        return;
    std::vector<FillUp> changed = existing;
    mergeFillUps(changed, confirm.preview().toAdd);
    if (!writeFillUps(std::move(changed)))
        return;
    showBike();
}

} // namespace moltrax
