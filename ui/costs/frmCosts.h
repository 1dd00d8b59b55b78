#pragma once

#include "core/model/costs/CostReport.h"
#include "core/model/fuel/FuelUnitsFile.h"
#include "ui/forms/Form.h"
#include "ui/state/CostsWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <optional>
#include <string>
#include <vector>

namespace moltrax {

class CostChart;
class ReceiptStrip;
struct CostsState;

// What a motorcycle has cost over a period: totals by category and by month, the cost a mile with and without
// fuel, the cost of owning it; every cost listed with where it was recorded, where expenses away from the shop are
// added, changed and deleted.
class frmCosts final : public Form, public CostsWindow {
    Q_OBJECT
public:
    explicit frmCosts(WindowRegistry &registry);

    void chooseExpense(const FuelBike &bike, std::uint64_t expense) override;

private slots:
    void cboMotorcycle_Click();
    void cboPeriod_Click();
    void lstCosts_Click();
    void cmdNewExpense_Click();
    void cmdSaveExpense_Click();
    void cmdDeleteExpense_Click();
    void cmdSaveOwnership_Click();

protected:
    void formLoad() override;

private:
    void buildUi();
    void readFiles();
    void fillPeriods();
    void showBike();
    void showExpense(const Expense *expense);
    std::optional<Expense> typedExpense(QString &fault) const;
    const FuelBike *currentBike() const;
    CostPeriod currentPeriod() const;
    QString distanceUnitName() const;

    CostsState &state;
    ServiceHistory history;
    FuelLog fuel;
    FuelUnitsTable units;
    ServiceCosts serviceCosts;
    ExpenseList expenses;
    OwnershipTable ownership;
    bool expensesReadable = false;
    bool ownershipReadable = false;
    CostItems costs;
    std::vector<FuelBike> bikes;
    std::string currency;
    std::optional<std::uint64_t> editedExpense;
    std::vector<CostItem> listed; // the costs the list shows, in its order

    QComboBox *cboMotorcycle = nullptr;
    QComboBox *cboPeriod = nullptr;
    QTreeWidget *lstCategories = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblPerDistance = nullptr;
    QLabel *lblOtherCurrencies = nullptr;
    CostChart *chtMonths = nullptr;
    CostChart *chtCategories = nullptr;
    QLineEdit *txtBoughtOn = nullptr;
    QLineEdit *txtBoughtFor = nullptr;
    QLineEdit *txtSoldOn = nullptr;
    QLineEdit *txtSoldFor = nullptr;
    QPushButton *cmdSaveOwnership = nullptr;
    QLabel *lblOwnership = nullptr;
    QTreeWidget *lstCosts = nullptr;
    QLabel *lblLeftOut = nullptr;
    ReceiptStrip *receipts = nullptr;
    QLineEdit *txtDate = nullptr;
    QComboBox *cboCategory = nullptr;
    QLineEdit *txtDescription = nullptr;
    QLineEdit *txtAmount = nullptr;
    QLineEdit *txtOdometer = nullptr;
    QLineEdit *txtRepeat = nullptr;
    QPushButton *cmdNewExpense = nullptr;
    QPushButton *cmdSaveExpense = nullptr;
    QPushButton *cmdDeleteExpense = nullptr;
};

} // namespace moltrax
