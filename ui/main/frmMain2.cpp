/*
 * Builds the main window in code and runs what its buttons do: create, open and delete project
 * files, show a project's fields and picture, and open other windows through the registry. The
 * constructor makes the controls; formLoad then sets the folder, turns away a second instance and
 * starts the alert watch. The current project's path goes through setCurrentProject and its
 * picture through showPicture or clearPictures, which keep the state taken from the registry in
 * step with the controls. Changed alert files, a new day or a closed alert window start Timer1,
 * whose tick runs alertCheck.
 */
#include "ui/main/frmMain2.h"

#include "core/model/alert/AlertCheck.h"
#include "core/model/alert/ServiceAlert.h"
#include "core/model/projects/ProjectFile.h"
#include "core/records/FileOps.h"
#include "ui/forms/Artwork.h"
#include "ui/forms/FileErrorText.h"
#include "ui/forms/Fonts.h"
#include "ui/forms/Pictures.h"
#include "ui/forms/RecordDateTime.h"
#include "ui/forms/StoredText.h"
#include "ui/forms/Twips.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/main/MainState.h"
#include "ui/main/ProjectBindings.h"
#include "ui/platform/MoltraxFolder.h"
#include "ui/platform/Platform.h"
#include "ui/platform/Text.h"
#include "ui/state/AlertWindow.h"
#include "ui/state/ChatHelp.h"
#include "ui/state/OpenProject.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>
#include <QVBoxLayout>

namespace moltrax {

namespace {

const QString windowCaption = QStringLiteral("Traxie") + QString(66, QLatin1Char(' ')) +
                              QStringLiteral("Moltrax Motorcycle Maintenance Record Keeping");

// The selectors name controls by the object names given in buildUi and the two tab builders. A
// renamed control loses its colours without any error, so change both together.
const char *mainStyle = R"(
#frmMain2 { background: black; }
QPushButton#cmdMaint, QPushButton#Command3, QPushButton#Command5 {
    background: rgb(255,128,0); color: black; border: 2px outset rgb(255,170,90); }
QPushButton#Command2, QPushButton#Command1 {
    background: rgb(192,64,0); color: black; border: 2px outset rgb(230,120,60); }
QPushButton:pressed { border-style: inset; }
QGroupBox#Frame1 { background: rgb(255,128,0); color: black; border: 2px groove rgb(255,170,90);
    margin-top: 0px; padding-top: 22px; }
QGroupBox#Frame1::title { subcontrol-origin: padding; subcontrol-position: top center; padding-top: 2px; }
QGroupBox#Frame1 QCheckBox { background: rgb(255,128,0); color: black; border: 1px solid rgb(255,128,0); }
QGroupBox#Frame1 QCheckBox:focus { border-color: black; }
QTabWidget#SSTab1::pane { border: 2px solid rgb(64,64,64); background: rgb(64,64,64); }
QTabWidget#SSTab1 QTabBar::tab { background: rgb(64,64,64); color: rgb(255,128,0); width: 329px; height: 30px;
    border: 1px solid rgb(110,110,110); border-bottom: none; }
QTabWidget#SSTab1 QTabBar::tab:selected { background: rgb(88,88,88); }
#currentPage, #newPage, #chatPage { background: rgb(64,64,64); }
#descriptionPanel { background: black; border: 1px solid rgb(255,128,0); }
#descriptionPanel QLabel { color: white; }
#descriptionPanel QLabel[role="value"] { color: rgb(255,128,0); }
#descriptionPanel QLabel#descriptionHeading { color: rgb(255,128,0); }
#newPanel { background: rgb(128,64,0); }
QGroupBox#entryFrame { color: white; border: 1px solid rgb(255,170,90); margin-top: 12px; }
QGroupBox#entryFrame::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }
#newPanel QLabel, #newPanel QCheckBox { color: white; }
#newPanel QCheckBox:disabled { color: rgb(200,170,140); }
#currentPage QPushButton, #newPanel QPushButton {
    background: rgb(255,128,0); color: black; border: 2px outset rgb(255,170,90); padding: 4px; }
QPushButton:disabled, #currentPage QPushButton:disabled, #newPanel QPushButton:disabled {
    color: rgb(120,80,50); background: rgb(160,110,70); border: 2px solid rgb(140,95,60); }
QPushButton#cmdMaint:focus, QPushButton#Command3:focus, QPushButton#Command5:focus, QPushButton#Command2:focus,
QPushButton#Command1:focus, #currentPage QPushButton:focus, #newPanel QPushButton:focus { border: 2px solid white; }
QTabWidget#SSTab1 QTabBar::tab:selected:focus { color: white; border: 1px solid white; border-bottom: none; }
)";

QPixmap defaultPicture()
{
    return artwork(QStringLiteral("motorcycle.svg"));
}

// Two spaces between "Motorcycle" and "Files", as the dialogs have always shown it.
const QString projectFilter = QStringLiteral("Moltrax Motorcycle  Files (*.mtx)|*.mtx|");
const QString pictureFilter = QStringLiteral("Motorcycle Pictures (*.*)|*.*|");

// Keeps no value apart from an empty text: nullopt stays nullopt, while an empty QString becomes
// an empty std::string.
std::optional<std::string> toStdOptional(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    return toStd(*text);
}

// Whether anything at all stands at the path, so a failed delete can tell "already gone" from "still there".
bool somethingAt(const std::filesystem::path &path)
{
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // something there. With the error_code overload a failed look-up does not throw; the returned
    // status alone decides.
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

} // namespace

// The flags give a title bar without minimize, maximize or close buttons, so Command2 and Command1
// stand in for them. buildUi already reads project, which is why it runs in the body, after the
// members are set.
frmMain2::frmMain2(WindowRegistry &registry)
    : Form(registry, WindowId::frmMain2, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      state(registry.state<MainState>()), project(registry.state<OpenProject>())
{
    buildUi();
}

// Creates the controls first and connects them last. The tab builders fill members such as
// Command4, Label1 and cmdSave, so they must have run before the connections that use them; a null
// sender would leave a button dead.
void frmMain2::buildUi()
{
    setWindowTitle(windowCaption);
    setFixedSize(twips(15435), twips(9690));
    setStyleSheet(QString::fromLatin1(mainStyle));

    Picture1 = makeBackground(this);

    const QFont topFont = designFont(QStringLiteral("Times New Roman"), 18, true);
    cmdMaint = makeButton(this, QStringLiteral("cmdMaint"), QStringLiteral("Service Schedule"),
                          twipsRect(240, 240, 3615, 975), topFont);
    Command3 = makeButton(this, QStringLiteral("Command3"), QStringLiteral("Motorcycle Service"),
                          twipsRect(3840, 240, 3855, 975), topFont);

    Frame1 = new QGroupBox(QStringLiteral("Motorcycle Troubleshooting"), Picture1);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(7680, 240, 4455, 975));
    Frame1->setFont(designFont(QStringLiteral("Times New Roman"), 14.25, true));
    const QFont boxFont = designFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    // Places a box on a grid of three columns and two rows, in pixels inside Frame1. Column 2, row
    // 1 gives x = 6 + 2 * 97 = 200 and y = 26 + 20 = 46, with one pixel free between neighbours.
    auto makeGuideBox = [&](const QString &name, const QString &caption, int column, int row) {
        auto *box = new QCheckBox(caption, Frame1);
        box->setObjectName(name);
        box->setFont(boxFont);
        box->setGeometry(6 + column * 97, 26 + row * 20, 96, 19);
        return box;
    };
    chkEngine = makeGuideBox(QStringLiteral("chkEngine"), QStringLiteral("Engine"), 0, 0);
    chkBrakes = makeGuideBox(QStringLiteral("chkBrakes"), QStringLiteral("Brakes"), 1, 0);
    chkTransmission = makeGuideBox(QStringLiteral("chkTransmission"), QStringLiteral("Transmission"), 2, 0);
    chkElectrical = makeGuideBox(QStringLiteral("chkElectrical"), QStringLiteral("Electrical"), 0, 1);
    chkChassis = makeGuideBox(QStringLiteral("chkChassis"), QStringLiteral("Chassis"), 1, 1);
    chkLubrication = makeGuideBox(QStringLiteral("chkLubrication"), QStringLiteral("Lubrication"), 2, 1);

    const QFont smallFont = designFont(QStringLiteral("MS Sans Serif"), 9.75, true);
    Command2 = makeButton(Picture1, QStringLiteral("Command2"), QStringLiteral("Minimize"),
                          twipsRect(12120, 240, 1455, 375), smallFont);
    Command1 = makeButton(Picture1, QStringLiteral("Command1"), QStringLiteral("&Exit"),
                          twipsRect(13680, 240, 1455, 375), smallFont);
    Command5 = makeButton(Picture1, QStringLiteral("Command5"), QStringLiteral("Maintenance Reminder"),
                          twipsRect(12120, 600, 3015, 615), designFont(QStringLiteral("Times New Roman"), 13.5, true));

    SSTab1 = new QTabWidget(Picture1);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setAccessibleName(QStringLiteral("Motorcycle projects"));
    SSTab1->setGeometry(twipsRect(240, 1200, 15015, 8415));
    SSTab1->tabBar()->setFont(designFont(QStringLiteral("MS Serif"), 13.5, true));
    SSTab1->tabBar()->setDrawBase(false);
    SSTab1->addTab(buildCurrentTab(), QStringLiteral("Current Motorcycle Projects"));
    SSTab1->addTab(buildNewTab(), QStringLiteral("New Motorcycle Projects"));
    chatPage = new QWidget;
    chatPage->setObjectName(QStringLiteral("chatPage"));
    chatPage->setToolTip(
        QStringLiteral("Must Have Internet Connection And Microsoft IE Browser Installed To Use Chat Rooms"));
    auto *chatLayout = new QVBoxLayout(chatPage);
    chatLayout->setContentsMargins(0, 0, 0, 0);
    SSTab1->addTab(chatPage, QStringLiteral("Live Motorcycle Chat"));
    SSTab1->setCurrentIndex(1);
    // The web engine is loaded when the chat page is first shown: most riders never look at it, and it costs a
    // process and a few hundred MiB from then on.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int index) {
        if (SSTab1->widget(index) == chatPage)
            createChatView();
    });

    // A hidden box that mirrors project.file: it starts with the path already held there, and
    // setCurrentProject writes both from then on.
    txtHoldName = new QLineEdit(project.file, this);
    txtHoldName->setObjectName(QStringLiteral("txtHoldName"));
    txtHoldName->hide();

    // The alert check runs when something may have changed, never on its own: Timer1 gathers the changes of a
    // moment into one check.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &frmMain2::Timer1_Timer);

    // These two buttons are children of the window, beside Picture1, while the other controls of
    // the top row are inside Picture1; raising them keeps them above it. Command3 goes last and so
    // covers the 15 twips where the two meet: cmdMaint ends at 240 + 3615 = 3855 and Command3
    // starts at 3840.
    cmdMaint->raise();
    Command3->raise();

    connect(cmdMaint, &QPushButton::clicked, this, &frmMain2::cmdMaint_Click);
    connect(Command3, &QPushButton::clicked, this, &frmMain2::Command3_Click);
    connect(Command5, &QPushButton::clicked, this, &frmMain2::Command5_Click);
    connect(Command4, &QPushButton::clicked, this, &frmMain2::Command4_Click);
    connect(Command2, &QPushButton::clicked, this, &frmMain2::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &frmMain2::Command1_Click);
    connect(Command6, &QPushButton::clicked, this, &frmMain2::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &frmMain2::Command7_Click);
    connect(Label1, &ClickLabel::clicked, this, &frmMain2::Label1_Click);
    // The save-enabling rule follows every change of the three boxes it reads, so nothing needs to poll them.
    for (QLineEdit *box : {txtYear, txtMake, txtModel})
        connect(box, &QLineEdit::textChanged, this, &frmMain2::saveEnablingRule);
    connect(cmdSave, &QPushButton::clicked, this, &frmMain2::cmdSave_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmMain2::cmdAdd_Click);
    connect(Command12, &QPushButton::clicked, this, &frmMain2::Command12_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmMain2::cmdDelete_Click);
    // clicked comes from a click by the user and not from setChecked, so code that ticks a box
    // would not open its guide.
    connect(chkEngine, &QCheckBox::clicked, this, &frmMain2::chkEngine_Click);
    connect(chkBrakes, &QCheckBox::clicked, this, &frmMain2::chkBrakes_Click);
    connect(chkTransmission, &QCheckBox::clicked, this, &frmMain2::chkTransmission_Click);
    connect(chkElectrical, &QCheckBox::clicked, this, &frmMain2::chkElectrical_Click);
    connect(chkChassis, &QCheckBox::clicked, this, &frmMain2::chkChassis_Click);
    connect(chkLubrication, &QCheckBox::clicked, this, &frmMain2::chkLubrication_Click);
}

QWidget *frmMain2::buildCurrentTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("currentPage"));

    auto *panel = new QWidget(page);
    panel->setObjectName(QStringLiteral("descriptionPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setGeometry(8, 8, 248, 250);
    makeLabel(panel, QStringLiteral("descriptionHeading"), QStringLiteral("    Project Description"),
              QRect(4, 8, 240, 26), designFont(QStringLiteral("Times New Roman"), 14.25, true));
    const QFont captionFont = designFont(QStringLiteral("MS Sans Serif"), 9.75, true);
    for (std::size_t i = 0; i < baseFieldBindings.size(); ++i) {
        const BaseFieldBinding &binding = baseFieldBindings[i];
        const int top = 48 + static_cast<int>(i) * 40;
        makeLabel(panel, QStringLiteral("lblCaption%1").arg(i + 1), QString::fromLatin1(binding.caption),
                  QRect(8, top, 116, 24), captionFont);
        QLabel *value =
            makeLabel(panel, QString::fromLatin1(binding.label), QString(), QRect(124, top, 118, 24), captionFont);
        // The style sheet picks out value labels by this property and colours them orange. It is
        // set before the label is first shown, since a style sheet does not follow later changes
        // of a property by itself.
        value->setProperty("role", "value");
        fieldLabels[i] = value;
    }
    // The named pointers repeat the array slots, so they rely on the order of baseFieldBindings: a
    // row moved there has to be moved here and in buildNewTab too.
    lblYear = fieldLabels[0];
    lblMake = fieldLabels[1];
    lblModel = fieldLabels[2];
    lblBought = fieldLabels[3];
    lblSold = fieldLabels[4];

    const QFont buttonFont = designFont(QStringLiteral("Times New Roman"), 12, true);
    Command7 = makeButton(page, QStringLiteral("Command7"), QStringLiteral("Help"), QRect(8, 272, 248, 44), buttonFont);
    Command12 = makeButton(page, QStringLiteral("Command12"), QStringLiteral("Open Project"), QRect(8, 326, 248, 44),
                           buttonFont);
    Command4 = makeButton(page, QStringLiteral("Command4"), QStringLiteral("Customize Project"), QRect(8, 380, 248, 44),
                          buttonFont);
    Command4->setEnabled(false);
    cmdDelete = makeButton(page, QStringLiteral("cmdDelete"), QStringLiteral("Delete Project"), QRect(8, 434, 248, 44),
                           buttonFont);
    // Only Command12_Click enables this one, because only opening a project selects a file for
    // deletion.
    cmdDelete->setEnabled(false);

    Picture2 = new QLabel(page);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setAccessibleName(QStringLiteral("Project picture"));
    Picture2->setGeometry(QRect(QPoint(264, 8), QSize(twips(10935), twips(7695))));
    Picture2->setScaledContents(true);
    Picture2->setPixmap(defaultPicture());
    return page;
}

QWidget *frmMain2::buildNewTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("newPage"));

    auto *panel = new QWidget(page);
    panel->setObjectName(QStringLiteral("newPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setGeometry(8, 8, 392, 470);

    auto *frame = new QGroupBox(QStringLiteral("Create New Project"), panel);
    frame->setObjectName(QStringLiteral("entryFrame"));
    frame->setFont(designFont(QStringLiteral("Times New Roman"), 12, true));
    frame->setGeometry(10, 6, 372, 330);

    const QFont captionFont = designFont(QStringLiteral("MS Sans Serif"), 9.75, true);
    const QFont boxFont = designFont(QStringLiteral("MS Sans Serif"), 9.75);
    for (std::size_t i = 0; i < baseFieldBindings.size(); ++i) {
        const BaseFieldBinding &binding = baseFieldBindings[i];
        const QString caption = QString::fromLatin1(binding.caption);
        const int top = 34 + static_cast<int>(i) * 48;
        // The first caption, "Year:", is a ClickLabel: a click on it runs Label1_Click, which
        // opens the same window as cmdMaint. The others are plain labels, numbered from
        // lblNewCaption2 on.
        if (i == 0) {
            Label1 = new ClickLabel(caption, frame);
            Label1->setObjectName(QStringLiteral("Label1"));
            Label1->setGeometry(12, top, 130, 26);
            Label1->setFont(captionFont);
        } else {
            makeLabel(frame, QStringLiteral("lblNewCaption%1").arg(i + 1), caption, QRect(12, top, 130, 26),
                      captionFont);
        }
        auto *box = makeBox<QLineEdit>(frame, QString::fromLatin1(binding.entry), QRect(146, top, 210, 26));
        box->setFont(boxFont);
        fieldEntries[i] = box;
    }
    // The first three are the required fields, read by name in saveEnablingRule; a changed row
    // order in the table would make the rule watch the wrong boxes.
    txtYear = fieldEntries[0];
    txtMake = fieldEntries[1];
    txtModel = fieldEntries[2];
    txtBought = fieldEntries[3];
    txtSold = fieldEntries[4];
    chkAddPicture = new QCheckBox(QStringLiteral("Add Picture"), frame);
    chkAddPicture->setObjectName(QStringLiteral("chkAddPicture"));
    chkAddPicture->setGeometry(146, 284, 200, 26);
    chkAddPicture->setFont(captionFont);
    chkAddPicture->setEnabled(false);

    const QFont buttonFont = designFont(QStringLiteral("Times New Roman"), 12, true);
    Command6 =
        makeButton(panel, QStringLiteral("Command6"), QStringLiteral("Help"), QRect(10, 352, 176, 48), buttonFont);
    cmdSave = makeButton(panel, QStringLiteral("cmdSave"), QStringLiteral("Save New Project"), QRect(206, 352, 176, 48),
                         buttonFont);
    cmdSave->setEnabled(false);
    cmdAdd = makeButton(panel, QStringLiteral("cmdAdd"), QStringLiteral("Add Picture"), QRect(206, 410, 176, 48),
                        buttonFont);
    // The button starts hidden; its handler runs from cmdSave_Click when chkAddPicture is ticked.
    cmdAdd->hide();

    Picture3 = new QLabel(page);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setAccessibleName(QStringLiteral("Project picture"));
    Picture3->move(420, 8);
    Picture3->setPixmap(defaultPicture());
    Picture3->adjustSize();
    // project.picture holds what Picture3 shows. showPicture and clearPictures keep the two equal
    // afterwards, so a new way of changing Picture3 has to set it too.
    project.picture = Picture3->pixmap();
    return page;
}

// The folder comes first, as the dialogs and the alert watch both start from it. The test for a
// second instance comes before the watchers and the first check are set up, so an instance that
// gives way has started neither.
void frmMain2::formLoad()
{
    alertFolder = moltraxFolder();
    state.startFolder = toQ(alertFolder);
    state.cdlCommon.initDir = state.startFolder;
    if (platform().anotherInstanceRunning()) {
        platform().message(QStringLiteral("Application is currenty running."));
        platform().tellRunningInstance();
        registry().unload(id());
        return;
    }
    platform().whenStartedAgain(this, [this](const QString &window) {
        comeForward();
        if (const auto asked = startWindowNamed(window))
            registry().show(*asked);
    });
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The alert is due when its files change, when the day turns, and again when its window is closed while it
    // is due: nothing else can make it so.
    alertWatch = new QFileSystemWatcher(this);
    connect(alertWatch, &QFileSystemWatcher::directoryChanged, this, &frmMain2::alertFilesChanged);
    connect(alertWatch, &QFileSystemWatcher::fileChanged, this, &frmMain2::alertFilesChanged);
    watchAlertFiles();
    platform().watchDay(this, [this] { scheduleAlertCheck(); });
    scheduleAlertCheck();
    // Typing goes to the first box of the page shown, not nowhere.
    txtYear->setFocus();
}

void frmMain2::watchAlertFiles()
{
    // A file replaced by a rename is no longer watched; the folder's own change brings it back here.
    QStringList paths{toQ(alertFolder)};
    // A watcher cannot take a path that does not exist, so a file is added only once it is there.
    // The folder is watched in any case and reports when a missing file appears.
    for (const std::string_view name : {alertFileName, alertMarkerFileName})
        if (QFileInfo(toQ(alertFolder / name)).isFile())
            paths << toQ(alertFolder / name);
    for (const QString &path : paths)
        if (!alertWatch->files().contains(path) && !alertWatch->directories().contains(path))
            alertWatch->addPath(path);
}

void frmMain2::alertFilesChanged()
{
    watchAlertFiles();
    scheduleAlertCheck();
}

void frmMain2::scheduleAlertCheck()
{
    // A running timer is left alone, so changes at 0, 40 and 90 ms end in one check at 100 ms, and
    // a steady stream of them cannot put it off. The interval is passed each time because
    // alertCheck's start(1000) overwrites it; a change during that longer wait joins it.
    if (!Timer1->isActive())
        Timer1->start(100);
}

void frmMain2::comeForward()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void frmMain2::formUnload()
{
    Timer1->stop();
    registry().unloadAll();
    registry().endProgram();
}

void frmMain2::createChatView()
{
    // currentChanged comes at every visit to the chat page; this test keeps the view made at the
    // first one.
    if (WebBrowser1)
        return;
    WebBrowser1 = platform().createWebView(chatPage);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setToolTip(chatPage->toolTip());
    chatPage->layout()->addWidget(WebBrowser1);
    WebBrowser1->navigate(chatAddress());
}

void frmMain2::saveEnablingRule()
{
    // Only an empty text counts as missing: a text of spaces is filled. The tick of "Add Picture" is left alone.
    const bool filled = !txtYear->text().isEmpty() && !txtMake->text().isEmpty() && !txtModel->text().isEmpty();
    // cmdSave_Click empties the boxes after a save, which runs this again and disables both
    // controls. A tick in chkAddPicture survives that and counts for the next project.
    chkAddPicture->setEnabled(filled);
    cmdSave->setEnabled(filled);
}

void frmMain2::Timer1_Timer()
{
    // The save-enabling rule already follows every change of the boxes it reads; running it here too would change
    // nothing, so the tick does the alert check alone.
    alertCheck();
}

// Shows the alert window while a service alert is due, and keeps itself going: destroying the
// window schedules another check, which loads it again if the alert still stands.
void frmMain2::alertCheck()
{
    // A modeless window cannot be shown while another window is modal: look again in a while, until it closes.
    if (QApplication::activeModalWidget()) {
        // Replaces the 100 ms interval by a second for this wait; the timer is single-shot, so
        // each check has to start the next one itself.
        Timer1->start(1000);
        return;
    }
    const std::optional<ServiceAlert> due = dueServiceAlert(alertFolder, toCalendarDay(platform().today()));
    if (!due)
        return;
    // The window is loaded before it is shown, so the text can be set first. Should the form not
    // be an AlertWindow, the cast gives null and the check stops there.
    Form *form = registry().load(WindowId::frmServiceDate);
    auto *alertWindow = dynamic_cast<AlertWindow *>(form);
    if (!alertWindow)
        return;
    // Runs at every check that finds an alert due, so an open window follows a changed alert. The
    // connection below is made each time as well; UniqueConnection keeps it to one per window, and
    // one close schedules one check.
    alertWindow->showDueAlert(fromStored(serviceAlertText(*due)));
    // Closed while still due, it comes back.
    connect(form, &QObject::destroyed, this, &frmMain2::scheduleAlertCheck, Qt::UniqueConnection);
    // A window already up is left where it is: showing it again would take the keyboard from the window the user
    // is typing in at every check.
    if (!form->isVisible())
        registry().show(WindowId::frmServiceDate);
}

void frmMain2::cmdMaint_Click()
{
    registry().showModal(WindowId::frmServiceCalculator);
}

void frmMain2::Label1_Click()
{
    registry().showModal(WindowId::frmServiceCalculator);
}

void frmMain2::Command3_Click()
{
    registry().show(WindowId::frmService);
}

void frmMain2::Command5_Click()
{
    registry().show(WindowId::frmServiceDate);
}

void frmMain2::Command4_Click()
{
    registry().show(WindowId::frmCustom);
}

void frmMain2::Command2_Click()
{
    registry().minimize(id());
}

void frmMain2::Command1_Click()
{
    registry().endProgram();
}

void frmMain2::Command6_Click()
{
    platform().message(
        QStringLiteral("Begin new motorcycle projects by filling out the fields. Year, Make and Model are required. "
                       "When you are done click the ''Save New Project'' button and go to the Current Motorcycle "
                       "Projects tab and begin customizing your project."));
}

void frmMain2::Command7_Click()
{
    platform().message(QStringLiteral("Open and load your projects in this tab. After your project is loaded you can "
                                      "customize it by clicking the ''Customize Project'' button"));
}

// The dialogs of this window all use the one FileDialog in state, so filter, title and folder are
// set anew before each use. The reference returned is to that shared object: what the next dialog
// writes to it replaces the last fileName.
FileDialog &frmMain2::prepareDialog(const QString &filter, const QString &title)
{
    FileDialog &dialog = state.cdlCommon;
    dialog.initDir = state.startFolder;
    dialog.filter = filter;
    dialog.title = title;
    return dialog;
}

// Writes the typed entries to a project file and makes it the current project. The file is written
// before the list line, the labels and the clearing of the boxes, so a failed write can stop with
// the entries untouched.
void frmMain2::cmdSave_Click()
{
    FileDialog &dialog = prepareDialog(projectFilter, QStringLiteral("Save Motorcycle Project As"));
    platform().showSave(dialog, this);
    // A copy, because cmdAdd_Click below runs its own dialog on the same FileDialog and overwrites
    // fileName before the path is used for writing.
    const QString path = dialog.fileName;
    // A cancel keeps what the user typed and makes no project current.
    if (path.isEmpty())
        return;
    if (fileExists(toPath(path)) &&
        platform().message(QStringLiteral("That file already exists. Would you like to replace that file?"),
                           MessageStyle::YesNoQuestion, QStringLiteral("Please Reply")) == Answer::No)
        return;
    ProjectRecord record;
    for (std::size_t i = 0; i < baseFieldBindings.size(); ++i)
        record.*baseFieldBindings[i].field = projectEntryText(toStd(fieldEntries[i]->text()));
    const QString previousProject = project.file;
    setCurrentProject(path);
    if (chkAddPicture->isChecked())
        cmdAdd_Click();

    // Read after cmdAdd_Click, which may have just set it. With no new picture chosen the earlier
    // one is used: open a project with a.png, save a new one without ticking Add Picture, and its
    // field 6 is a.png as well.
    record.picture = toStdOptional(state.currentPicturePath);
    record.written = toRecordDateTime(platform().now());
    if (auto written = writeProjectFile(toPath(path), record, ProjectForm::Short); !written) {
        // Nothing was saved: the typed entries stay for another try, no list line tells of a project that
        // does not exist, and the current project stays the one it was.
        setCurrentProject(previousProject);
        platform().message(fileErrorText(QStringLiteral("saved"), written.error()));
        return;
    }
    // Delete Project acts on an opened file, so the one opened before this save is no longer
    // selected. cmdDelete may still be enabled, and then answers that a file has to be selected.
    state.selectedProjectFile.clear();

    // The list line takes lastPictureChoice and the project file currentPicturePath, and the two
    // can differ: after a cancelled picture dialog the line holds an empty text while the file
    // keeps the earlier path.
    const ProjectListLine listLine{record.year,   record.make, record.model,
                                   record.bought, record.sold, toStdOptional(state.lastPictureChoice),
                                   record.written};
    // The list is never read back; a folder that refuses it (a picture's read-only folder) is skipped.
    (void)appendProjectListLine(std::string(projectListFileName), listLine);
    // Shows the record, not the boxes, so the labels carry the text as projectEntryText returned
    // it.
    showBaseFields(record, baseFieldBindings.size());
    for (QLineEdit *entry : fieldEntries)
        entry->clear();
    Command4->setEnabled(true);
}

void frmMain2::cmdAdd_Click()
{
    // The save dialog only picks an existing picture: it never asks about replacing one.
    FileDialog &dialog = prepareDialog(pictureFilter, QStringLiteral("Find Picture and Save"));
    platform().showSave(dialog, this);
    const QString path = dialog.fileName;
    // Stored before the test for a cancel, so a cancel leaves an empty text here and
    // currentPicturePath unchanged.
    state.lastPictureChoice = path;
    if (path.isEmpty())
        return;
    // The picture list is never read back; a folder that refuses it is skipped.
    (void)appendPictureListLine(std::string(pictureListFileName), {toStd(path)});
    if (const QPixmap picture = loadPicture(path); !picture.isNull())
        showPicture(picture);
    state.currentPicturePath = path;
    platform().message(QStringLiteral("Picture added to picture collection successfully."));
}

void frmMain2::Command12_Click()
{
    FileDialog &dialog = prepareDialog(projectFilter, QStringLiteral("Open Moltrax Motorcycle Project"));
    platform().showOpen(dialog, this);
    const QString path = dialog.fileName;
    if (path.isEmpty())
        return;
    // Set before the file is read: a file that cannot be read is still the current project and can
    // still be deleted.
    state.selectedProjectFile = path;
    setCurrentProject(path);
    // A short or damaged file shows what it holds; the fields it lacks show empty.
    ProjectFields fields;
    if (auto read = readProjectFile(toPath(path), projectBaseFieldCount))
        fields = *read;
    else
        platform().message(fileErrorText(QStringLiteral("read"), read.error()));
    // Has to come before showPictureAt, which shows the path this leaves in state. A file without
    // field 6 leaves the earlier path, so the earlier picture is shown.
    takePicturePath(fields);
    showBaseFields(fields.record, baseFieldBindings.size());
    showPictureAt(state.currentPicturePath);
    Command4->setEnabled(true);
    cmdDelete->setEnabled(true);
}

void frmMain2::cmdDelete_Click()
{
    // Needed although cmdDelete starts disabled: a save after an open clears the path and leaves
    // the button enabled.
    if (state.selectedProjectFile.isEmpty()) {
        platform().message(QStringLiteral("You need to select a file to delete"));
        return;
    }
    if (platform().message(QStringLiteral("Are you sure you want to delete \r\nthe selected motorcycle project?"),
                           MessageStyle::YesNoCritical, QStringLiteral("Warning")) == Answer::No) {
        platform().message(QStringLiteral("Nothing was deleted"));
        return;
    }
    const std::filesystem::path path = toPath(state.selectedProjectFile);
    ProjectFields fields;
    // The fields are read for a last look only; a failed read gives no message and does not stop
    // the delete.
    if (auto read = readProjectFile(path, projectBaseFieldCount))
        fields = *read;
    takePicturePath(fields);
    // Fields 1 to 4 show once more; the sold label keeps its text until all five are emptied.
    showBaseFields(fields.record, 4);
    // A failed delete counts as done when nothing stands at the path any more, as when something
    // else removed the file first. Only a file still there stops here, with the button left
    // enabled for another try.
    if (auto deleted = deleteFile(path); !deleted && somethingAt(path)) {
        // The project is still there and still open: say so instead of reporting a delete.
        platform().message(fileErrorText(QStringLiteral("deleted"), deleted.error()));
        return;
    }
    clearPictures();
    platform().message(QStringLiteral("File Deleted Successfully"));
    for (QLabel *label : fieldLabels)
        label->clear();
    Command4->setEnabled(false);
    cmdDelete->setEnabled(false);
}

// Three cases: a file that ends before field 6 changes nothing, a field 6 without a value resets
// the path to no value, and a field 6 holding a.png makes a.png current.
void frmMain2::takePicturePath(const ProjectFields &fields)
{
    if (!fields.has(6))
        return;
    if (fields.record.picture)
        state.currentPicturePath = toQ(*fields.record.picture);
    else
        state.currentPicturePath.reset();
}

QSize frmMain2::picture3Space() const
{
    // The tab's page lies below the tab bar; Picture3 keeps a small margin from its right and bottom edges.
    const int pageHeight = SSTab1->height() - SSTab1->tabBar()->sizeHint().height();
    // With SSTab1 at 1000 by 560, a tab bar 32 high and Picture3 at 420, 8, the page is 528 high
    // and the space is 1000 - 420 - 12 = 568 by 528 - 8 - 12 = 508.
    return {SSTab1->width() - Picture3->x() - 12, pageHeight - Picture3->y() - 12};
}

void frmMain2::showPicture(const QPixmap &picture)
{
    // Picture2 stretches the picture to its own fixed size; Picture3 takes the picture's size.
    Picture2->setPixmap(picture);
    showFitted(Picture3, picture, picture3Space());
    // Taken from Picture3 after showFitted, so it is the picture as shown there, not the one
    // passed in.
    project.picture = Picture3->pixmap();
}

void frmMain2::showPictureAt(const std::optional<QString> &path)
{
    // No path and an empty path both blank the labels. A path that gives no picture is a third
    // case: the labels and project.picture stay as they were.
    if (!path || path->isEmpty()) {
        clearPictures();
        return;
    }
    if (const QPixmap picture = loadPicture(*path); !picture.isNull())
        showPicture(picture);
}

void frmMain2::clearPictures()
{
    Picture2->clear();
    Picture3->clear();
    project.picture = QPixmap();
}

// The one place in this window that changes the current project, so that project.file and
// txtHoldName hold the same path.
void frmMain2::setCurrentProject(const QString &path)
{
    project.file = path;
    txtHoldName->setText(path);
}

// Shows the first count rows of the table and leaves the other labels alone: 4 stops before
// lblSold. count must not exceed baseFieldBindings.size().
void frmMain2::showBaseFields(const ProjectRecord &record, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        fieldLabels[i]->setText(toQ(record.*baseFieldBindings[i].field));
}

// The box has already changed when clicked arrives, so isChecked is the new state. Unticking hides
// the window, where the guide's own Close button unloads it.
void frmMain2::showOrHideGuide(const QCheckBox *box, WindowId guide)
{
    if (box->isChecked()) {
        registry().show(guide);
        return;
    }
    // A window that is not loaded yet is loaded, and stays hidden.
    registry().load(guide);
    registry().hide(guide);
}

// This handler and the five after it pair a box with the window id of its guide; defineWindows
// registers a factory for each of these ids from guideDefinitions.
void frmMain2::chkEngine_Click()
{
    showOrHideGuide(chkEngine, WindowId::frmEngine);
}

void frmMain2::chkBrakes_Click()
{
    showOrHideGuide(chkBrakes, WindowId::frmBrakes);
}

void frmMain2::chkTransmission_Click()
{
    showOrHideGuide(chkTransmission, WindowId::frmTransmission);
}

void frmMain2::chkElectrical_Click()
{
    showOrHideGuide(chkElectrical, WindowId::frmElectrical);
}

void frmMain2::chkChassis_Click()
{
    showOrHideGuide(chkChassis, WindowId::frmChassis);
}

void frmMain2::chkLubrication_Click()
{
    showOrHideGuide(chkLubrication, WindowId::frmLubrication);
}

} // namespace moltrax
