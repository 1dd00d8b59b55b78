/*
 * Keeps one service alert, a date and a message, in files in the Moltrax folder and lets the user
 * set, see and delete it. formLoad looks up the folder first, since reading, writing and deleting
 * all use it, then fills the date lists and shows the stored alert. Setting an alert writes it and
 * then reads the file again, so the window shows what was stored rather than what was typed. Text
 * for the alert box goes through setAlertBox, whether it comes from the file or from the main
 * window's check by way of showDueAlert.
 */
#include "ui/service/frmServiceDate.h"

#include "core/model/alert/AlertDate.h"
#include "core/model/alert/ServiceAlert.h"
#include "core/records/FileOps.h"
#include "ui/forms/Controls.h"
#include "ui/forms/FileErrorText.h"
#include "ui/forms/Fonts.h"
#include "ui/forms/LocaleText.h"
#include "ui/forms/StoredText.h"
#include "ui/forms/Twips.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/platform/MoltraxFolder.h"
#include "ui/platform/Platform.h"
#include "ui/platform/Text.h"

#include <QGuiApplication>
#include <QScreen>

namespace moltrax {

namespace {

// Both sizes are in twips, 1440 to the inch, so 3675 is 245 pixels at 96 dots per inch; the places
// given to twipsRect in buildUi use the same unit.
constexpr int windowWidth = 3675;
constexpr int windowHeight = 5610;

const QColor darkGrey(64, 64, 64);
const QColor lightYellow(255, 255, 192);
const QColor red(255, 0, 0);
const QColor green(0, 255, 0);

// The month, day and year lists, in ascending order and never sorted again.
QStringList numbers(int first, int last, int width)
{
    // The width is a minimum filled up with zeros: 7 at width 2 gives "07", while 2012 at width 4
    // stays as it is. Both ends are included, so 2012 to 2032 makes 21 items.
    QStringList items;
    for (int n = first; n <= last; ++n)
        items << QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
    return items;
}

} // namespace

frmServiceDate::frmServiceDate(WindowRegistry &registry)
    : Form(registry, WindowId::frmServiceDate,
           Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    buildUi();
}

void frmServiceDate::buildUi()
{
    resize(twips(windowWidth), twips(windowHeight));
    setAutoFillBackground(true);
    paint(this, QPalette::Window, darkGrey);

    const QFont labelFont = designFont(QStringLiteral("Nina"), 9.75);
    const QColor labelColour = QGuiApplication::palette().color(QPalette::Light);
    const auto topLeft = Qt::AlignLeft | Qt::AlignTop;
    const QFont controlFont = designFont(QStringLiteral("MS Sans Serif"), 8.25);

    Label1 = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Enter Service Alert Date:"),
                       twipsRect(960, 120, 1815, 495), labelFont, labelColour, topLeft);
    Label1->setToolTip(QStringLiteral("This is the date you will be reminded"));
    Label1->setWordWrap(true);
    // The three boxes differ only in name and left edge. The edges lie 1080 twips apart, which at
    // a width of 975 leaves gaps of 105.
    auto makeCombo = [&](const char *name, int left) {
        auto *combo = makeBox<QComboBox>(this, QString::fromLatin1(name), twipsRect(left, 360, 975, 315));
        // Editable, so that a box can show a caption such as "Month", which is no item of its
        // list, and can take a typed value. cmdSet_Click therefore reads the text and not the
        // chosen index.
        combo->setEditable(true);
        // Typed text stays in the box; the lists keep exactly their own items.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setFont(controlFont);
        return combo;
    };
    cboMonth = makeCombo("cboMonth", 240);
    cboDay = makeCombo("cboDay", 1320);
    cboYear = makeCombo("cboYear", 2400);
    cboMonth->setAccessibleName(QStringLiteral("Alert month"));
    cboDay->setAccessibleName(QStringLiteral("Alert day"));
    cboYear->setAccessibleName(QStringLiteral("Alert year"));
    Label2 = makeLabel(this, QStringLiteral("Label2"), QStringLiteral("Describe Service Alert Reminder:"),
                       twipsRect(600, 840, 2535, 255), labelFont, labelColour, topLeft);

    txtService = makeBox<QPlainTextEdit>(this, QStringLiteral("txtService"), twipsRect(120, 1080, 3375, 1095));
    txtService->setFont(controlFont);
    cmdSet = makeButton(this, QStringLiteral("cmdSet"), QStringLiteral("&Set Service Alert Reminder"),
                        twipsRect(120, 2280, 2175, 495), controlFont);
    Command2 = makeButton(this, QStringLiteral("Command2"), QStringLiteral("&Clear Text"),
                          twipsRect(2400, 2280, 1095, 495), controlFont);
    Command1 = makeButton(this, QStringLiteral("Command1"), QStringLiteral("&Exit Service Alert Window"),
                          twipsRect(120, 2880, 3375, 495), controlFont);

    Line1 = makeLine(this, QStringLiteral("Line1"), twipsRect(0, 3480, windowWidth, 15), green);
    lblService = makeLabel(this, QStringLiteral("lblService"), QStringLiteral("Service Alert Reminder Information:"),
                           twipsRect(480, 3480, 2655, 255), labelFont, labelColour, topLeft);
    txtAlert = makeBox<QPlainTextEdit>(this, QStringLiteral("txtAlert"), twipsRect(120, 3720, 3375, 1095));
    txtAlert->setFont(designFont(QStringLiteral("Nina"), 9.75, true));
    paint(txtAlert, QPalette::Base, lightYellow);
    paint(txtAlert, QPalette::Text, red);
    for (QPlainTextEdit *box : {txtService, txtAlert})
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdDeleteAlert = makeButton(this, QStringLiteral("cmdDeleteAlert"), QStringLiteral("&Delete This Service Alert?"),
                                twipsRect(120, 4920, 3375, 495), controlFont);
    // No alert has been read yet; showDueAlert turns the button on once one is shown.
    cmdDeleteAlert->setEnabled(false);

    connect(cmdSet, &QPushButton::clicked, this, &frmServiceDate::cmdSet_Click);
    connect(Command2, &QPushButton::clicked, this, &frmServiceDate::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &frmServiceDate::Command1_Click);
    connect(cmdDeleteAlert, &QPushButton::clicked, this, &frmServiceDate::cmdDeleteAlert_Click);
}

void frmServiceDate::formLoad()
{
    folder = moltraxFolder();
    // The window has its size from buildUi by now, so its middle can be laid on the middle of the
    // screen area free of task bars. With no screen it stays where it is.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setWindowTitle(dayText(platform().today()));
    // Days run to 31 whatever the month, so whether the three parts make a date is left to
    // readAlertDate in cmdSet_Click.
    const std::pair<QComboBox *, QStringList> lists[] = {
        {cboMonth, numbers(1, 12, 2)}, {cboDay, numbers(1, 31, 2)}, {cboYear, numbers(2012, 2032, 4)}};
    const QString captions[] = {QStringLiteral("Month"), QStringLiteral("Day"), QStringLiteral("Year")};
    for (std::size_t i = 0; i < std::size(lists); ++i) {
        lists[i].first->addItems(lists[i].second);
        // Filling a list picks its first item; the box shows its caption until the user chooses.
        lists[i].first->setEditText(captions[i]);
    }
    showAlertState();
}

void frmServiceDate::showAlertState()
{
    // With no alert file the box and the Delete button stay as they are, which on loading means
    // empty and disabled.
    if (!fileExists(alertFilePath(folder)))
        return;
    // A file that cannot be read holds no record line, as far as the window can tell.
    ServiceAlert alert;
    if (auto read = readServiceAlert(folder))
        alert = std::move(*read);
    if (alert.isSet()) {
        showAlert(alert);
    } else if (alert.isBlank()) {
        setAlertBox(QStringLiteral("No Service Alerts At This Time"));
        cmdDeleteAlert->setEnabled(false);
    }
}

// Takes the same way as an alert from the main window's check, so both fill the box and enable
// Delete alike.
void frmServiceDate::showAlert(const ServiceAlert &alert)
{
    showDueAlert(fromStored(serviceAlertText(alert)));
}

void frmServiceDate::showDueAlert(const QString &alertText)
{
    // The check gives the same text at every tick; setting it only when it changed keeps the user's place in the
    // box.
    setAlertBox(alertText);
    cmdDeleteAlert->setEnabled(true);
}

void frmServiceDate::setAlertBox(const QString &text)
{
    // alertBoxText holds no value until the first call, so the first text is set even when it is
    // empty.
    if (alertBoxText == text)
        return;
    // The whole text is remembered, not the shortened one shown, so a long alert also compares
    // equal at the next check and is not laid out again.
    alertBoxText = text;
    // Laying out a long text without breaks takes time that grows with the square of its length: a box shows what
    // a person reads, and says where the rest is.
    constexpr qsizetype shownLength = 64 * 1024;
    if (text.size() <= shownLength) {
        txtAlert->setPlainText(text);
        return;
    }
    // A text of 70000 characters shows its first 65536 and says that 4464 more are in the file,
    // counted in UTF-16 units as QString does.
    txtAlert->setPlainText(text.left(shownLength) +
                           QStringLiteral("\n\n[The alert goes on for %1 more characters; the whole of it is in %2]")
                               .arg(text.size() - shownLength)
                               .arg(shownPath(alertFilePath(folder))));
}

// Checks the message first and then the date, and leaves the stored alert untouched when either is
// refused.
void frmServiceDate::cmdSet_Click()
{
    setWindowTitle(QString());
    if (txtService->toPlainText().isEmpty()) {
        platform().message(QStringLiteral("Please type your service alert message in the text box to continue."));
        return;
    }
    // Chosen items give a text such as "03/07/2025"; boxes left at their captions give
    // "Month/Day/Year", for the check below to turn down.
    const QString dateText =
        cboMonth->currentText() + QLatin1Char('/') + cboDay->currentText() + QLatin1Char('/') + cboYear->currentText();
    // Only whether the date can be read counts here; the file gets the text as it was entered.
    if (!readAlertDate(toStd(dateText))) {
        platform().message(QStringLiteral("Please enter the service alert date. This is the date you want to be "
                                          "alerted each time Moltrax is started."));
        return;
    }
    // The date is converted with toStd but the message with toStored, so each has to come back
    // through its own partner, toQ and fromStored, as in the announcement below.
    if (const auto written = writeServiceAlert(folder, {toStd(dateText), toStored(txtService->toPlainText())});
        !written) {
        // Never announce the alert still on disk as the new one; the alert box below shows what is stored.
        platform().message(fileErrorText(QStringLiteral("saved"), written.error()));
    } else if (fileExists(alertFilePath(folder))) {
        // The announcement quotes the file and not the boxes; if reading back fails, none is made.
        if (const auto stored = readServiceAlert(folder))
            platform().message(QStringLiteral("New Service Alert Added. On ") + toQ(stored->dateText) +
                               QStringLiteral(" Moltrax will alert you with this message: ") +
                               fromStored(stored->message));
    }
    showAlertState();
}

void frmServiceDate::cmdDeleteAlert_Click()
{
    const auto deleted = deleteServiceAlert(folder);
    // Returning before anything is cleared keeps the alert and the typed message in view after a
    // failure.
    if (!deleted) {
        // The error's path tells which file the deletion stopped at: the alert file is reported as
        // not emptied, another one as not deleted.
        const bool alertFile = deleted.error().path == alertFilePath(folder);
        platform().message(
            fileErrorText(alertFile ? QStringLiteral("emptied") : QStringLiteral("deleted"), deleted.error()));
        return;
    }
    if (*deleted == AlertDeletion::MarkerDeleted) {
        // This also resets alertBoxText, so the same alert set again later counts as changed and
        // is shown.
        setAlertBox(QString());
        txtService->clear();
        platform().message(QStringLiteral("Service Alert Was Deleted"));
    }
}

// Empties only the message being typed; the stored alert and the box that shows it stay.
void frmServiceDate::Command2_Click()
{
    txtService->clear();
}

void frmServiceDate::Command1_Click()
{
    registry().unload(id());
}

} // namespace moltrax
