#pragma once

#include "core/model/costs/Expenses.h"
#include "core/model/fuel/FuelUnitsFile.h"
#include "core/model/history/ServiceHistory.h"
#include "core/model/plan/MaintenancePlan.h"
#include "core/model/plan/PartsDue.h"
#include "ui/forms/Form.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace moltrax {

class TreadChart;

// One motorcycle's tyres, chain and other parts that wear: those on it now with what each has done and how long
// it has left, those taken off with what each did, a tyre's tread over its distance; parts are fitted, taken off,
// fitted again and their tread read here. Every change is written at once.
class frmParts final : public Form {
    Q_OBJECT
public:
    explicit frmParts(WindowRegistry &registry);

protected:
    void formLoad() override;

private slots:
    void cboMotorcycle_Click();
    void lstFitted_Click();
    void lstRemoved_Click();
    void cboKind_Change();
    void cmdFit_Click();
    void cmdTakeOff_Click();
    void cmdRefit_Click();
    void cmdAddReading_Click();
    void cmdSavePrice_Click();
    void cmdReceipts_Click();
    void cmdSavePartLife_Click();
    void cmdSaveKindLife_Click();

private:
    void buildUi();
    // Reads every file the figures need; `say` tells of one that cannot be read in a message.
    void readFiles(bool say = true);
    void rereadFiles();
    void fillMotorcycles();
    const FuelBike *currentBike() const;
    DistanceUnit currentUnit() const;
    // The motorcycle chosen worked out again, its boxes emptied for the next change.
    void showBike();
    // The motorcycle's parts worked out from the files as read, and what the window says of them.
    void workOut();
    // Its lists and the part chosen, the boxes as they are.
    void showLists();
    void showFitted();
    void showRemoved();
    void fillKinds();
    // The kind in the kind box: a built-in one's symbol, or the rider's own as typed.
    std::string typedKind() const;
    // The part chosen in either list (the last one clicked), its figures beside it.
    void showPart(std::optional<std::uint64_t> id);
    const Part *shownPart() const;
    const PartFigures *figuresOf(std::uint64_t id) const;
    std::vector<std::uint64_t> chosenIn(const QTreeWidget *list) const;
    void choose(std::uint64_t id);
    void showEnabled();
    void showLife(const PartLife &life);
    // The life typed into the life page's boxes, or nullopt after saying what is wrong.
    std::optional<PartLife> typedLife();
    // The day and odometer typed into a pair of boxes, or nullopt after saying what is wrong.
    std::optional<PartOdometer> typedAt(QLineEdit *date, QLineEdit *odometer);
    // Why the part of a kind on the bike now comes off; nullopt on Cancel.
    std::optional<RemovalReason> askWhy(const QString &question);
    // Carries out one change of the parts file: `change` says why it could not be, or nothing. False, after saying
    // why, when it was refused or could not be written; the boxes keep what was typed.
    bool changeParts(const std::function<std::optional<std::string>(PartsList &)> &change);
    // The part just changed chosen and shown again, with the page and box of its change in front for the next one.
    void showChanged(std::uint64_t id, QLineEdit *box);

    ServiceHistory history;
    FuelLog fuel;
    FuelUnitsTable units;
    ExpenseList expenses;
    MaintenancePlan plan;
    PartsList parts;
    bool partsReadable = true; // a parts file that could not be read is never saved over
    std::vector<FuelBike> bikes;
    BikeParts shown;                       // the motorcycle chosen, worked out
    std::vector<DistanceReading> readings; // its odometer readings, for the tread's distances
    std::optional<std::uint64_t> chosen;

    QTimer *rereadSoon = nullptr;

    QComboBox *cboMotorcycle = nullptr;
    QLabel *lblReading = nullptr;
    QLabel *lblNotice = nullptr;
    QTreeWidget *lstFitted = nullptr;
    QLabel *lblLife = nullptr;
    QTreeWidget *lstRemoved = nullptr;
    TreadChart *chtTread = nullptr;
    QTabWidget *tabChanges = nullptr;
    // Fit a new part.
    QComboBox *cboKind = nullptr;
    QLineEdit *txtName = nullptr;
    QLineEdit *txtDateCode = nullptr;
    QLineEdit *txtFitDate = nullptr;
    QLineEdit *txtFitOdometer = nullptr;
    QLineEdit *txtPrice = nullptr;
    QPushButton *cmdFit = nullptr;
    // Take off or fit again the parts chosen.
    QLineEdit *txtOffDate = nullptr;
    QLineEdit *txtOffOdometer = nullptr;
    QPushButton *cmdTakeOff = nullptr;
    QPushButton *cmdRefit = nullptr;
    // A tread reading of the tyre chosen.
    QLineEdit *txtTreadDate = nullptr;
    QLineEdit *txtTreadOdometer = nullptr;
    QLineEdit *txtTread = nullptr;
    QComboBox *cboTreadUnit = nullptr;
    QPushButton *cmdAddReading = nullptr;
    // The price of the part chosen, and its receipts.
    QLabel *lblPriceOf = nullptr;
    QLineEdit *txtPartPrice = nullptr;
    QPushButton *cmdSavePrice = nullptr;
    QLabel *lblReceipts = nullptr;
    QPushButton *cmdReceipts = nullptr;
    // How long the part chosen lasts, by the rider's own rule for it or its kind.
    QLabel *lblLifeOf = nullptr;
    QLineEdit *txtLifeDistance = nullptr;
    QLineEdit *txtLifeMonths = nullptr;
    QLineEdit *txtLifeTread = nullptr;
    QComboBox *cboLifeTreadUnit = nullptr;
    QPushButton *cmdSavePartLife = nullptr;
    QPushButton *cmdSaveKindLife = nullptr;
};

} // namespace moltrax
