/*
 * Shows one record's receipts in an icon list and lets the user add, remove and view them by
 * button, key or drop. Files from the dialog and from a drop both end in attachFiles(), and the
 * Remove button and the Delete key both end in cmdRemoveReceipt_Click(). After a change is stored,
 * reload() reads the record's receipts anew and hands them to the model, so the list shows what
 * was saved rather than a copy edited here; receiptsChanged follows with the new count. With no
 * current record the strip is disabled and nothing can be attached.
 */
#include "ui/costs/ReceiptStrip.h"

#include "ui/costs/ReceiptModel.h"
#include "ui/costs/ReceiptViewer.h"
#include "ui/forms/Controls.h"
#include "ui/forms/FileErrorText.h"
#include "ui/forms/Fonts.h"
#include "ui/forms/Pictures.h"
#include "ui/platform/MoltraxFolder.h"
#include "ui/platform/ReceiptTrash.h"
#include "ui/platform/Text.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QVBoxLayout>
#include <QWindow>

namespace moltrax {

namespace {

const QColor orange(255, 128, 0);
const QColor listBack(24, 24, 24);
const QColor listText(224, 224, 224);
constexpr QSize iconSize(96, 96);

// Gives the box back in its own type, so that making, naming and assigning it fit in one
// expression.
template <class Box> Box *named(Box *box, const char *name)
{
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Why a file the core would store cannot be shown here, or empty.
QString unshownReason(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gets no reason here; attachFiles() then goes on to
    // attachReceipt(), whose error is the one reported.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The format is judged by the first 1024 bytes, not by the file's extension.
    if (receiptFormat(file.read(1024).toStdString()) == ReceiptFormat::Heif && !heifReadable())
        return QStringLiteral("it is a HEIC photo, which this machine cannot show");
    return {};
}

// Links that are not local files are left out, and no data at all gives an empty list, so callers
// need only test for emptiness.
QStringList localFiles(const QMimeData *data)
{
    QStringList files;
    if (data)
        for (const QUrl &url : data->urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
    return files;
}

} // namespace

ReceiptStrip::ReceiptStrip(Platform &platform, QWidget *parent) : QWidget(parent), platform(platform)
{
    setObjectName(QStringLiteral("ReceiptStrip"));
    dlgReceipt.title = QStringLiteral("Attach a Receipt");
    dlgReceipt.filter = receiptDialogFilter();
    buildUi();
    // Needs the widgets of buildUi(), as it reloads the list; with no record the strip starts
    // empty and disabled.
    setRecord(std::nullopt);
}

void ReceiptStrip::buildUi()
{
    setAcceptDrops(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    lblReceipts = named(new QLabel(QStringLiteral("Rece&ipts"), this), "lblReceipts");
    lblReceipts->setFont(designFont(QStringLiteral("Times New Roman"), 9.75, true));
    paint(lblReceipts, QPalette::WindowText, orange);
    layout->addWidget(lblReceipts);

    model = new ReceiptModel(this);
    lstReceipts = named(new QListView(this), "lstReceipts");
    // The label's mnemonic, Alt+I, moves the focus to the list through this.
    lblReceipts->setBuddy(lstReceipts);
    lstReceipts->setAccessibleName(QStringLiteral("Receipts"));
    lstReceipts->setViewMode(QListView::IconMode);
    lstReceipts->setFlow(QListView::LeftToRight);
    lstReceipts->setWrapping(true);
    lstReceipts->setResizeMode(QListView::Adjust);
    lstReceipts->setMovement(QListView::Static);
    // One size for every item: the view then never asks each receipt for its thumbnail just to lay them out.
    lstReceipts->setUniformItemSizes(true);
    lstReceipts->setIconSize(iconSize);
    // Leaves room for two lines of caption under the icon: with a font 16 pixels high, a cell is
    // 132 wide and 96 + 32 + 8 = 136 high.
    lstReceipts->setGridSize(QSize(iconSize.width() + 36, iconSize.height() + 2 * fontMetrics().height() + 8));
    lstReceipts->setWordWrap(true);
    lstReceipts->setTextElideMode(Qt::ElideMiddle);
    lstReceipts->setSelectionMode(QAbstractItemView::SingleSelection);
    // Drops go to the strip, whichever part of it they land on.
    lstReceipts->setDragDropMode(QAbstractItemView::NoDragDrop);
    lstReceipts->setAcceptDrops(false);
    lstReceipts->viewport()->setAcceptDrops(false);
    lstReceipts->setMinimumHeight(lstReceipts->gridSize().height() + 8);
    lstReceipts->setModel(model);
    lstReceipts->setStyleSheet(QStringLiteral("QListView { background: %1; color: %2; }"
                                              "QListView::item:selected { background: %3; color: black; }")
                                   .arg(listBack.name(), listText.name(), orange.name()));
    // Lets eventFilter() see the list's key presses before the list does.
    lstReceipts->installEventFilter(this);
    layout->addWidget(lstReceipts, 1);

    lblReceiptProblem = named(new QLabel(this), "lblReceiptProblem");
    lblReceiptProblem->setWordWrap(true);
    paint(lblReceiptProblem, QPalette::WindowText, orange);
    lblReceiptProblem->hide();
    layout->addWidget(lblReceiptProblem);

    auto *buttons = new QHBoxLayout;
    cmdAddReceipt = named(new QPushButton(QStringLiteral("&Add..."), this), "cmdAddReceipt");
    cmdAddReceipt->setToolTip(QStringLiteral("Attach a photo, a scan or a PDF; or drop files here"));
    cmdRemoveReceipt = named(new QPushButton(QStringLiteral("Re&move"), this), "cmdRemoveReceipt");
    cmdViewReceipt = named(new QPushButton(QStringLiteral("&View"), this), "cmdViewReceipt");
    buttons->addWidget(cmdAddReceipt);
    buttons->addWidget(cmdRemoveReceipt);
    buttons->addWidget(cmdViewReceipt);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(cmdAddReceipt, &QPushButton::clicked, this, &ReceiptStrip::cmdAddReceipt_Click);
    connect(cmdRemoveReceipt, &QPushButton::clicked, this, &ReceiptStrip::cmdRemoveReceipt_Click);
    connect(cmdViewReceipt, &QPushButton::clicked, this, &ReceiptStrip::cmdViewReceipt_Click);
    connect(lstReceipts, &QListView::activated, this, &ReceiptStrip::cmdViewReceipt_Click);
    // The selection model comes into being with setModel(), so this connection has to be made
    // after it.
    connect(lstReceipts->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ReceiptStrip::showButtonStates);
}

void ReceiptStrip::setRecord(std::optional<ReceiptRecord> record)
{
    current = std::move(record);
    reload();
}

int ReceiptStrip::count() const
{
    return model->rowCount();
}

// A failed read leaves the list empty and shows the reason in the label under it, which is hidden
// again at the start of the next reload.
void ReceiptStrip::reload()
{
    lblReceiptProblem->hide();
    std::vector<Receipt> receipts;
    if (current) {
        auto read = receiptsOf(moltraxFolder(), *current);
        if (read) {
            receipts = std::move(*read);
        } else {
            lblReceiptProblem->setText(
                QStringLiteral("The receipts could not be read: %1").arg(toQ(describe(read.error()))));
            lblReceiptProblem->show();
        }
    }
    // The top-level window has no handle until it is created, as during construction; the widget's
    // own ratio serves until then.
    const qreal ratio = window()->windowHandle() ? window()->windowHandle()->devicePixelRatio() : devicePixelRatioF();
    model->setThumbnailSize(iconSize, ratio);
    model->setReceipts(moltraxFolder(), std::move(receipts));
    // The model's reset clears the selection without a selectionChanged signal, so the buttons
    // must be brought up to date here.
    showButtonStates();
}

void ReceiptStrip::showButtonStates()
{
    const bool chosen = selectedRow() >= 0;
    // Disabling the strip disables its children too, whatever the two buttons are set to below.
    setEnabled(current.has_value());
    cmdRemoveReceipt->setEnabled(chosen);
    cmdViewReceipt->setEnabled(chosen);
}

int ReceiptStrip::selectedRow() const
{
    const QModelIndexList rows = lstReceipts->selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.front().row();
}

// Finds the row by the receipt's stored file name, since row numbers from before a reload no
// longer hold. Without a match the selection stays as it is.
void ReceiptStrip::selectFile(const std::string &file)
{
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->receipt(row).file == file) {
            lstReceipts->setCurrentIndex(model->index(row));
            return;
        }
}

// Each file succeeds or fails by itself. Of three files with the second refused, the first and
// third are attached, one message is shown, and the list is reloaded once with the third selected
// and one receiptsChanged sent.
void ReceiptStrip::attachFiles(const QStringList &paths)
{
    if (!current)
        return;
    std::optional<std::string> last;
    for (const QString &path : paths) {
        if (const QString reason = unshownReason(path); !reason.isEmpty()) {
            // The reason is wrapped in a FileError so that it reads in the same wording as a
            // failure from attachReceipt().
            platform.message(fileErrorText(QStringLiteral("attached"), FileError{toPath(path), toStd(reason)}));
            continue;
        }
        const auto attached = attachReceipt(moltraxFolder(), toPath(path), *current, toCalendarDay(platform.today()));
        if (!attached) {
            platform.message(fileErrorText(QStringLiteral("attached"), attached.error()));
            continue;
        }
        last = attached->file;
    }
    // When nothing was attached, the list and its selection are left alone and no signal is sent.
    if (!last)
        return;
    reload();
    selectFile(*last);
    emit receiptsChanged(count());
}

void ReceiptStrip::cmdAddReceipt_Click()
{
    if (!platform.showOpen(dlgReceipt, this))
        return;
    attachFiles({dlgReceipt.fileName});
}

void ReceiptStrip::cmdRemoveReceipt_Click()
{
    const int row = selectedRow();
    // The Delete key comes here without regard to the button's enabled state, so the selection is
    // checked again.
    if (!current || row < 0)
        return;
    // Copied, because a reference into the model's list would dangle if the list were replaced
    // while the question is open.
    const Receipt receipt = model->receipt(row);
    const QString shown = model->data(model->index(row), Qt::DisplayRole).toString();
    if (platform.message(QStringLiteral("Take the receipt \"%1\" off this record?").arg(shown),
                         MessageStyle::YesNoQuestion, QStringLiteral("Remove Receipt")) != Answer::Yes)
        return;
    // On success this gives the files to be moved to the trash; on failure the list stays as it
    // was.
    const auto unused = detachReceipt(moltraxFolder(), receipt.file, *current);
    if (!unused) {
        platform.message(fileErrorText(QStringLiteral("saved"), unused.error()));
        return;
    }
    reload();
    emit receiptsChanged(count());
    // Comes last, once the removal is stored and shown: a failure here is only reported, and the
    // receipt stays off the record.
    if (auto trashed = moveReceiptsToTrash(*unused); !trashed)
        platform.message(fileErrorText(QStringLiteral("moved to the trash"), trashed.error()));
}

void ReceiptStrip::cmdViewReceipt_Click()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // One viewer at a time. It deletes itself when closed, and the QPointer then turns null, so a
    // viewer the user has already closed is not touched here.
    if (viewer)
        viewer->close();
    viewer = new ReceiptViewer(model->pathOf(row), model->data(model->index(row), Qt::DisplayRole).toString(), this);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->show();
}

void ReceiptStrip::dragEnterEvent(QDragEnterEvent *event)
{
    if (current && !localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void ReceiptStrip::dragMoveEvent(QDragMoveEvent *event)
{
    // The same test as on entering, and as dropEvent() makes, so a drop is offered only where it
    // would be taken.
    if (current && !localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void ReceiptStrip::dropEvent(QDropEvent *event)
{
    const QStringList files = localFiles(event->mimeData());
    if (!current || files.isEmpty())
        return;
    // A drop copies: the file stays where the rider keeps it.
    event->setDropAction(Qt::CopyAction);
    // Not acceptProposedAction(), which would put the proposed action, perhaps a move, back in
    // place of the copy.
    event->accept();
    attachFiles(files);
}

bool ReceiptStrip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lstReceipts && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only a plain Delete removes a receipt; with a modifier held the key goes on to the list.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            cmdRemoveReceipt_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace moltrax
