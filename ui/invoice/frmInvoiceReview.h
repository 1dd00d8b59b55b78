#pragma once

#include "core/model/invoice/InvoiceFields.h"
#include "ui/forms/Form.h"
#include "ui/platform/InvoiceReading.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <optional>
#include <string>
#include <vector>

class QFormLayout;
class QSplitter;

namespace moltrax {

class InvoicePageView;
struct InvoiceReview;

// A shop's invoice read on this machine, shown beside what was read off it: the page on one side with each
// field's words outlined, every field on the other, a doubtful one marked and left empty. The rider corrects a
// field by typing or by drawing a box round its text on the page, which is read again. Use hands the fields to the
// window that opened the review (InvoiceReview); Cancel hands nothing.
class frmInvoiceReview final : public Form {
    Q_OBJECT
public:
    explicit frmInvoiceReview(WindowRegistry &registry);
    ~frmInvoiceReview() override;

    // The field whose box has the focus, or the one that had it last: the one a box drawn on the page reads.
    QString fieldInFocus() const { return focusedField; }
    int shownPage() const { return page; }

private slots:
    void cmdUse_Click();
    void cmdCancel_Click();
    void cmdZoomIn_Click();
    void cmdZoomOut_Click();
    void cmdFit_Click();
    void cmdPreviousPage_Click();
    void cmdNextPage_Click();
    void cmdAddLine_Click();
    void cmdRemoveLine_Click();
    void pagInvoice_AreaDrawn(const QRect &area);
    void lstLines_Changed();

protected:
    void formLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Where a field's words stand: its page and its box in that page's pixels.
    struct Place {
        int page = 0;
        QRect box;
    };
    // A box of the review that shows one field, and what the reading found for it.
    struct ShownField {
        QWidget *box = nullptr;
        QLabel *doubt = nullptr;
        std::optional<Place> place;
        bool doubtful = false;
    };

    void buildUi();
    QWidget *buildShopTab();
    QWidget *buildMotorcycleTab();
    QWidget *buildWorkTab();
    QWidget *addField(QFormLayout *form, const char *boxName, const char *caption, bool multiLine = false);

    // Reads the file behind the progress dialog and shows what it says; false when nothing could be read (the
    // user was told why) or the reading was cancelled.
    bool readInvoice(const QString &path);
    void showFields(const InvoiceFields &fields);
    // Says how many fields are marked, or nothing when none is.
    void showDoubts();
    void showLines(const std::vector<InvoiceLine> &lines);
    void addLineRow(const InvoiceLine &line, bool doubtful);
    // Puts one field's reading in its box: a doubtful one stays empty, marked, with what was read as a hint, unless
    // it was `drawn` round by the rider.
    template <class Value>
    void showField(const char *boxName, const std::optional<ReadField<Value>> &read, bool drawn = false);
    void markField(ShownField &field, bool doubtful, const QString &why, const QString &read);
    // Turns to the page, drawing its image unless it comes `drawn` already.
    void showPage(int index, QImage drawn = {});
    void showOutlines();
    void setZoom(qreal zoom);
    void fitPage();
    void followFocus(const QString &field);
    InvoiceContext readingContext() const;

    InvoiceReview &review;
    QString invoice;                 // the file read
    std::vector<ReadPage> readPages; // their words as read, for the sizes and turns
    std::string currency;
    int page = 0;
    qreal zoomFactor = 1; // 1 is the page's width fitted to the view
    QString focusedField;
    std::vector<std::pair<QString, ShownField>> fields; // in the order of the tabs

    bool splitPlaced = false;
    QMetaObject::Connection focusWatch;

    QLabel *lblTitle = nullptr;
    QSplitter *split = nullptr;
    QToolButton *cmdZoomOut = nullptr;
    QLabel *lblZoom = nullptr;
    QToolButton *cmdZoomIn = nullptr;
    QToolButton *cmdFit = nullptr;
    QToolButton *cmdPreviousPage = nullptr;
    QLabel *lblPage = nullptr;
    QToolButton *cmdNextPage = nullptr;
    QScrollArea *scrInvoice = nullptr;
    InvoicePageView *pagInvoice = nullptr;
    QLabel *lblDrawHint = nullptr;
    QTabWidget *tabFields = nullptr;
    QCheckBox *chkOil = nullptr;
    QCheckBox *chkFilter = nullptr;
    QCheckBox *chkPlugs = nullptr;
    QCheckBox *chkTransmission = nullptr;
    QCheckBox *chkService = nullptr;
    QTableWidget *lstLines = nullptr;
    QPushButton *cmdAddLine = nullptr;
    QPushButton *cmdRemoveLine = nullptr;
    QLabel *lblSum = nullptr;
    QLabel *lblDoubts = nullptr;
    QLabel *lblUses = nullptr; // what Use does with the fields
    QPushButton *cmdUse = nullptr;
    QPushButton *cmdCancel = nullptr;
};

} // namespace moltrax
