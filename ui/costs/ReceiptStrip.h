#pragma once

#include "core/model/costs/Receipts.h"
#include "ui/platform/Platform.h"

#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <optional>

namespace moltrax {

class ReceiptModel;
class ReceiptViewer;

// One record's receipts as thumbnails, with Add..., Remove and View, taking files dropped on it: the part of the
// service's costs and of an expense that holds its photos, scans and PDFs. Every change is saved at once, in the
// Moltrax folder's receipts folder and index; a receipt no record has any longer goes to the desktop's trash.
class ReceiptStrip final : public QWidget {
    Q_OBJECT
public:
    explicit ReceiptStrip(Platform &platform, QWidget *parent = nullptr);

    // The record the strip shows and attaches to; nullopt (a record not saved yet) shows none and takes none.
    void setRecord(std::optional<ReceiptRecord> record);
    const std::optional<ReceiptRecord> &record() const { return current; }
    int count() const;
    ReceiptModel *receiptModel() const { return model; }

    // Copies the files in as the dialog or a drop does, saying why for each that could not be attached.
    void attachFiles(const QStringList &paths);

signals:
    void receiptsChanged(int count);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void cmdAddReceipt_Click();
    void cmdRemoveReceipt_Click();
    void cmdViewReceipt_Click();

private:
    void buildUi();
    void reload();
    void showButtonStates();
    int selectedRow() const;
    void selectFile(const std::string &file);

    Platform &platform;
    std::optional<ReceiptRecord> current;
    FileDialog dlgReceipt;
    ReceiptModel *model = nullptr;
    QLabel *lblReceipts = nullptr;
    QListView *lstReceipts = nullptr;
    QLabel *lblReceiptProblem = nullptr;
    QPushButton *cmdAddReceipt = nullptr;
    QPushButton *cmdRemoveReceipt = nullptr;
    QPushButton *cmdViewReceipt = nullptr;
    QPointer<ReceiptViewer> viewer;
};

} // namespace moltrax
