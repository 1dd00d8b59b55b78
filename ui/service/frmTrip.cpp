/*
 * Works out average miles per gallon from two odometer readings and the gallons bought, and draws
 * the result as a report in picTable. Calculating puts the result into the shared GasToolState,
 * and saving writes that stored result with the texts of the boxes rather than working it out
 * again. Opening a report makes it the current one in the same state, which deleting goes by;
 * saving does not change it. Save and Open share one dialog object, so settings left by one are
 * still there for the other. The foot of the window shows the page that chatAddress gives.
 */
#include "ui/service/frmTrip.h"

#include "core/model/gas/GasCalculation.h"
#include "core/model/gas/GasReport.h"
#include "core/model/gas/GasToolState.h"
#include "core/records/FileOps.h"
#include "ui/forms/Artwork.h"
#include "ui/forms/Controls.h"
#include "ui/forms/FileErrorText.h"
#include "ui/forms/Fonts.h"
#include "ui/forms/LocaleText.h"
#include "ui/forms/Twips.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/platform/Text.h"
#include "ui/service/ReportArea.h"
#include "ui/state/ChatHelp.h"

#include <QGuiApplication>
#include <QLocale>
#include <QVBoxLayout>

namespace moltrax {

namespace {

// The area below the menu bar in twips, 571 by 582 pixels at 96 dots per inch. The menu bar's
// height comes on top of it at the end of buildUi.
constexpr int clientWidth = 8565;
constexpr int clientHeight = 8730;

const QColor darkGrey(64, 64, 64);

} // namespace

frmTrip::frmTrip(WindowRegistry &registry)
    : Form(registry, WindowId::frmTrip,
           Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      state(registry.state<GasToolState>())
{
    buildUi();
}

// Places are given in twips within client and not within the window, so the height of the menu bar
// shifts none of them.
void frmTrip::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    // Takes the member pointer by reference, so one call makes the action, stores it in its field
    // and connects it. The menu shows the actions in the order of the calls.
    auto add = [this](QAction *&action, const char *name, const char *caption, void (frmTrip::*handler)()) {
        action = menuBar->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
    };
    add(mnuOpenFile, "mnuOpenFile", "&Open File", &frmTrip::mnuOpenFile_Click);
    add(mnuSaveReport, "mnuSaveReport", "&Save Report", &frmTrip::mnuSaveReport_Click);
    add(mnuDeleteReport, "mnuDeleteReport", "&Delete Report", &frmTrip::mnuDeleteReport_Click);
    // A layout keeps its menu bar above its contents, so client begins below it.
    layout->setMenuBar(menuBar);

    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // The controls have fixed places and do not move with the window, so the area must not shrink
    // below the size they were laid out for.
    client->setMinimumSize(twips(clientWidth), twips(clientHeight));
    client->setAutoFillBackground(true);
    paint(client, QPalette::Window, darkGrey);
    layout->addWidget(client);

    Image1 = makeBox<QLabel>(client, QStringLiteral("Image1"), twipsRect(0, 0, 1860, 1965));
    Image1->setScaledContents(true);
    Image1->setAccessibleName(QStringLiteral("Gas pump"));
    // Comes after the label has its place, since the picture is asked for at the label's size.
    Image1->setPixmap(artwork(QStringLiteral("gaspump.svg"), Image1->size()));

    const QFont controlFont = designFont(QStringLiteral("MS Sans Serif"), 8.25);
    const QColor highlightText = QGuiApplication::palette().color(QPalette::HighlightedText);
    const auto topRight = Qt::AlignRight | Qt::AlignTop;
    auto box = [&](const char *name, const char *text, QRect place) {
        auto *line = makeBox<QLineEdit>(client, QString::fromLatin1(name), place);
        line->setFont(controlFont);
        line->setText(QString::fromLatin1(text));
        return line;
    };
    // The labels first, so the boxes and buttons lie above them; the controls that take the keyboard focus are
    // made in the order the Tab key visits them.
    Label2 = makeLabel(client, QStringLiteral("Label2"), QStringLiteral("First Odometer Reading:  "),
                       twipsRect(2160, 360, 2295, 375), controlFont, Qt::white, topRight);
    Label4 = makeLabel(client, QStringLiteral("Label4"), QStringLiteral("Second Odometer Reading:       "),
                       twipsRect(2400, 840, 2175, 255), controlFont, highlightText, topRight);
    Label3 = makeLabel(client, QStringLiteral("Label3"), QStringLiteral("Second Fillup Total Gas/gallons:  "),
                       twipsRect(480, 1440, 3975, 375), controlFont, highlightText, topRight);
    // Our face for "MS Sans Serif" is a little wider than the one these captions were set in: a caption that would
    // be cut grows to the left, its right edge kept where it leads into its box.
    for (QLabel *label : {Label2, Label4, Label3})
        if (const int missing = label->sizeHint().width() - label->width(); missing > 0)
            label->setGeometry(label->geometry().adjusted(-missing, 0, 0, 0));
    Label1 = makeLabel(client, QStringLiteral("Label1"), QStringLiteral("Motorcycle Maintenance Talk"),
                       twipsRect(120, 4680, 6255, 375), designFont(QStringLiteral("Nina"), 9.75, true), highlightText,
                       Qt::AlignLeft | Qt::AlignTop);

    picTable = new ReportArea(client);
    picTable->setObjectName(QStringLiteral("picTable"));
    picTable->setAccessibleName(QStringLiteral("Average miles per gallon report"));
    // The top at 1920 lies 45 twips above the foot of the picture at 1965; being made later, the
    // report area lies over that strip.
    picTable->setGeometry(twipsRect(0, 1920, 8415, 2415));
    picTable->setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    // Background and text colour are taken from the system palette as a pair, which keeps the
    // report readable under a dark theme too.
    const QPalette system = QGuiApplication::palette();
    paint(picTable, QPalette::Window, system.color(QPalette::Base));
    paint(picTable, QPalette::WindowText, system.color(QPalette::Text));
    // The starting values make a worked example: 65100 - 65000 is 100 miles, and 100 / 10.38
    // gallons is about 9.6 miles per gallon. In the order made here, Tab goes from the second
    // reading to the gallons and then to the first reading.
    txtSecondOdometerReading = box("txtSecondOdometerReading", "65100", twipsRect(4440, 720, 3975, 375));
    txtGasgallons = box("txtGasgallons", "10.38", twipsRect(4440, 1200, 3975, 495));
    txtFirstOdometerReading = box("txtFirstOdometerReading", "65000", twipsRect(4440, 240, 3975, 375));
    Command1 = makeButton(client, QStringLiteral("Command1"), QStringLiteral("&Calculate"),
                          twipsRect(6720, 4440, 1575, 375), controlFont);
    // The browser covers the foot of the heading, as a window of its own would.
    WebBrowser1 = platform().createWebView(client);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // The heading Label1 reaches down to 4680 + 375 = 5055, so a top of 4920 covers its last 135
    // twips. Making the browser before the label would turn that round.
    WebBrowser1->setGeometry(twipsRect(120, 4920, 8295, 3615));
    Command2 = makeButton(client, QStringLiteral("Command2"), QStringLiteral("C&lear Fields"),
                          twipsRect(4080, 4440, 1575, 375), controlFont);

    // The menu bar is no part of client, so its height is added; without it the window would be
    // too short by that much.
    resize(client->minimumSize().width(), client->minimumSize().height() + menuBar->sizeHint().height());
    connect(Command1, &QPushButton::clicked, this, &frmTrip::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmTrip::Command2_Click);
}

void frmTrip::formLoad()
{
    setWindowTitle(QStringLiteral("Today's Date Is: ") + dayText(platform().today()));
    // The address is looked up anew at each load, so a changed setting shows the next time the
    // window is loaded.
    WebBrowser1->navigate(chatAddress());
    // Asks for the focus on the report, so that none of the text boxes starts with it.
    picTable->setFocus();
}

void frmTrip::Command1_Click()
{
    // The boxes are handed over as typed, with the decimal point of the user's locale (a comma in
    // German, for instance), because no text is turned into a number here.
    const GasCalculation calculation =
        calculateGasMileage(toStd(txtFirstOdometerReading->text()), toStd(txtSecondOdometerReading->text()),
                            toStd(txtGasgallons->text()), toStd(QLocale().decimalPoint()));
    // Kept for mnuSaveReport_Click, which writes this calculation and not the lines drawn below.
    state.lastCalculation = calculation;
    // Each drawLine adds to what is already there, so the previous report has to go first.
    picTable->clear();
    picTable->drawLine({{QStringLiteral(" ")}, {QStringLiteral("        Average Miles Per Gallon Report"), true}});
    picTable->drawLine({});
    picTable->drawLine({});
    picTable->drawLine({{toQ(std::string(gasReportLead)) + toQ(calculation.distanceText) +
                         QStringLiteral(" miles is: ") + toQ(calculation.mileageText) + QStringLiteral("mpg")}});
}

// Leaves the state alone: the last calculation and the current report outlast the cleared fields.
void frmTrip::Command2_Click()
{
    emptyBoxes();
    picTable->clear();
}

void frmTrip::mnuSaveReport_Click()
{
    // Drops the start folder that an earlier use of the dialog may have left in cdlCommon.
    cdlCommon.initDir.clear();
    // Two spaces before "Files", as the dialog has always shown it.
    cdlCommon.filter = QStringLiteral("Moltrax Motorcycle  Files (*.gas)|*.gas|");
    cdlCommon.title = QStringLiteral("Save Motorcycle Project As");
    platform().showSave(cdlCommon, this);
    const QString name = cdlCommon.fileName;
    // A cancel gives no name and is refused like a name in use: nothing is written either way.
    if (name.isEmpty() || fileExists(toPath(name))) {
        platform().message(QStringLiteral("Sorry that file name is currently in use so try a different name instead."));
        return;
    }
    // The date is the day of saving. The results come from the last calculation, the three
    // readings from the boxes as they now stand.
    const GasReport report{toStd(dayText(platform().today())), state.lastCalculation,
                           toStd(txtFirstOdometerReading->text()), toStd(txtSecondOdometerReading->text()),
                           toStd(txtGasgallons->text())};
    if (const auto written = writeGasReport(toPath(name), report); !written) {
        platform().message(fileErrorText(QStringLiteral("saved"), written.error()));
        return;
    }
    platform().message(QStringLiteral("Your file was saved"));
}

void frmTrip::mnuOpenFile_Click()
{
    // The start folder and the title stay as this window's dialog last had them.
    cdlCommon.filter = QStringLiteral("Gas Report Files (*.gas)|*.gas|");
    platform().showOpen(cdlCommon, this);
    // A cancel ends here, before the title, the drawn report or the current report is changed.
    if (cdlCommon.fileName.isEmpty())
        return;
    const std::filesystem::path path = toPath(cdlCommon.fileName);
    // Set before the file is looked at, so it becomes the current report even when it turns out to
    // be missing or unreadable.
    state.currentReport = path;
    setWindowTitle(QString(7, QLatin1Char(' ')) + cdlCommon.fileTitle);
    // Clearing before the checks means a missing file leaves an empty area, not an older report
    // under the new title.
    picTable->clear();
    if (!fileExists(path)) {
        platform().message(QStringLiteral("No No"));
        return;
    }
    // A file that cannot be read shows the report's fixed texts with empty values.
    GasReportFields fields;
    if (auto read = readGasReport(path))
        fields = std::move(*read);
    else
        platform().message(fileErrorText(QStringLiteral("read"), read.error()));
    drawReport(fields);
}

// Draws the values as the file gives them, without calculating again; even the lead text comes
// from the file, where Command1_Click uses gasReportLead. It does not clear the area, so the
// caller has to do that first.
void frmTrip::drawReport(const GasReportFields &fields)
{
    picTable->drawLine({{QStringLiteral("              Average Miles Per Gallon of Gas Report")}});
    picTable->drawLine({{QStringLiteral("              Report Date:")}, {toQ(fields.date)}});
    picTable->drawLine({});
    picTable->drawLine({});
    picTable->drawLine({{toQ(fields.lead)}});
    // One line made of three pieces: a distance of 100 and a mileage of 9.63 give "100", "miles is
    // 9.63" and "mpg".
    picTable->drawLine({{toQ(fields.distance)},
                        {QStringLiteral("miles is      ") + toQ(fields.mileage), true},
                        {QStringLiteral("mpg"), true}});
    picTable->drawLine({});
    picTable->drawLine(
        {{QStringLiteral("The calculation based on first odometer reading: ") + toQ(fields.firstOdometer)}});
    picTable->drawLine({{QStringLiteral("And the second odometer reading: ") + toQ(fields.secondOdometer)}});
    picTable->drawLine({{QStringLiteral("And your total gallons of gas purchased:") + toQ(fields.gallons)}});
}

void frmTrip::mnuDeleteReport_Click()
{
    // Asked before anything is touched, and No leaves both file and window as they are. Otherwise
    // the report to delete is taken from the state, not from the dialog or the title.
    if (platform().message(QStringLiteral("Do you want to permaintly delete the current record?"),
                           MessageStyle::YesNoWarning, QStringLiteral("Please Reply")) == Answer::No)
        return;
    // The file is the only thing that cannot be had back: say so when it stays, and clear the window all the same.
    if (const auto deleted = deleteCurrentReport(state); !deleted)
        platform().message(fileErrorText(QStringLiteral("deleted"), deleted.error()));
    emptyBoxes();
    picTable->clear();
}

// Shared by Clear Fields and Delete Report. The boxes end up empty and do not go back to the
// starting values of buildUi.
void frmTrip::emptyBoxes()
{
    for (QLineEdit *box : {txtFirstOdometerReading, txtSecondOdometerReading, txtGasgallons})
        box->clear();
}

} // namespace moltrax
