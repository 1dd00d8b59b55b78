/*
 * Shows the open project's file as a start panel of read-only boxes plus six panels of editable
 * custom fields, and writes the boxes back to the same file on request. The constructor builds the
 * controls, formLoad leaves them disabled, and an activation that reads the file fills and enables
 * them. Box arrays and binding tables share one index, so loading and saving are plain loops over
 * them. What no box holds, the picture path and the name of a file that could not be read, sits in
 * CustomState between a load and a save.
 */
#include "ui/custom/frmCustom.h"

#include "core/records/FileOps.h"
#include "ui/custom/CustomBindings.h"
#include "ui/custom/CustomState.h"
#include "ui/forms/ActivationWatch.h"
#include "ui/forms/Artwork.h"
#include "ui/forms/FileErrorText.h"
#include "ui/forms/Fonts.h"
#include "ui/forms/RecordDateTime.h"
#include "ui/forms/StoredText.h"
#include "ui/forms/Twips.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/platform/Platform.h"
#include "ui/platform/Text.h"
#include "ui/state/OpenProject.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>

#include <algorithm>
#include <tuple>

namespace moltrax {

namespace {

// The 43 leading blanks shift the text to the right in the title bar.
const QString windowCaption = QString(43, QLatin1Char(' ')) + QStringLiteral("Record Customized Motorcycle Work");

// The selectors depend on the "panel" and "role" properties and on the object names set while the
// controls are built. Renaming a control or dropping a property raises no error; the control just
// loses its colours.
const char *customStyle = R"(
QWidget[panel="true"] { background: black; }
QLabel[role="caption"] { color: rgb(192,64,0); }
QLabel[role="heading"], QLabel#lblTheShop { color: rgb(255,128,0); }
QWidget[panel="true"] QLineEdit, QWidget[panel="true"] QPlainTextEdit {
    background: white; color: black; border: 1px solid rgb(128,64,0); padding: 0px 1px; }
QWidget[panel="true"] QLineEdit:disabled { background: rgb(200,196,190); color: rgb(90,90,90); }
QFrame#Frame1 { background: black; border: 2px groove rgb(192,64,0); }
QPushButton#cmdSaveChanges, QPushButton#cmdBeforAfter, QPushButton#Command1 {
    background: rgb(255,128,0); color: black; border: 2px outset rgb(255,170,90); }
QPushButton#cmdStartUp { background: black; border: 2px outset rgb(192,64,0); }
QPushButton:pressed, QPushButton#cmdStartUp:pressed { border-style: inset; }
QPushButton#cmdSaveChanges:disabled, QPushButton#cmdStartUp:disabled {
    color: rgb(120,80,50); background: rgb(160,110,70); border: 2px solid rgb(140,95,60); }
)";

// Layout inside a panel, in pixels: the heading, then one row a single-line box.
constexpr int headingHeight = 18;
// The heading starts at 1 and is 18 high, so it ends at 19 and the first row follows 2 pixels
// below it.
constexpr int firstRowTop = 21;
// An upper limit: buildPanel moves the rows closer together when a panel without a multi-line box
// is too low for this distance.
constexpr int widestRowPitch = 21;
constexpr int panelMargin = 6;

QFont nina(double points, bool underline = false)
{
    return designFont(QStringLiteral("Nina"), points, true, underline);
}

// Drops the first three characters of the box name, so a box needs a three-letter prefix such as
// "txt" for its label to get a matching name.
QLabel *makeCaption(QWidget *panel, const QString &boxName, const QString &caption, QRect place)
{
    // Named after the box it labels: "txtYeard" is labelled by "lblYeard".
    QLabel *label = makeLabel(panel, QStringLiteral("lbl") + boxName.mid(3), caption, place, nina(8.25));
    label->setProperty("role", "caption");
    return label;
}

QWidget *makePanel(QWidget *parent, const char *name, QRect place)
{
    auto *panel = makeBox<QWidget>(parent, QString::fromLatin1(name), place);
    panel->setProperty("panel", true);
    panel->setAttribute(Qt::WA_StyledBackground);
    return panel;
}

// Measures in the same font makeCaption uses; a change of font in one place must be made in the
// other, or captions are cut off. The 6 extra pixels separate the caption from its box.
int captionWidth(std::initializer_list<const char *> captions)
{
    const QFontMetrics metrics(nina(8.25));
    int widest = 0;
    for (const char *caption : captions)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromLatin1(caption)));
    return widest + 6;
}

// The fields of a project file the window can show. A short file gives the fields it holds and empty ones after
// them; a file holding bytes no record file holds (a picture or other binary file opened as a project) is
// damaged beyond reading, since its garbage saved back would replace it.
std::expected<ProjectRecord, FileError> readStoredProject(const std::filesystem::path &path)
{
    // A failure to read is passed on unchanged; the check below adds a second kind of failure for
    // files that can be read but make no sense.
    auto read = readProjectFile(path, projectLongFieldCount);
    if (!read)
        return std::unexpected(read.error());
    const ProjectRecord &record = read->record;
    // A zero byte is the mark of binary content. std::string keeps its length apart from its
    // bytes, so the search also finds a zero in the middle of a field.
    const auto binary = [](const std::string &text) { return text.find('\0') != std::string::npos; };
    // The picture path is optional and is tested only when the file held one. One zero byte in any
    // of these fields rejects the whole file.
    const bool damaged = binary(record.year) || binary(record.make) || binary(record.model) || binary(record.bought) ||
                         binary(record.sold) || (record.picture && binary(*record.picture)) ||
                         std::ranges::any_of(record.custom, binary);
    if (damaged)
        return std::unexpected(FileError{path, "It holds no motorcycle project record"});
    return record;
}

} // namespace

// The flags name the minimize and close buttons but no maximize button, which fits the fixed size
// set in buildUi. Both state references are taken from the registry, so what is stored in them is
// seen by other users of the same state.
frmCustom::frmCustom(WindowRegistry &registry)
    : Form(registry, WindowId::frmCustom,
           Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      state(registry.state<CustomState>()), project(registry.state<OpenProject>())
{
    buildUi();
    // The activation may show a message; it runs once Qt has finished delivering the activation.
    connect(new ActivationWatch(this), &ActivationWatch::activated, this, &frmCustom::frmCustom_Activate,
            Qt::QueuedConnection);
}

// Picture1 has to be made first, since the label, the panels and Frame1 are created as its
// children.
void frmCustom::buildUi()
{
    setWindowTitle(windowCaption);
    setWindowIcon(QIcon(artwork(QStringLiteral("moltrax.svg"), QSize(64, 64))));
    setFixedSize(twips(18840), twips(9540));
    setStyleSheet(QString::fromLatin1(customStyle));

    Picture1 = makeBackground(this);

    lblTheShop = makeLabel(Picture1, QStringLiteral("lblTheShop"),
                           QStringLiteral("STAGE UPGRADES AND GENERAL MOTORCYCLE CUSTOMIZING"),
                           twipsRect(120, 0, 11295, 375), nina(13.5));

    buildStartPanel();
    // The six ranges join without gap or overlap: 8 to 22, 23 to 27, 28 to 33, 34 to 48, 49 to 50
    // and 51 to 55. showRecord and recordFromBoxes go through the whole customBoxes array, so a
    // field left out of these ranges would leave a null pointer there for them to use.
    picEngine = buildPanel("picEngine", QStringLiteral(" New Engine Details"), twipsRect(4440, 480, 4335, 4695), 8, 22);
    picFrame = buildPanel("picFrame", QStringLiteral("Frame"), twipsRect(8760, 480, 4935, 4695), 28, 33);
    picPainting = buildPanel("picPainting", QStringLiteral("Painting"), twipsRect(13680, 480, 4935, 4695), 23, 27);
    picForks = buildPanel("picForks", QStringLiteral("FORKS/FRONT END"), twipsRect(4440, 5160, 4335, 4335), 49, 50);
    picAccessories =
        buildPanel("picAccessories", QStringLiteral("Accessories"), twipsRect(8760, 5160, 4935, 4335), 34, 48);
    picWheels = buildPanel("picWheels", QStringLiteral("Wheels"), twipsRect(13680, 5160, 4935, 4335), 51, 55);

    Frame1 = makeBox<QFrame>(Picture1, QStringLiteral("Frame1"), twipsRect(120, 6720, 4335, 2775));
    // Leaves 16 pixels on either side. The three text buttons are 33 high and start at 58, 99 and
    // 140, which puts 8 pixels between them.
    const int buttonWidth = Frame1->width() - 32;
    cmdStartUp = makeButton(Frame1, QStringLiteral("cmdStartUp"), QString(),
                            QRect((Frame1->width() - twips(615)) / 2, 8, twips(615), twips(615)), nina(9.75));
    cmdStartUp->setIcon(QIcon(artwork(QStringLiteral("wrench.svg"), QSize(64, 64))));
    cmdStartUp->setIconSize(QSize(twips(615) - 8, twips(615) - 8));
    cmdStartUp->setToolTip(QStringLiteral("Input your customizations."));
    cmdSaveChanges = makeButton(Frame1, QStringLiteral("cmdSaveChanges"), QStringLiteral("&Save Changes"),
                                QRect(16, 58, buttonWidth, 33), nina(9.75));
    cmdSaveChanges->setToolTip(QStringLiteral("Save Custom Changes"));
    cmdBeforAfter = makeButton(Frame1, QStringLiteral("cmdBeforAfter"), QStringLiteral("View Before and After Pics"),
                               QRect(16, 99, buttonWidth, 33), nina(9.75));
    Command1 = makeButton(Frame1, QStringLiteral("Command1"), QStringLiteral("Exit Customizing"),
                          QRect(16, 140, buttonWidth, 33), nina(9.75));

    // Two small click areas without caption near the top; only their tooltips and the pointer tell of them.
    for (auto [area, name, tip, left] :
         {std::tuple{&Label2, "Label2", "Minimize", 6840}, std::tuple{&Label1, "Label1", "Exit", 7440}}) {
        *area = makeBox<ClickLabel>(Picture1, QString::fromLatin1(name), twipsRect(left, 240, 255, 255));
        (*area)->setToolTip(QString::fromLatin1(tip));
        (*area)->setCursor(Qt::PointingHandCursor);
        (*area)->raise();
    }

    connect(cmdStartUp, &QPushButton::clicked, this, &frmCustom::cmdStartUp_Click);
    connect(cmdSaveChanges, &QPushButton::clicked, this, &frmCustom::cmdSaveChanges_Click);
    connect(cmdBeforAfter, &QPushButton::clicked, this, &frmCustom::cmdBeforAfter_Click);
    connect(Command1, &QPushButton::clicked, this, &frmCustom::Command1_Click);
    connect(Label1, &ClickLabel::clicked, this, &frmCustom::Label1_Click);
    connect(Label2, &ClickLabel::clicked, this, &frmCustom::Label2_Click);
}

// Rows are 28 pixels apart from 14 down, so the five boxes start at 14, 42, 70, 98 and 126.
// startBoxes has room for five, which limits how many entries startBindings may have.
void frmCustom::buildStartPanel()
{
    picStartProject = makePanel(Picture1, "picStartProject", twipsRect(120, 480, 4335, 6375));
    const int labelWidth = captionWidth({"Year:", "Make:", "Model:", "Date Purchased:", "Date Sold:"});
    const int boxLeft = panelMargin + labelWidth;
    for (std::size_t i = 0; i < startBindings.size(); ++i) {
        const StartBinding &binding = startBindings[i];
        const QString name = QString::fromLatin1(binding.box);
        const int top = 14 + static_cast<int>(i) * 28;
        makeCaption(picStartProject, name, QString::fromLatin1(binding.caption),
                    QRect(panelMargin, top, labelWidth, 22));
        QLineEdit *box =
            makeBox<QLineEdit>(picStartProject, name, QRect(boxLeft, top, picStartProject->width() - boxLeft - 10, 22));
        box->setFont(nina(8.25));
        box->setText(QString::fromLatin1(binding.initialText));
        // The user can't edit these five values here, yet recordFromBoxes reads them from the
        // boxes, so a save writes back what the last load showed.
        box->setReadOnly(true);
        startBoxes[i] = box;
    }
    picMotorcycle = makeBox<QLabel>(picStartProject, QStringLiteral("picMotorcycle"), twipsRect(0, 2400, 4215, 3735));
    picMotorcycle->setAccessibleName(QStringLiteral("Project picture"));
    // Stretches the picture to fill the label, whatever its own proportions.
    picMotorcycle->setScaledContents(true);
}

QWidget *frmCustom::buildPanel(const char *name, const QString &heading, QRect place, std::size_t first,
                               std::size_t last)
{
    QWidget *panel = makePanel(Picture1, name, place);
    QLabel *title = makeLabel(panel, QString::fromLatin1(name) + QStringLiteral("Heading"), heading,
                              QRect(panelMargin, 1, panel->width() - 2 * panelMargin, headingHeight), nina(9.75, true));
    title->setProperty("role", "heading");

    // Turns the file's field numbers into a half-open range of table indexes. Fields 8 to 22
    // become 0 up to but not including 15, as the engine panel's first box is customBoxes[0]. The
    // subtraction is unsigned, so `first` must not be below projectFirstCustomField, nor `last`
    // below `first`.
    const std::size_t begin = first - projectFirstCustomField;
    const std::size_t end = last - projectFirstCustomField + 1;
    int labelWidth = 0;
    for (std::size_t i = begin; i < end; ++i)
        labelWidth = std::max(labelWidth, captionWidth({customBindings[i].caption}));
    const int boxLeft = panelMargin + labelWidth;
    const int boxWidth = panel->width() - boxLeft - panelMargin;
    // A panel of single-line boxes only shares its height out among them; a multi-line box below takes the rest.
    const bool endsMultiLine = customBindings[end - 1].multiLine;
    const int singles = static_cast<int>(end - begin) - (endsMultiLine ? 1 : 0);
    // With 15 single-line boxes in a panel 313 pixels high, (313 - 21 - 2) / 15 gives 19, so rows
    // stand 19 apart and boxes are 17 high. A panel holding just one multi-line box has no
    // singles, but takes the other branch and so doesn't divide by zero.
    const int pitch =
        endsMultiLine ? widestRowPitch : std::min(widestRowPitch, (panel->height() - firstRowTop - 2) / singles);

    for (std::size_t i = begin; i < end; ++i) {
        const CustomBinding &binding = customBindings[i];
        const QString boxName = QString::fromLatin1(binding.box);
        const int top = firstRowTop + static_cast<int>(i - begin) * pitch;
        QWidget *box = nullptr;
        // A multi-line box reaches down to the panel's bottom margin, so it has to be the last
        // field of its panel; rows after it would lie on top of it.
        if (binding.multiLine) {
            auto *lines = makeBox<QPlainTextEdit>(panel, boxName,
                                                  QRect(boxLeft, top, boxWidth, panel->height() - top - panelMargin));
            lines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            box = lines;
        } else {
            box = makeBox<QLineEdit>(panel, boxName, QRect(boxLeft, top, boxWidth, pitch - 2));
        }
        box->setFont(nina(8.25));
        setBoxText(box, QString::fromLatin1(binding.initialText));
        makeCaption(panel, boxName, QString::fromLatin1(binding.caption),
                    QRect(panelMargin, top, labelWidth, pitch - 2));
        // Stored under the index in the whole table, not the row within the panel, which keeps
        // customBoxes in step with customBindings across all panels.
        customBoxes[i] = box;
    }
    return panel;
}

// Everything disabled here stays so until frmCustom_Activate has read a project file.
void frmCustom::formLoad()
{
    cmdSaveChanges->setEnabled(false);
    cmdStartUp->setEnabled(false);
    for (QLineEdit *box : startBoxes)
        box->setEnabled(false);
    // Without a primary screen the window keeps the position it has.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Reads the file anew on each activation, so coming back from another program window replaces text
// typed here but not saved. Each early return leaves the boxes and the enabled state as they were.
void frmCustom::frmCustom_Activate()
{
    const QString file = project.file;
    if (file.isEmpty())
        return;
    const std::filesystem::path path = toPath(file);
    if (!fileExists(path)) {
        // Nothing stored is left to protect: a save may write the file again.
        if (state.unreadableFile == file)
            state.unreadableFile.clear();
        return;
    }
    auto read = readStoredProject(path);
    if (!read) {
        // The window keeps what it shows, and a save will not put that in place of what could not be read.
        state.unreadableFile = file;
        platform().message(fileErrorText(QStringLiteral("read"), read.error()));
        return;
    }
    state.unreadableFile.clear();
    // No box shows this path. It is kept so that recordFromBoxes can put it back; otherwise a save
    // would drop the project's picture from the file.
    state.loadedPicturePath = read->picture;
    showRecord(*read);
    // The image comes from the open project's state; the path just read is not opened here.
    picMotorcycle->setPixmap(project.picture);
    cmdStartUp->setEnabled(true);
    cmdSaveChanges->setEnabled(true);
    for (QLineEdit *box : startBoxes)
        box->setEnabled(true);
}

// Each start binding holds a pointer to a ProjectRecord member, so the table alone decides which
// field goes to which box.
void frmCustom::showRecord(const ProjectRecord &record)
{
    for (std::size_t i = 0; i < startBindings.size(); ++i)
        startBoxes[i]->setText(fromStored(record.*startBindings[i].field));
    for (std::size_t i = 0; i < customBindings.size(); ++i)
        setBoxText(customBoxes[i], fromStored(record.custom[i]));
}

// The reverse of showRecord, and it has to cover the same fields, because saveChanges writes this
// record as the project's whole content. The time is taken anew at each call.
ProjectRecord frmCustom::recordFromBoxes() const
{
    ProjectRecord record;
    for (std::size_t i = 0; i < startBindings.size(); ++i)
        record.*startBindings[i].field = toStored(startBoxes[i]->text());
    record.picture = state.loadedPicturePath;
    record.written = toRecordDateTime(platform().now());
    for (std::size_t i = 0; i < customBindings.size(); ++i)
        record.custom[i] = toStored(boxText(customBoxes[i]));
    return record;
}

void frmCustom::saveChanges()
{
    const QString file = project.file;
    const std::filesystem::path path = toPath(file);
    // Refuses only while the same file is still open and still exists. Opening another project, or
    // deleting the file, lifts the refusal without a new read.
    if (!state.unreadableFile.isEmpty() && state.unreadableFile == file && fileExists(path)) {
        const FileError refused{path, "Its stored details could not be read, so they were left as they are"};
        platform().message(fileErrorText(QStringLiteral("saved"), refused));
        return;
    }
    // The long form is written because the record carries the custom fields.
    if (auto written = writeProjectFile(path, recordFromBoxes(), ProjectForm::Long); !written) {
        platform().message(fileErrorText(QStringLiteral("saved"), written.error()));
        return;
    }
    platform().message(QStringLiteral("Your changes were made successfully."));
}

void frmCustom::cmdSaveChanges_Click()
{
    saveChanges();
}

// An answer other than Yes skips the save, but the before and after window opens in each case,
// even when the save was refused or failed; saveChanges reports that itself.
void frmCustom::cmdBeforAfter_Click()
{
    if (platform().message(QStringLiteral("Would you like to save your customize changes \r\nfor this project?"),
                           MessageStyle::YesNoCritical, QStringLiteral("Warning")) == Answer::Yes)
        saveChanges();
    registry().show(WindowId::frmBeforeAfter);
}

// Takes the user's word and does not compare the boxes with the file. Yes hides the window;
// otherwise it stays open with the cursor in the first custom box.
void frmCustom::Command1_Click()
{
    if (platform().message(QStringLiteral("Have you saved all your changes \r\nto this motorcycle project?"),
                           MessageStyle::YesNoCritical, QStringLiteral("Warning")) == Answer::Yes) {
        registry().hide(id());
        return;
    }
    customBoxes[0]->setFocus(); // txtYeard, the engine panel's "Year:"
}

void frmCustom::cmdStartUp_Click()
{
    platform().message(QStringLiteral("Document and save your motorcycle customizations"));
}

// Unlike "Exit Customizing", this leaves without asking about unsaved changes, and brings up the
// main window before hiding this one.
void frmCustom::Label1_Click()
{
    registry().show(WindowId::frmMain2);
    registry().hide(id());
}

void frmCustom::Label2_Click()
{
    registry().minimize(id());
}

} // namespace moltrax
