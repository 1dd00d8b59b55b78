/*
 * Lets the user edit the cost lines of one service file in a table, with a running total and a
 * strip of receipts below it. Loading takes the file's name and folder from the shared
 * OpenServiceFile state, reads the costs and turns each line into a row. From then on the table
 * itself holds the data, and typedLines turns its rows back into cost lines for both the total and
 * Save. Lines read off an invoice arrive through the shared InvoiceReview state, which the review
 * window fills while it is shown modally. Rows reach the costs file only through Save, whereas
 * receipts are attached at once.
 */
#include "ui/costs/frmServiceCosts.h"

#include "core/model/service/ServiceDate.h"
#include "ui/costs/ReceiptStrip.h"
#include "ui/forms/Artwork.h"
#include "ui/forms/Controls.h"
#include "ui/forms/FileErrorText.h"
#include "ui/forms/Fonts.h"
#include "ui/forms/LaidOut.h"
#include "ui/forms/MoneyText.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/platform/Platform.h"
#include "ui/platform/Text.h"
#include "ui/state/InvoiceReview.h"
#include "ui/state/OpenServiceFile.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace moltrax {

namespace {

// Column indexes of lstLines, in the same order as its header labels; the cell lookups all go
// through them.
enum Column { KindColumn, DescriptionColumn, AmountColumn };

// The order in which the kinds are offered. Each entry carries its enum value as item data, so
// reordering this list does not change what a row means.
constexpr std::array<ServiceCostKind, 4> kinds = {ServiceCostKind::Parts, ServiceCostKind::Labour, ServiceCostKind::Tax,
                                                  ServiceCostKind::Other};

} // namespace

// Builds the controls only. What belongs to a particular service is filled in by formLoad.
frmServiceCosts::frmServiceCosts(WindowRegistry &registry)
    : Form(registry, WindowId::frmServiceCosts,
           Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    buildUi();
}

void frmServiceCosts::buildUi()
{
    auto *layout = laidOutWindow(this, QStringLiteral("Costs and Receipts"), QStringLiteral("wrench.svg"), {});
    // The title label is made by laidOutWindow and found here by its object name; formLoad writes
    // to it without a null check, so the two names must agree.
    lblTitle = findChild<QLabel *>(QStringLiteral("lblTitle"));

    lstLines = named(new QTableWidget(0, 3, this), "lstLines");
    lstLines->setHorizontalHeaderLabels(
        {QStringLiteral("Kind"), QStringLiteral("Description"), QStringLiteral("Amount")});
    lstLines->setAccessibleName(QStringLiteral("Cost lines of the service"));
    lstLines->verticalHeader()->hide();
    lstLines->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstLines->setSelectionMode(QAbstractItemView::SingleSelection);
    lstLines->horizontalHeader()->setSectionResizeMode(DescriptionColumn, QHeaderView::Stretch);
    lstLines->setColumnWidth(KindColumn, 110);
    lstLines->setColumnWidth(AmountColumn, 120);
    lstLines->setMinimumSize(480, 200);
    lstLines->setStyleSheet(listStyleSheet(QStringLiteral("QTableWidget")));
    // itemChanged also fires when code sets an item, not only when the user types, which is why
    // addLineRow has to silence the table.
    connect(lstLines, &QTableWidget::itemChanged, this, &frmServiceCosts::lstLines_Changed);
    layout->addWidget(lstLines, 1);

    auto *lineRow = new QHBoxLayout;
    cmdAddLine = named(new QPushButton(QStringLiteral("Add &Line"), this), "cmdAddLine");
    cmdRemoveLine = named(new QPushButton(QStringLiteral("&Remove Line"), this), "cmdRemoveLine");
    cmdReadInvoice = named(new QPushButton(QStringLiteral("Rea&d from Invoice..."), this), "cmdReadInvoice");
    cmdReadInvoice->setToolTip(QStringLiteral("Read the lines off a photo, scan or PDF of the shop's invoice"));
    lblTotal = named(new QLabel(this), "lblTotal");
    lblTotal->setFont(designFont(QStringLiteral("Times New Roman"), 12, true));
    paint(lblTotal, QPalette::WindowText, Qt::white);
    lineRow->addWidget(cmdAddLine);
    lineRow->addWidget(cmdRemoveLine);
    lineRow->addWidget(cmdReadInvoice);
    lineRow->addStretch(1);
    lineRow->addWidget(lblTotal);
    layout->addLayout(lineRow);
    connect(cmdAddLine, &QPushButton::clicked, this, &frmServiceCosts::cmdAddLine_Click);
    connect(cmdRemoveLine, &QPushButton::clicked, this, &frmServiceCosts::cmdRemoveLine_Click);
    connect(cmdReadInvoice, &QPushButton::clicked, this, &frmServiceCosts::cmdReadInvoice_Click);

    lblProblem = named(new QLabel(this), "lblProblem");
    lblProblem->setWordWrap(true);
    paint(lblProblem, QPalette::WindowText, laidOut::orange);
    lblProblem->hide();
    layout->addWidget(lblProblem);

    // Attached at once, as the files are copied in: they need no Save.
    receipts = new ReceiptStrip(platform(), this);
    layout->addWidget(receipts);

    auto *buttons = new QHBoxLayout;
    cmdSave = named(new QPushButton(QStringLiteral("&Save"), this), "cmdSave");
    cmdCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    connect(cmdSave, &QPushButton::clicked, this, &frmServiceCosts::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmServiceCosts::cmdCancel_Click);

    // Escape takes the same path as the Cancel button, so typed rows are dropped without a
    // question.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &frmServiceCosts::cmdCancel_Click);
    resize(640, 560);
}

// Fills the window for the service file open now. The file name, costs path and currency are kept
// in members, so a later Save writes to the file that was loaded here.
void frmServiceCosts::formLoad()
{
    const OpenServiceFile &open = registry().state<OpenServiceFile>();
    serviceFile = toStd(open.fileName);
    costsFile = toPath(open.folder) / serviceCostsFileName;
    currency = localeCurrency();
    lblTitle->setText(QStringLiteral("What %1 cost").arg(open.fileName));
    receipts->setRecord(
        ReceiptRecord::service(serviceFile, readServiceDate(toStd(open.date)),
                               {toStd(open.vin), toStd(open.year), toStd(open.make), toStd(open.model)}));
    lstLines->setRowCount(0);
    lblProblem->hide();
    const auto costs = readServiceCosts(costsFile);
    // Everything that edits or saves depends on this flag. Were Save allowed after a failed read,
    // it would work from a table that never showed the recorded lines.
    readable = costs.has_value();
    if (!costs) {
        lblProblem->setText(QStringLiteral("The costs cannot be changed while their file cannot be read."));
        lblProblem->show();
        platform().message(fileErrorText(QStringLiteral("read"), costs.error()));
    } else {
        for (const ServiceCostLine &line : costs->linesOf(serviceFile))
            addLineRow(line);
        // An invoice read into the file and not stored yet: its lines wait here for Save.
        if (const auto &unsaved = registry().state<InvoiceReview>().unsavedLines;
            unsaved && unsaved->serviceFile == open.fileName)
            for (ServiceCostLine line : unsaved->lines) {
                // The row belongs to the service being edited, whatever file name the line
                // carried.
                line.serviceFile = serviceFile;
                addLineRow(line);
            }
    }
    for (QWidget *control :
         {static_cast<QWidget *>(lstLines), static_cast<QWidget *>(cmdAddLine), static_cast<QWidget *>(cmdRemoveLine),
          static_cast<QWidget *>(cmdReadInvoice), static_cast<QWidget *>(cmdSave)})
        control->setEnabled(readable);
    // Needed because adding rows emits no change signal. It must also follow the loop above, which
    // enables Remove Line even for an empty table; this call turns it off again when there are no
    // rows.
    lstLines_Changed();
    // Centres the window on the primary screen: with 1920 by 1040 available from the origin, a 640
    // by 560 window moves to 640, 240.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // An empty table starts with one blank row to type into. Left blank, it is skipped by
    // typedLines and never saved.
    if (readable && lstLines->rowCount() == 0)
        cmdAddLine_Click();
    lstLines->setFocus();
}

// Appends one row. The table's signals stay blocked throughout, because a change signal after the
// description is set would run typedLines while the amount item is still null. Callers must
// therefore call lstLines_Changed themselves once their rows are in.
void frmServiceCosts::addLineRow(const ServiceCostLine &line)
{
    const QSignalBlocker quiet(lstLines);
    const int row = lstLines->rowCount();
    lstLines->insertRow(row);
    auto *kind = new QComboBox(lstLines);
    kind->setObjectName(QStringLiteral("cboKind%1").arg(row));
    for (ServiceCostKind k : kinds)
        kind->addItem(toQ(std::string(kindName(k))), int(k));
    // Selected by value rather than by position, so it does not rely on the order of the kinds.
    kind->setCurrentIndex(kind->findData(int(line.kind)));
    lstLines->setCellWidget(row, KindColumn, kind);
    lstLines->setItem(row, DescriptionColumn, new QTableWidgetItem(toQ(line.description)));
    // An empty currency marks a line with no amount yet, which shows as a blank cell instead of a
    // zero.
    auto *amount = new QTableWidgetItem(
        line.amount.currency.empty() ? QString() : boxMoneyText(line.amount.minor, line.amount.currency));
    amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A line recorded in another currency keeps it.
    amount->setData(Qt::UserRole, toQ(line.amount.currency.empty() ? currency : line.amount.currency));
    lstLines->setItem(row, AmountColumn, amount);
}

void frmServiceCosts::cmdAddLine_Click()
{
    // The empty currency leaves the amount blank and makes addLineRow give the row the locale's
    // currency.
    addLineRow({serviceFile, ServiceCostKind::Parts, {}, {0, {}}});
    const int row = lstLines->rowCount() - 1;
    lstLines->setCurrentCell(row, DescriptionColumn);
    lstLines->editItem(lstLines->item(row, DescriptionColumn));
    lstLines_Changed();
}

void frmServiceCosts::cmdRemoveLine_Click()
{
    const int row = lstLines->currentRow();
    if (row < 0)
        return;
    // Removing a row does not emit itemChanged, so the total and the button are refreshed by hand.
    lstLines->removeRow(row);
    lstLines_Changed();
}

// Hands the service to the review window and takes back the lines the user accepted. The request
// is written into the shared state before the window is shown, and the answer is read from the
// same state afterwards.
void frmServiceCosts::cmdReadInvoice_Click()
{
    if (!readable)
        return;
    InvoiceReview &review = registry().state<InvoiceReview>();
    review.purpose = InvoiceReview::Purpose::ServiceCosts;
    review.serviceFile = toQ(serviceFile);
    // Clears any earlier answer, so that a review closed without using its lines is not mistaken
    // for one that did.
    review.used.reset();
    registry().showModal(WindowId::frmInvoiceReview);
    if (!review.used)
        return;
    // Moves the answer out, leaving the shared state empty. The loop below then runs from the last
    // row up, since removing a row shifts those after it: going down, removing row 1 would bring
    // row 2 into its place and skip it.
    const InvoiceReview::Used used = std::exchange(review.used, std::nullopt).value();
    // The invoice's lines join those typed, in place of the empty ones waiting to be typed into; Save keeps them.
    for (int row = lstLines->rowCount() - 1; row >= 0; --row)
        if (lstLines->item(row, DescriptionColumn)->text().trimmed().isEmpty() &&
            lstLines->item(row, AmountColumn)->text().trimmed().isEmpty())
            lstLines->removeRow(row);
    for (ServiceCostLine line : used.lines) {
        line.serviceFile = serviceFile;
        addLineRow(line);
    }
    lstLines_Changed();
    // The invoice is the service's receipt at once, as one added or dropped here is.
    receipts->attachFiles({used.invoice});
    lstLines->setFocus();
}

// Reads the table back into cost lines. At the first amount that cannot be read it returns nothing
// and puts the message in fault; an empty vector is a valid result and means there are no lines.
std::optional<std::vector<ServiceCostLine>> frmServiceCosts::typedLines(QString &fault) const
{
    std::vector<ServiceCostLine> lines;
    for (int row = 0; row < lstLines->rowCount(); ++row) {
        const QString description = lstLines->item(row, DescriptionColumn)->text().trimmed();
        const QTableWidgetItem *amountItem = lstLines->item(row, AmountColumn);
        const QString typed = amountItem->text().trimmed();
        // A line left wholly empty is no line.
        if (description.isEmpty() && typed.isEmpty())
            continue;
        // The currency comes from the item's data, not its text, so retyping an amount leaves the
        // line in the currency it had.
        const std::string lineCurrency = toStd(amountItem->data(Qt::UserRole).toString());
        const auto amount = typedMoney(typed, lineCurrency);
        if (!amount) {
            fault = QStringLiteral("The amount \"%1\" of line %2 is not an amount of money.").arg(typed).arg(row + 1);
            return std::nullopt;
        }
        const auto *kind = qobject_cast<const QComboBox *>(lstLines->cellWidget(row, KindColumn));
        lines.push_back(
            {serviceFile, ServiceCostKind(kind->currentData().toInt()), toStd(description), {*amount, lineCurrency}});
    }
    return lines;
}

// Refreshes the total and the Remove Line button after any change to the rows. It runs on every
// edit, so a bad amount only turns the total into a question mark; the message is left to Save.
void frmServiceCosts::lstLines_Changed()
{
    cmdRemoveLine->setEnabled(readable && lstLines->rowCount() > 0);
    QString fault;
    const auto lines = typedLines(fault);
    if (!lines) {
        lblTotal->setText(QStringLiteral("Total: ?"));
        return;
    }
    // Currencies are never added together: lines in two currencies show two amounts joined by a
    // plus, and no lines show zero in the locale's currency.
    QStringList totals;
    for (const Money &total : totalsByCurrency(*lines))
        totals << moneyText(total.minor, total.currency);
    lblTotal->setText(QStringLiteral("Total: ") +
                      (totals.isEmpty() ? moneyText(0, currency) : totals.join(QStringLiteral(" + "))));
}

// Writes the rows as the lines of this service. A bad amount or a failed write shows a message and
// leaves the window open with the rows as typed.
void frmServiceCosts::cmdSave_Click()
{
    if (!readable)
        return;
    QString fault;
    const auto lines = typedLines(fault);
    if (!lines) {
        platform().message(fault);
        return;
    }
    if (const auto saved = saveServiceCostLines(costsFile, serviceFile, *lines); !saved) {
        platform().message(fileErrorText(QStringLiteral("saved"), saved.error()));
        return;
    }
    // Reached only once the write has succeeded, and only for invoice lines of this same service,
    // so lines waiting for another file are not marked as saved.
    if (auto &unsaved = registry().state<InvoiceReview>().unsavedLines;
        unsaved && unsaved->serviceFile == toQ(serviceFile))
        unsaved->saved = true;
    // Unloaded, not hidden: the next opening loads the lines of the file open then.
    registry().unload(id());
}

// Drops the typed rows by unloading the window. Receipts already attached stay.
void frmServiceCosts::cmdCancel_Click()
{
    registry().unload(id());
}

} // namespace moltrax
