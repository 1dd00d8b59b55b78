#pragma once

#include "core/model/costs/ServiceCosts.h"
#include "ui/forms/Form.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace moltrax {

// What the service file open in the service manager cost, line by line: parts, labour, tax and other, each with
// a description and an amount, and their total. Save writes them to the costs file beside the service files.
class ReceiptStrip;

class frmServiceCosts final : public Form {
    Q_OBJECT
public:
    explicit frmServiceCosts(WindowRegistry &registry);

private slots:
    void cmdAddLine_Click();
    void cmdRemoveLine_Click();
    void cmdReadInvoice_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void lstLines_Changed();

protected:
    void formLoad() override;

private:
    void buildUi();
    void addLineRow(const ServiceCostLine &line);
    // The lines as typed, or the message saying which one cannot be kept.
    std::optional<std::vector<ServiceCostLine>> typedLines(QString &fault) const;

    std::filesystem::path costsFile;
    std::string serviceFile;
    std::string currency;
    bool readable = false;

    QLabel *lblTitle = nullptr;
    QTableWidget *lstLines = nullptr;
    QPushButton *cmdAddLine = nullptr;
    QPushButton *cmdRemoveLine = nullptr;
    QPushButton *cmdReadInvoice = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblProblem = nullptr;
    ReceiptStrip *receipts = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdCancel = nullptr;
};

} // namespace moltrax
