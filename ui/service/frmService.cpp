/*
 * Runs the service manager window, which edits one service record at a time and moves it between
 * the boxes and a file in the service folder through the serviceBindings table. Creating or
 * opening a file makes its name current in the state kept by the registry, and saving, deleting
 * and the costs work on that name. After such a change tellOpenServiceFile publishes the file and
 * its motorcycle for other windows. A record filled from an invoice carries its cost lines and
 * receipt along as a waiting invoice; saving writes the record first, then the lines, then
 * attaches the receipt. formLoad has to set the service folder before a file command runs.
 */
#include "ui/service/frmService.h"

#include "core/model/costs/Receipts.h"
#include "core/model/costs/ServiceCosts.h"
#include "core/model/service/ServiceDate.h"
#include "core/model/service/ServiceFile.h"
#include "core/model/service/TypedFileName.h"
#include "core/records/FileOps.h"
#include "ui/forms/Artwork.h"
#include "ui/forms/FileErrorText.h"
#include "ui/forms/Fonts.h"
#include "ui/forms/StoredText.h"
#include "ui/forms/Twips.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/platform/MoltraxFolder.h"
#include "ui/platform/Platform.h"
#include "ui/platform/ReceiptTrash.h"
#include "ui/platform/Text.h"
#include "ui/report/HandoverCommand.h"
#include "ui/report/HistoryReportCommand.h"
#include "ui/service/ServiceBindings.h"
#include "ui/service/ServiceManagerState.h"
#include "ui/state/InvoiceReview.h"
#include "ui/state/OpenProject.h"
#include "ui/state/OpenServiceFile.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <utility>

namespace moltrax {

namespace {

const QString windowCaption = QString(56, QLatin1Char(' ')) + QStringLiteral("MAINTENANCE AND SERVICE MANAGER");

// The controls sit on an area a little narrower than the window's outer width, so that Picture4 lies just beyond
// its right edge until the user widens the window; it is tall enough to show the whole notes box.
constexpr int clientWidth = 10845;
// The notes box ends at 4440 + 3015 = 7455, which leaves 225 twips free below it. A control placed
// lower needs a larger height here.
constexpr int clientHeight = 7680;

const QColor black(0, 0, 0);
// Takes the place of the black background while the record is printed. The section lines are black
// too, so they blend in on screen and stand out against the grey.
const QColor printGrey(128, 128, 128);
const QColor orange(255, 128, 0);

// The reverse of giveTick: a greyed box becomes 2 and is greyed again when 2 is read back, so all
// three states survive a save and a load.
int tickOf(const QCheckBox *box)
{
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

// 0 unticks, 1 ticks, 2 greys the box; any other number does not fit a check box and leaves it as it was.
void giveTick(QCheckBox *box, const std::optional<std::int16_t> &tick)
{
    // A tick without a value changes nothing, so the box keeps the state it had before the record
    // was shown.
    if (!tick)
        return;
    if (*tick == 0)
        box->setCheckState(Qt::Unchecked);
    else if (*tick == 1)
        box->setCheckState(Qt::Checked);
    else if (*tick == 2)
        box->setCheckState(Qt::PartiallyChecked);
}

} // namespace

// CustomizeWindowHint switches off the default title bar, so the window gets just the hints listed
// here: a title, a system menu, a minimize and a close button, but no maximize button. It can
// still be widened by its edge.
frmService::frmService(WindowRegistry &registry)
    : Form(registry, WindowId::frmService,
           Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      state(registry.state<ServiceManagerState>())
{
    buildUi();
}

// The order matters in three places: the menu bar must exist before the layout takes it, the
// client before its controls, and each bound box before textBoxes() looks it up by name near the
// end.
void frmService::buildUi()
{
    setWindowTitle(windowCaption);
    setWindowIcon(QIcon(artwork(QStringLiteral("wrench.svg"), QSize(64, 64))));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildMenus();
    // The layout keeps the bar above its content and outside the client, so printing the client
    // leaves the menus out.
    layout->setMenuBar(menuBar);

    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // The window cannot shrink below the drawn form, and the final resize reads its starting size
    // back from this minimum.
    client->setMinimumSize(twips(clientWidth), twips(clientHeight));
    // A plain child widget does not paint its palette's window colour by itself. Without this, the
    // colours given to setBackground would not show.
    client->setAutoFillBackground(true);
    layout->addWidget(client);
    setBackground(black);

    const QColor labelColour = QGuiApplication::palette().color(QPalette::HighlightedText);
    const QFont labelFont = designFont(QStringLiteral("Times New Roman"), 8.25, true);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    auto label = [&](const char *name, const char *caption, QRect place, Qt::Alignment align) {
        return makeLabel(client, QString::fromLatin1(name), QString::fromLatin1(caption), place, labelFont, labelColour,
                         align);
    };

    // Black lines part the shop section, the motorcycle section and the job section; they show in print.
    makeLine(client, QStringLiteral("lineShop"), twipsRect(0, 1290, clientWidth, 15), black);
    // Runs from 1290 down to 1290 + 2790 = 4080, so it joins lineShop above to lineNotes below.
    // Moving one of those lines means changing this one too.
    makeLine(client, QStringLiteral("lineSections"), twipsRect(6960, 1290, 15, 2790), black);
    makeLine(client, QStringLiteral("lineNotes"), twipsRect(0, 4080, clientWidth, 15), black);

    makeLabel(client, QStringLiteral("Label13"), QStringLiteral("Shop/Dealership Section"),
              twipsRect(4200, 0, 4095, 255), designFont(QStringLiteral("Times New Roman"), 11.25, true, true),
              Qt::white);
    txtDealership = makeBox<QLineEdit>(client, QStringLiteral("txtDealership"), twipsRect(2280, 360, 2895, 285));
    label("Label19", "SHOP/DEALERSHIP", twipsRect(240, 360, 1935, 285), right);
    txtDealerAddress =
        makeBox<QPlainTextEdit>(client, QStringLiteral("txtDealerAddress"), twipsRect(2280, 720, 2895, 525));
    label("Label1", "LOCATION/ADDRESS", twipsRect(240, 720, 1935, 285), right);
    txtDate = makeBox<QLineEdit>(client, QStringLiteral("txtDate"), twipsRect(7080, 240, 1455, 285));
    label("Label18", "DATE", twipsRect(5400, 240, 1575, 285), right);
    txtFax = makeBox<QLineEdit>(client, QStringLiteral("txtFax"), twipsRect(7080, 600, 2895, 285));
    label("Label9", "FAX NUMBER", twipsRect(5400, 600, 1575, 285), right);
    txtDealerPhone = makeBox<QLineEdit>(client, QStringLiteral("txtDealerPhone"), twipsRect(7080, 960, 2895, 285));
    label("Label2", "PHONE NUMBER", twipsRect(5400, 960, 1575, 285), right);

    makeLabel(client, QStringLiteral("Label3"), QStringLiteral("Motorcycle Information"),
              twipsRect(1560, 1320, 3495, 255), designFont(QStringLiteral("MS Sans Serif"), 9.75, true), Qt::white);
    txtYear = makeBox<QLineEdit>(client, QStringLiteral("txtYear"), twipsRect(1560, 1680, 1335, 285));
    label("Label6", "YEAR", twipsRect(120, 1680, 1335, 285), right);
    txtMake = makeBox<QLineEdit>(client, QStringLiteral("txtMake"), twipsRect(1560, 2160, 2415, 285));
    label("Label7", "MAKE", twipsRect(120, 2160, 1335, 285), right);
    txtModel = makeBox<QLineEdit>(client, QStringLiteral("txtModel"), twipsRect(1560, 2640, 2415, 285));
    label("Label8", "MODEL", twipsRect(120, 2640, 1335, 285), right);
    txtVin = makeBox<QLineEdit>(client, QStringLiteral("txtVin"), twipsRect(1560, 3120, 2775, 285));
    label("Label4", "VIN", twipsRect(120, 3120, 1335, 285), right);
    txtLicence = makeBox<QLineEdit>(client, QStringLiteral("txtLicence"), twipsRect(1560, 3600, 2775, 285));
    label("Label5", "LICENCE PLATE", twipsRect(120, 3600, 1335, 285), right);

    const QFont headFont = designFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    makeLabel(client, QStringLiteral("Label10"), QStringLiteral("JOB"), twipsRect(7200, 1560, 1215, 255), headFont,
              labelColour);
    makeLabel(client, QStringLiteral("Label11"), QStringLiteral("SERVICE"), twipsRect(9720, 1560, 1095, 255), headFont,
              labelColour);
    // `box` points to the member that will hold the check box, so the loop can fill chkOil and the
    // others from the table. `top` is the upper edge of the box in twips, and the label and line
    // are placed from it.
    struct Job {
        QCheckBox **box;
        const char *name, *label, *caption;
        int top;
    };
    // The rows are 360 twips apart, from 1920 to 3360, and the odometer row at 3720 continues the
    // same step.
    const Job jobs[] = {
        {&chkOil, "chkOil", "Label21", "OIL CHANGE", 1920},
        {&chkFilter, "chkFilter", "Label22", "AIR FILTER", 2280},
        {&chkPlugs, "chkPlugs", "Label23", "SPARK PLUGS", 2640},
        {&chkTransmission, "chkTransmission", "Label24", "TRANSMISSION", 3000},
        {&chkService, "chkService", "Label25", "REGULAR SERVICE", 3360},
    };
    for (const Job &job : jobs) {
        // For the oil change at 1920 the label starts at 1875 and the line lies at 2010, near the
        // middle of the 195 twips high box. The line starts at 9000 and is 1080 long, so it ends
        // at 10080, where the box begins.
        label(job.label, job.caption, twipsRect(7200, job.top - 45, 1815, 285), Qt::AlignLeft | Qt::AlignVCenter);
        // An orange line leads from each job to its box.
        makeLine(client, QString::fromLatin1(job.label) + QStringLiteral("Line"),
                 twipsRect(9000, job.top + 90, 1080, 15), orange);
        auto *box = makeBox<QCheckBox>(client, QString::fromLatin1(job.name), twipsRect(10080, job.top, 255, 195));
        // Makes the orange window colour set below appear behind the box.
        box->setAutoFillBackground(true);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Window, orange);
        box->setPalette(palette);
        *job.box = box;
    }
    txtOdometer = makeBox<QLineEdit>(client, QStringLiteral("txtOdometer"), twipsRect(10080, 3720, 735, 285));
    label("Label12", "ODOMETER", twipsRect(7200, 3720, 1815, 285), Qt::AlignLeft | Qt::AlignVCenter);

    txtNotes = makeBox<QPlainTextEdit>(client, QStringLiteral("txtNotes"), twipsRect(120, 4440, 10695, 3015));
    txtNotes->setFont(designFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    label("Label20", "SERVICE NOTES", twipsRect(120, 4140, 2415, 285), Qt::AlignLeft | Qt::AlignVCenter);
    // With the bar shown from the start, the text does not wrap anew when it grows past the
    // visible height.
    for (QPlainTextEdit *box : {txtDealerAddress, txtNotes})
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const QFont boxFont = designFont(QStringLiteral("MS Sans Serif"), 8.25);
    for (QLineEdit *box :
         {txtDealership, txtDate, txtFax, txtDealerPhone, txtYear, txtMake, txtModel, txtVin, txtLicence, txtOdometer})
        box->setFont(boxFont);
    txtDealerAddress->setFont(boxFont);

    Picture4 = new ClickLabel(client);
    Picture4->setObjectName(QStringLiteral("Picture4"));
    Picture4->setAccessibleName(QStringLiteral("About the service manager"));
    Picture4->setGeometry(twipsRect(10920, 120, 495, 495));
    Picture4->setScaledContents(true);
    Picture4->setPixmap(artwork(QStringLiteral("wrench.svg"), Picture4->size()));

    // Until a file is current, the odometer is the one text box that takes input; enableTextBoxes
    // opens the rest once a file is created or opened. The boxes are found by object name, so this
    // has to come after the last of them is made. Check boxes are not in textBoxes() and are not
    // touched.
    for (QWidget *box : textBoxes())
        box->setEnabled(box == txtOdometer);

    // The menu bar takes its height from the window, not from the client, so it is added here. The
    // width is exactly the client's minimum, which keeps Picture4 out of sight at first.
    resize(client->minimumSize().width(), client->minimumSize().height() + menuBar->sizeHint().height());
    connect(Picture4, &ClickLabel::clicked, this, &frmService::Picture4_Click);
}

void frmService::buildMenus()
{
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    // Eleven menus share one row, as narrow as the window was drawn for.
    menuBar->setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25));
    menuBar->setStyleSheet(QStringLiteral("QMenuBar { spacing: 0px; } QMenuBar::item { padding: 2px 2px; }"));
    // `on` is the bar or a menu, so both kinds of entry are made the same way. `action` refers to
    // the member that later enables or disables the entry. The checked flag that triggered sends
    // is dropped, because the handlers take no argument.
    auto addTo = [this](QWidget *on, QAction *&action, const char *name, const char *caption,
                        void (frmService::*handler)()) {
        action = on->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
    };
    auto add = [&](QAction *&action, const char *name, const char *caption, void (frmService::*handler)()) {
        addTo(menuBar, action, name, caption, handler);
    };
    // Entries stand on the bar in the order of these calls, with the Records menu between Print
    // File and Next Service Reminder.
    add(mnuOpenFile, "mnuOpenFile", "&Open Service File", &frmService::mnuOpenFile_Click);
    add(mnuCreateServiceFileFirst, "mnuCreateServiceFileFirst", "&New Service File",
        &frmService::mnuCreateServiceFileFirst_Click);
    add(mnuSaveRecord, "mnuSaveRecord", "&Save File", &frmService::mnuSaveRecord_Click);
    add(mnuDeleteRecord, "mnuDeleteRecord", "&Delete File", &frmService::mnuDeleteRecord_Click);
    add(mnuExit, "mnuExit", "E&xit", &frmService::mnuExit_Click);
    add(mnuPrintRecord, "mnuPrintRecord", "&Print File", &frmService::mnuPrintRecord_Click);
    // What is worked out from all the records shares one menu: the bar has no room for another command.
    mnuRecords = menuBar->addMenu(QStringLiteral("&Records"));
    mnuRecords->setObjectName(QStringLiteral("mnuRecords"));
    // The menu and the action that stands for it on the bar are two objects. Both get the name, so
    // a search by name finds either type.
    mnuRecords->menuAction()->setObjectName(QStringLiteral("mnuRecords"));
    mnuRecords->setFont(menuBar->font());
    addTo(mnuRecords, mnuHistoryReport, "mnuHistoryReport", "History &Report", &frmService::mnuHistoryReport_Click);
    addTo(mnuRecords, mnuMaintenancePlan, "mnuMaintenancePlan", "Maintenance &Plan",
          &frmService::mnuMaintenancePlan_Click);
    addTo(mnuRecords, mnuFuelLog, "mnuFuelLog", "&Fuel Log", &frmService::mnuFuelLog_Click);
    addTo(mnuRecords, mnuParts, "mnuParts", "&Tyres and Parts", &frmService::mnuParts_Click);
    mnuRecords->addSeparator();
    addTo(mnuRecords, mnuReadInvoice, "mnuReadInvoice", "Read &Invoice...", &frmService::mnuReadInvoice_Click);
    addTo(mnuRecords, mnuServiceCosts, "mnuServiceCosts", "&Costs and Receipts...", &frmService::mnuServiceCosts_Click);
    addTo(mnuRecords, mnuCosts, "mnuCosts", "&Costs", &frmService::mnuCosts_Click);
    addTo(mnuRecords, mnuHandover, "mnuHandover", "&Handover Archive...", &frmService::mnuHandover_Click);
    add(mnuNextService, "mnuNextService", "&Next Service Reminder", &frmService::mnuNextService_Click);
    add(mnuServiceSchedule, "mnuServiceSchedule", "S&ervice Schedule", &frmService::mnuServiceSchedule_Click);
    add(mnuGasTool, "mnuGasTool", "&Gas Tool", &frmService::mnuGasTool_Click);
    add(mnuHelp, "mnuHelp", "&Help", &frmService::mnuHelp_Click);
    // No file is current yet, so these four start disabled. startServiceFile enables them through
    // setFileMenus(true).
    mnuSaveRecord->setEnabled(false);
    mnuDeleteRecord->setEnabled(false);
    mnuServiceCosts->setEnabled(false);
    mnuExit->setEnabled(false);
}

// Picks the text boxes out of serviceBindings, in table order, by the kind of field each entry
// holds. The list is of plain widgets because it mixes one-line and multi-line boxes.
QList<QWidget *> frmService::textBoxes() const
{
    QList<QWidget *> boxes;
    for (const ServiceBinding &binding : serviceBindings)
        if (std::holds_alternative<ServiceText>(binding.field))
            boxes << boundControl(binding);
    return boxes;
}

// The link between table and window is the object name alone: a name given in buildUi must equal
// the table's control name exactly. The callers use the result without testing it, so renaming a
// box on one side breaks loading and saving.
QWidget *frmService::boundControl(const ServiceBinding &binding) const
{
    return client->findChild<QWidget *>(QString::fromLatin1(binding.control));
}

// Changes the window colour in a copy of the client's palette, so its other colours stay as they
// are.
void frmService::setBackground(const QColor &colour)
{
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, colour);
    client->setPalette(palette);
}

// Expects a bare file name. Joining an absolute path would replace the service folder instead of
// extending it, which is why typed names are checked first and the open dialog contributes only
// its file title.
std::filesystem::path frmService::servicePath(const QString &fileName) const
{
    return state.serviceFolder / toPath(fileName);
}

// Reads what the boxes hold at this moment, saved or not, into a fresh record by way of the member
// pointers in the table. tickOf gives 0, 1 or 2, so each tick in the result has a value, even
// where the file that was read had none.
ServiceRecord frmService::recordFromControls() const
{
    ServiceRecord record;
    for (const ServiceBinding &binding : serviceBindings) {
        QWidget *box = boundControl(binding);
        if (const auto *text = std::get_if<ServiceText>(&binding.field))
            record.*(*text) = toStored(boxText(box));
        else
            record.*std::get<ServiceTick>(binding.field) = tickOf(qobject_cast<QCheckBox *>(box));
    }
    return record;
}

// The counterpart of recordFromControls over the same table. A text box is overwritten even by an
// empty field, while a check box follows the rules of giveTick.
void frmService::showRecord(const ServiceRecord &record)
{
    for (const ServiceBinding &binding : serviceBindings) {
        QWidget *box = boundControl(binding);
        if (const auto *text = std::get_if<ServiceText>(&binding.field))
            setBoxText(box, fromStored(record.*(*text)));
        else
            giveTick(qobject_cast<QCheckBox *>(box), record.*std::get<ServiceTick>(binding.field));
    }
}

// Enables or disables together the commands that need a current file. New, Open and the Records
// entries that work on the whole folder stay out of it.
void frmService::setFileMenus(bool enabled)
{
    for (QAction *menu : {mnuSaveRecord, mnuDeleteRecord, mnuPrintRecord, mnuExit})
        menu->setEnabled(enabled);
    // A service's costs are those of the file that is open.
    mnuServiceCosts->setEnabled(enabled);
}

void frmService::emptyTextBoxes()
{
    for (QWidget *box : textBoxes())
        setBoxText(box, QString());
}

void frmService::enableTextBoxes()
{
    for (QWidget *box : textBoxes())
        box->setEnabled(true);
}

// The dialog's settings outlive the window, so its folder is set afresh here. The window is
// centred on the part of the screen left free by panels: on a free area of 1920 by 1080, a window
// of 800 by 600 moves to 959 - 399 = 560 across and 539 - 299 = 240 down. Without a primary screen
// it stays where it is.
void frmService::formLoad()
{
    state.cdlCommon2.initDir = toQ(moltraxFolder());
    state.serviceFolder = moltraxFolder();
    state.currentFile.clear();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The name is emptied before it is published, so the shared state no longer names a current file
// once the window is gone. An invoice still waiting for a save is dropped.
void frmService::formUnload()
{
    state.currentFile.clear();
    state.readInvoice.reset();
    tellOpenServiceFile();
}

// Publishes the motorcycle and date from the boxes as they stand, including edits not yet saved.
// The values fill OpenServiceFile by position, so their order must follow that struct's fields.
// Call it after currentFile has its new value, or other windows keep the old one.
void frmService::tellOpenServiceFile()
{
    const ServiceRecord record = recordFromControls();
    registry().state<OpenServiceFile>() = {toQ(state.serviceFolder), state.currentFile,       fromStored(record.vin),
                                           fromStored(record.year),  fromStored(record.make), fromStored(record.model),
                                           fromStored(record.date)};
}

void frmService::mnuCreateServiceFileFirst_Click()
{
    startServiceFile(ServiceRecord{});
}

// Asks for a name, creates the file, makes it current and shows `record` in the boxes. False means
// that no file was made and that the current file, the boxes and a waiting invoice are as before.
// The contents of `record` are not written here; they reach the file with the next save.
bool frmService::startServiceFile(const ServiceRecord &record)
{
    const QString answer = platform().input(
        QStringLiteral("Great! Now give your new service file a name, I prefer to call my files by their model names "
                       "RoadKing,Shadow...but call it anything you want and click OK. Once you click ok you can start "
                       "inputing your service information immediately."),
        QStringLiteral("Moltrax Service File Name"));
    if (answer.isEmpty()) {
        platform().message(QStringLiteral("No file was created"));
        return false;
    }
    // The name is joined to the service folder, so it must not reach outside it.
    if (const auto problem = typedFileNameProblem(toStd(answer), serviceFileExtension)) {
        platform().message(QStringLiteral("The name \"%1\" cannot be used for a service file because %2. No file was "
                                          "created.")
                               .arg(answer, toQ(*problem)));
        return false;
    }
    const QString fileName = answer + toQ(std::string(serviceFileExtension));
    // Refuses a name already in use, so starting a new file does not empty an existing one.
    if (fileExists(servicePath(fileName))) {
        platform().message(QStringLiteral("That file name already exists. Please choose a different file name."));
        return false;
    }
    // The file is created before the window takes it as current, so a failed create leaves everything as it was.
    if (const auto created = createServiceFile(servicePath(fileName)); !created) {
        platform().message(fileErrorText(QStringLiteral("created"), created.error()));
        return false;
    }
    state.currentFile = fileName;
    // A waiting invoice belongs to the file that was current before. mnuReadInvoice_Click sets its
    // own after this function returns, so the reset does not lose it.
    state.readInvoice.reset();
    setWindowTitle(state.currentFile);
    setFileMenus(true);
    // Empty boxes and no ticks for a record typed from scratch, or what an invoice gave.
    showRecord(record);
    enableTextBoxes();
    tellOpenServiceFile();
    platform().message(QStringLiteral("Your new file ") + state.currentFile +
                       QStringLiteral(" was saved successfully and you can now start entering your information into "
                                      "the fields."));
    // The typing starts with the shop: a name with a space must not tick the first work done.
    txtDealership->setFocus();
    return true;
}

void frmService::mnuOpenFile_Click()
{
    FileDialog &dialog = state.cdlCommon2;
    // The dialog may have been left in another folder by an earlier use, so each opening starts
    // from the service folder again.
    dialog.initDir = toQ(state.serviceFolder);
    dialog.filter = QStringLiteral("Service  Files (*.mrs)|*.mrs|");
    if (!platform().showOpen(dialog, this))
        return;
    // Only the name is taken: the file is always read from the service folder.
    const QString fileName = dialog.fileTitle;
    const bool inServiceFolder = fileExists(servicePath(fileName));
    // The record is read into a local first, so a failed read returns with the current file, the
    // title and a waiting invoice unchanged. It stays empty when the service folder has no file of
    // that name.
    std::optional<ServiceRecord> record;
    if (inServiceFolder) {
        // A file that is there but cannot be read is not taken as current, so a later save cannot overwrite
        // what it holds with empty fields.
        auto read = readServiceFile(servicePath(fileName));
        if (!read) {
            platform().message(fileErrorText(QStringLiteral("read"), read.error()));
            return;
        }
        record = std::move(*read);
    }
    state.currentFile = fileName;
    // The invoice was meant for the file being left, so its lines and receipt must not be stored
    // with this one.
    state.readInvoice.reset();
    setWindowTitle(QString(7, QLatin1Char(' ')) + state.currentFile);
    for (QAction *menu : {mnuSaveRecord, mnuDeleteRecord, mnuPrintRecord})
        menu->setEnabled(true);
    if (record)
        showRecord(*record);
    else
        platform().message(QStringLiteral("No No"));
    enableTextBoxes();
    mnuExit->setEnabled(true);
    tellOpenServiceFile();
}

void frmService::mnuSaveRecord_Click()
{
    // With an empty name the path would be the service folder itself, not a file.
    if (state.currentFile.isEmpty())
        return;
    setWindowTitle(state.currentFile);
    // The record goes first. If it cannot be written, the waiting invoice is not touched and the
    // next save tries both again.
    if (const auto saved = writeServiceFile(servicePath(state.currentFile), recordFromControls()); !saved) {
        platform().message(fileErrorText(QStringLiteral("saved"), saved.error()));
        return;
    }
    tellOpenServiceFile();
    // False means the cost lines could not be stored and the rider has been told, so the success
    // message is held back. A receipt that could not be attached still gives true: the rider then
    // sees that error followed by the success message, since the record itself is saved.
    if (!storeReadInvoice())
        return;
    platform().message(QStringLiteral("Your file ") + state.currentFile + QStringLiteral(" was saved sucessfully."));
}

// Stores the cost lines and then the receipt of an invoice read into the current file. It returns
// true when nothing is waiting, or when what is waiting belongs to another file, and false only
// when the lines could not be saved.
bool frmService::storeReadInvoice()
{
    if (!state.readInvoice || state.readInvoice->serviceFile != state.currentFile)
        return true;
    // The lines are kept until they are stored, so that saving again after a failure stores them.
    std::vector<ServiceCostLine> lines = state.readInvoice->lines;
    // The lines came from the invoice before the service file had its name, so each is given the
    // name now. This is done on the copy, which leaves the waiting lines as they were if saving
    // fails.
    for (ServiceCostLine &line : lines)
        line.serviceFile = toStd(state.currentFile);
    // Saving an empty list would take away the costs already stored for this file, as
    // mnuDeleteRecord_Click does on purpose. The list is empty here when the invoice gave no lines
    // or when they were already saved in the costs window.
    if (!lines.empty()) {
        if (const auto saved =
                saveServiceCostLines(state.serviceFolder / serviceCostsFileName, toStd(state.currentFile), lines);
            !saved) {
            platform().message(fileErrorText(QStringLiteral("saved"), saved.error()));
            return false;
        }
        state.readInvoice->lines.clear();
    }
    // The receipt is filed under the date and motorcycle in the boxes, which may differ from what
    // the invoice gave if the rider corrected them before saving.
    const ServiceRecord record = recordFromControls();
    const ReceiptRecord receipt = ReceiptRecord::service(toStd(state.currentFile), readServiceDate(record.date),
                                                         {record.vin, record.year, record.make, record.model});
    // The record and its costs are saved; an invoice that cannot be attached (moved away meanwhile) is said and
    // let go, so that the rider can still save the file.
    if (const auto attached = attachReceipt(state.serviceFolder, toPath(state.readInvoice->invoice), receipt,
                                            toCalendarDay(platform().today()));
        !attached)
        platform().message(fileErrorText(QStringLiteral("attached"), attached.error()));
    state.readInvoice.reset();
    return true;
}

void frmService::mnuDeleteRecord_Click()
{
    // Any answer but Yes leaves the file, its costs and the window alone.
    if (platform().message(QStringLiteral("Do you want to permaintly delete the current record?"),
                           MessageStyle::YesNoWarning, QStringLiteral("Please Reply")) != Answer::Yes)
        return;
    // A file that is already gone still clears the window.
    (void)deleteFile(servicePath(state.currentFile));
    // Its costs go with it: left behind, they would belong to the next file of that name.
    if (const auto costs =
            saveServiceCostLines(state.serviceFolder / serviceCostsFileName, toStd(state.currentFile), {});
        !costs)
        platform().message(fileErrorText(QStringLiteral("changed"), costs.error()));
    // Its receipts too, to the desktop's trash unless another record has them.
    if (const auto receipts = takeOffAllReceipts(state.serviceFolder, ReceiptRecord::service(toStd(state.currentFile)));
        !receipts)
        platform().message(fileErrorText(QStringLiteral("moved to the trash"), receipts.error()));
    // Costs and receipts are found by the current file's name, so it can be emptied only after
    // both have been dealt with. An error in either is reported and the window is cleared all the
    // same.
    state.currentFile.clear();
    state.readInvoice.reset();
    emptyTextBoxes();
    setWindowTitle(QString());
    setFileMenus(false);
    // Comes after the name and the text boxes are emptied, so that the other windows are told of
    // no file and no motorcycle.
    tellOpenServiceFile();
}

void frmService::mnuPrintRecord_Click()
{
    setBackground(printGrey);
    // Prints the client rather than the window, which leaves out the title and menu bar. The
    // background is grey for this call and black again right after.
    platform().printWindow(client, QStringLiteral("Service record ") + state.currentFile);
    setBackground(black);
}

// The report is built from the files in the service folder, so edits still in the boxes do not
// appear in it until they are saved.
void frmService::mnuHistoryReport_Click()
{
    runHistoryReport(platform(), registry().state<HistoryReportState>(), registry().state<OpenProject>(),
                     state.serviceFolder, this);
}

void frmService::mnuExit_Click()
{
    // This is a question to the rider and not a check: nothing is compared or saved here. Yes
    // unloads the window, and any other answer keeps it open so that the file can still be saved.
    if (platform().message(QStringLiteral("Have you saved \nyour file?"), MessageStyle::YesNoQuestion,
                           QStringLiteral("Biker Question")) == Answer::Yes)
        registry().unload(id());
}

void frmService::mnuNextService_Click()
{
    registry().show(WindowId::frmServiceDate);
}

void frmService::mnuServiceSchedule_Click()
{
    registry().show(WindowId::frmServiceCalculator);
}

void frmService::mnuMaintenancePlan_Click()
{
    registry().show(WindowId::frmMaintenancePlan);
}

void frmService::mnuFuelLog_Click()
{
    registry().show(WindowId::frmFuelLog);
}

void frmService::mnuParts_Click()
{
    registry().show(WindowId::frmParts);
}

// The request goes to the review window through the shared InvoiceReview, and the answer comes
// back in `used`, which stays empty when the rider uses nothing.
void frmService::mnuReadInvoice_Click()
{
    InvoiceReview &review = registry().state<InvoiceReview>();
    review.purpose = InvoiceReview::Purpose::NewServiceFile;
    review.serviceFile.clear();
    // Clears an answer left from an earlier review; otherwise closing the window without using the
    // invoice would look like accepting the old one.
    review.used.reset();
    registry().showModal(WindowId::frmInvoiceReview);
    if (!review.used)
        return;
    // Takes the answer out and leaves the shared state empty, so the same invoice is not used
    // twice.
    const InvoiceReview::Used used = std::exchange(review.used, std::nullopt).value();
    // The rider names the new file as always; its receipt and costs wait for the rider's Save.
    if (!startServiceFile(used.record))
        return;
    // Has to follow startServiceFile, which drops a waiting invoice and sets the name used here.
    // storeReadInvoice later compares that name with the current file before it stores anything.
    state.readInvoice = ServiceManagerState::ReadInvoice{state.currentFile, used.invoice, used.lines};
}

void frmService::mnuServiceCosts_Click()
{
    if (state.currentFile.isEmpty())
        return;
    // The boxes may have been edited since the file was last published, so the costs window is
    // given their present contents.
    tellOpenServiceFile();
    InvoiceReview &review = registry().state<InvoiceReview>();
    review.unsavedLines.reset();
    // Invoice lines not yet in the costs file are handed over so that the costs window can work
    // with them too. They count only if they belong to the current file and there are some left to
    // store.
    if (state.readInvoice && state.readInvoice->serviceFile == state.currentFile && !state.readInvoice->lines.empty())
        review.unsavedLines = InvoiceReview::UnsavedLines{state.currentFile, state.readInvoice->lines};
    // The window is modal, so the rider's decision is known when this returns. If the lines were
    // saved there, just the lines are dropped: the invoice itself keeps waiting and is attached at
    // the next save.
    registry().showModal(WindowId::frmServiceCosts);
    // Saved there, the lines are the rider's: the file's save must not put the invoice's back over them.
    if (review.unsavedLines && review.unsavedLines->saved && state.readInvoice)
        state.readInvoice->lines.clear();
    // Withdraws the offer, so these lines are not taken for those of another file later.
    review.unsavedLines.reset();
}

void frmService::mnuCosts_Click()
{
    registry().show(WindowId::frmCosts);
}

void frmService::mnuHandover_Click()
{
    runHandoverArchive(platform(), registry().state<HandoverState>(), state.serviceFolder, this);
}

void frmService::mnuGasTool_Click()
{
    registry().show(WindowId::frmTrip);
}

void frmService::mnuHelp_Click()
{
    platform().message(
        QStringLiteral("Start by clicking ''New Service File'' on the menu to create your new file. Now begin filling "
                       "in the fields, remember you can copy the information from the shop or dealers invoice right "
                       "into the text fields. Keeping a digital record that's printable can save you time locating "
                       "critical data."));
}

// Runs when Picture4 is clicked, which buildUi connects. The picture comes into view once the
// window is made wider than the client's drawn width.
void frmService::Picture4_Click()
{
    platform().message(QStringLiteral("Using your invoice from the shop or dealer you can transcribe it directly into "
                                      "this form then save it and refer to it later."));
}

} // namespace moltrax
