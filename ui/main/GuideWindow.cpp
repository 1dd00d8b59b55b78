/*
 * Gives the six troubleshooting guides one shared window, told apart by a row of a table. A row
 * fixes a window's caption, size, background, control names and text resource; the constructor
 * binds the window to its row, and buildUi makes the controls from it, taking the text through
 * guideText. After that the controls hold what changes: Enlarge_Click swaps the font between two
 * sizes, and Close_Click unloads the window through the registry.
 */
#include "ui/main/GuideWindow.h"

#include "ui/forms/Artwork.h"
#include "ui/forms/Fonts.h"
#include "ui/forms/Twips.h"
#include "ui/forms/WindowRegistry.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QScrollBar>

namespace moltrax {

// Captions, sizes and places of the six guides; places in twips.
// clang-format off
const std::array<GuideDefinition, 6> guideDefinitions = {{
    {WindowId::frmEngine, "chkEngine", "Engine Problems", 39, 7470, 9240, false, "Text1", 8535, false,
     ":/guides/engine.txt", 3321, "Command1", 960, 8760, 3360, 8640, "Check1", 5040, 8760},
    {WindowId::frmBrakes, "chkBrakes", "Brake Problems", 41, 7455, 9240, false, "Text1", 8415, true,
     ":/guides/brakes.txt", 2434, "Command1", 1080, 8640, 3360, 8640, "Check1", 4920, 8640},
    {WindowId::frmTransmission, "chkTransmission", "Transmission Problems", 35, 7470, 9270, false, "Text1", 8415, false,
     ":/guides/transmission.txt", 1947, "Command1", 1080, 8640, 3360, 8640, "Check1", 4680, 8640},
    {WindowId::frmElectrical, "chkElectrical", "Electrical Problems", 35, 7470, 9255, false, "Text2", 8415, true,
     ":/guides/electrical.txt", 3673, "Command2", 1200, 8640, 3480, 8640, "Check2", 4800, 8640},
    {WindowId::frmChassis, "chkChassis", "Chassis Problems", 41, 7440, 9225, true, "Text1", 8175, false,
     ":/guides/chassis.txt", 4305, "Command1", 840, 8520, 3360, 8520, "Check1", 5160, 8520},
    {WindowId::frmLubrication, "chkLubrication", "Lubrication Problems", 36, 7485, 9210, false, "Text1", 8415, true,
     ":/guides/lubrication.txt", 462, "Command1", 960, 8640, 3240, 8640, "Check1", 4800, 8640},
}};
// clang-format on

QString guideText(const GuideDefinition &guide)
{
    // Has to stay ahead of the open, because the guide texts have ":/" resource paths.
    loadResources();
    QFile file(QString::fromLatin1(guide.resource));
    // A resource that cannot be opened gives an empty string, so the window still opens, with an
    // empty text box.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The member is a reference bound to the parameter of the same name, so the row must outlive the
// window; the rows of guideDefinitions last as long as the program. The flags leave out a maximize
// button.
GuideWindow::GuideWindow(WindowRegistry &registry, const GuideDefinition &guide)
    : Form(registry, guide.window,
           Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      guide(guide)
{
    buildUi();
}

void GuideWindow::buildUi()
{
    setWindowTitle(QString(guide.leadingSpaces, QLatin1Char(' ')) + QString::fromLatin1(guide.title));
    setWindowIcon(artwork(QStringLiteral("moltrax.svg")));
    // The border may be dragged; nothing inside moves with it.
    resize(twips(guide.clientWidth), twips(guide.clientHeight));
    // Starts from a copy of the window's palette and replaces only the Window role, the
    // background. Of the six rows only the chassis guide asks for black.
    QPalette windowColours = palette();
    windowColours.setColor(QPalette::Window, guide.blackBackground
                                                 ? QColor(Qt::black)
                                                 : QApplication::palette("QMenu").color(QPalette::WindowText));
    setPalette(windowColours);
    setAutoFillBackground(true);

    text = new QPlainTextEdit(this);
    text->setObjectName(QString::fromLatin1(guide.textBox));
    text->setAccessibleName(QString::fromLatin1(guide.title));
    text->setGeometry(twipsRect(0, 0, 7455, guide.textHeight));
    QPalette textColours = text->palette();
    textColours.setColor(QPalette::Base, rgb(255, 255, 128));
    textColours.setColor(QPalette::Text, Qt::black);
    text->setPalette(textColours);
    // The starting size has to be guideSmallPoints, because Enlarge_Click knows only the two sizes
    // and the toggle starts unpressed.
    text->setFont(designFont(QStringLiteral("Times New Roman"), guideSmallPoints, true));
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setPlainText(guideText(guide));
    // Where the row says false, as for the engine guide, the user can type in the box; nothing in
    // this class saves what is typed.
    text->setReadOnly(guide.readOnly);

    const QFont buttonFont = designFont(QStringLiteral("Times New Roman"), 14.25, true);
    closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QString::fromLatin1(guide.closeButton));
    closeButton->setGeometry(twipsRect(guide.closeLeft, guide.closeTop, 1455, 375));
    closeButton->setFont(buttonFont);

    picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setAccessibleName(QStringLiteral("Troubleshooting"));
    picture->setGeometry(twipsRect(guide.pictureLeft, guide.pictureTop, 1095, 495));
    picture->setStyleSheet(QStringLiteral("background: black;"));
    picture->setAlignment(Qt::AlignCenter);
    // The picture is a 495 twip square, as high as its label, centred in the label's width of 1095
    // with 300 twips on each side.
    picture->setPixmap(artwork(QStringLiteral("wrench.svg"), QSize(twips(495), twips(495))));

    // A check box drawn as a push button: it stays pressed while ticked.
    enlargeToggle = new QPushButton(QStringLiteral("Enlarge"), this);
    enlargeToggle->setObjectName(QString::fromLatin1(guide.enlargeToggle));
    enlargeToggle->setCheckable(true);
    enlargeToggle->setGeometry(twipsRect(guide.enlargeLeft, guide.enlargeTop, 1455, 375));
    enlargeToggle->setFont(buttonFont);

    connect(closeButton, &QPushButton::clicked, this, &GuideWindow::Close_Click);
    connect(enlargeToggle, &QPushButton::clicked, this, &GuideWindow::Enlarge_Click);
}

void GuideWindow::formLoad()
{
    // All six open at the same place, over one another.
    registry().move(id(), 5600, 1690);
}

void GuideWindow::Enlarge_Click()
{
    // The font size decides, not whether the toggle shows pressed; both start in step.
    QFont font = text->font();
    // Comparing doubles exactly works because 9 and 14.25 both have exact binary forms. A font of
    // some other size fails both tests and is set again unchanged.
    if (font.pointSizeF() == guideSmallPoints)
        font.setPointSizeF(guideLargePoints);
    else if (font.pointSizeF() == guideLargePoints)
        font.setPointSizeF(guideSmallPoints);
    text->setFont(font);
}

void GuideWindow::Close_Click()
{
    registry().unload(id());
}

} // namespace moltrax
