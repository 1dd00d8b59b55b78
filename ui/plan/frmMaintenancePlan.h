#pragma once

#include "core/model/history/ServiceHistoryGrouping.h"
#include "core/model/plan/MaintenanceDue.h"
#include "core/model/plan/MaintenancePlan.h"
#include "core/model/plan/PartsDue.h"
#include "ui/forms/Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <optional>
#include <string>

class QTimer;

namespace moltrax {

// What is due next on each motorcycle, by the schedule's mileages and the rider's own intervals; the rider gives
// items intervals of their own, switches them off, adds items and marks them done. Every change is written at once.
class frmMaintenancePlan : public Form {
    Q_OBJECT
public:
    explicit frmMaintenancePlan(WindowRegistry &registry);

    QComboBox *cboMotorcycle = nullptr;
    QLabel *lblReading = nullptr;
    QTreeWidget *lstItems = nullptr;
    QLabel *lblProblem = nullptr;
    QLabel *lblItem = nullptr;
    QLineEdit *txtEveryMiles = nullptr;
    QLineEdit *txtEveryMonths = nullptr;
    QLineEdit *txtAction = nullptr;
    QCheckBox *chkOn = nullptr;
    QPushButton *cmdSaveItem = nullptr;
    QPushButton *cmdSchedule = nullptr;
    QLineEdit *txtDoneDate = nullptr;
    QLineEdit *txtDoneMiles = nullptr;
    QPushButton *cmdMarkDone = nullptr;
    QPushButton *cmdAddItem = nullptr;
    QPushButton *cmdClose = nullptr;

    // Reads the service files and the plan again and shows them, keeping the motorcycle and item shown.
    void reload();
    // Shows the plan of the motorcycle with that motorcycleKey, when the service files know it.
    void chooseMotorcycle(const std::string &key);

protected:
    void formLoad() override;

private:
    void buildUi();
    void showMotorcycle();
    void showItem();
    std::optional<std::string> selectedItem() const;
    const MotorcycleHistory *selectedBike() const;
    // Changes the selected motorcycle's plan and writes it; false, after saying why, when it could not be written.
    bool changePlan(const std::function<void(MotorcyclePlan &)> &change, const std::string &selectAfter);

    void cboMotorcycle_Click();
    void lstItems_Click();
    void chkOn_Click();
    void cmdSaveItem_Click();
    void cmdSchedule_Click();
    void cmdMarkDone_Click();
    void cmdAddItem_Click();
    void cmdClose_Click();

    ServiceHistory history;
    MaintenancePlan plan;
    std::vector<ExpenseRenewal> renewals; // of the expenses that come round, listed with the items
    PartsStatus parts;                    // the parts that wear, listed with the items too
    // The plan file could not be read: nothing may be saved over it.
    bool planUnreadable = false;
    // The shown motorcycle's last odometer reading: what "Mark Done" offers.
    std::optional<OdometerReading> lastReading;
    bool showing = false;
    QTimer *rereadSoon = nullptr;
};

} // namespace moltrax
