/*
 * Shows two pictures side by side and prints them as one page. The left one is taken from the
 * shared OpenProject state at each activation, so it follows the project open at that moment. The
 * right one comes from a file the user picks and is held only by its label, not by the project.
 * Printing works on the window itself, so whatever the window shows at that moment matters to the
 * page.
 */
#include "ui/custom/frmBeforeAfter.h"

#include "core/model/projects/ProjectFile.h"
#include "core/records/FileOps.h"
#include "ui/forms/ActivationWatch.h"
#include "ui/forms/Artwork.h"
#include "ui/forms/Controls.h"
#include "ui/forms/Fonts.h"
#include "ui/forms/Pictures.h"
#include "ui/forms/Twips.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/platform/Text.h"
#include "ui/state/OpenProject.h"

#include <QFileInfo>

namespace moltrax {

namespace {

// The 105 leading blanks push the words to the right along the title bar.
const QString windowCaption = QString(105, QLatin1Char(' ')) + QStringLiteral("Before and After");

// The parent owns the label. Scaled contents stretch a picture to the whole rectangle without
// keeping its proportions, so a tall photo comes out widened.
QLabel *makeImage(QWidget *parent, const QString &name, QRect place)
{
    auto *image = new QLabel(parent);
    image->setObjectName(name);
    image->setGeometry(place);
    image->setScaledContents(true);
    return image;
}

} // namespace

// The flags leave out a maximize button, in keeping with the fixed size set in buildUi.
frmBeforeAfter::frmBeforeAfter(WindowRegistry &registry)
    : Form(registry, WindowId::frmBeforeAfter,
           Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      project(registry.state<OpenProject>())
{
    buildUi();
    // The watch is a child of the window and goes with it. Being queued, the handler runs after Qt
    // has finished delivering the activation.
    connect(new ActivationWatch(this), &ActivationWatch::activated, this, &frmBeforeAfter::frmBeforeAfter_Activate,
            Qt::QueuedConnection);
}

void frmBeforeAfter::buildUi()
{
    setWindowTitle(windowCaption);
    setWindowIcon(QIcon(artwork(QStringLiteral("moltrax.svg"), QSize(64, 64))));
    setFixedSize(twips(14865), twips(7155));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, rgb(255, 192, 128));
    setPalette(colours);
    setAutoFillBackground(true);

    Image1 = makeImage(this, QStringLiteral("Image1"), twipsRect(0, 0, 7455, 5535));
    Image1->setAccessibleName(QStringLiteral("Before picture"));
    // Image1 ends at 7455 and this one starts at 7440, so they overlap by 15 twips and no strip of
    // background shows between them.
    Image2 = makeImage(this, QStringLiteral("Image2"), twipsRect(7440, 0, 7335, 5535));
    Image2->setAccessibleName(QStringLiteral("After picture"));
    Label1 = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Before"), twipsRect(1440, 5640, 3735, 375),
                       designFont(QStringLiteral("MS Sans Serif"), 18, true), {}, Qt::AlignCenter);
    Label2 = makeLabel(this, QStringLiteral("Label2"), QStringLiteral("After"), twipsRect(9000, 5640, 4935, 375),
                       designFont(QStringLiteral("MS Serif"), 18, true), {}, Qt::AlignCenter);
    Command1 = makeButton(this, QStringLiteral("Command1"), QStringLiteral("Print"), twipsRect(6240, 5760, 2175, 495),
                          designFont(QStringLiteral("Nina"), 14.25, true));
    cmdAdd = makeButton(this, QStringLiteral("cmdAdd"), QStringLiteral("Add After Picture"),
                        twipsRect(5520, 6480, 3855, 495), designFont(QStringLiteral("MS Sans Serif"), 18, true));

    connect(Command1, &QPushButton::clicked, this, &frmBeforeAfter::Command1_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmBeforeAfter::cmdAdd_Click);
}

void frmBeforeAfter::frmBeforeAfter_Activate()
{
    // With no project open, or its file gone from the disk, the handler leaves Image1 showing what
    // it had.
    const QString file = project.file;
    if (file.isEmpty() || !fileExists(toPath(file)))
        return;
    // The after picture is not touched.
    Image1->setPixmap(project.picture);
}

void frmBeforeAfter::cmdAdd_Click()
{
    // The save dialog only picks an existing picture: it never asks about replacing one.
    cdlCommon.initDir.clear();
    // The pattern admits files of every kind, so the choice may turn out not to be a picture; that
    // is tested after loading.
    cdlCommon.filter = QStringLiteral("Motorcycle Pictures (*.*)|*.*|");
    cdlCommon.title = QStringLiteral("Find Picture and Save");
    platform().showSave(cdlCommon, this);
    const QString path = cdlCommon.fileName;
    if (path.isEmpty())
        return;
    // The list is never read back; a folder that refuses it (a camera card, a read-only share) is skipped, as
    // the main window's Add Picture does.
    (void)appendPictureListLine(std::string(pictureListFileName), {toStd(path)});
    const QPixmap picture = loadPicture(path);
    if (picture.isNull()) {
        // A null pixmap does not say why loading failed, so the file's existence decides which
        // reason is given. Image2 keeps its earlier picture in both cases.
        const QString reason = QFileInfo::exists(path) ? QStringLiteral("It is not a picture this program can show.")
                                                       : QStringLiteral("No such file exists.");
        // Both values go into one arg call, which fills the places in a single pass: a path such
        // as "a%2.jpg" keeps its "%2" instead of having the reason put there.
        platform().message(QStringLiteral("The picture could not be shown:\n%1\n%2").arg(path, reason));
        return;
    }
    Image2->setPixmap(picture);
}

void frmBeforeAfter::Command1_Click()
{
    // Hidden before printing so that the buttons stay off the page, and shown again afterwards; an
    // early return added between would leave the window without them.
    Command1->hide();
    cmdAdd->hide();
    platform().printWindow(this, QStringLiteral("Before and after"), PageOrientation::Landscape);
    Command1->show();
    cmdAdd->show();
}

} // namespace moltrax
