#pragma once

#include "core/model/fuel/FuelEconomy.h"
#include "core/model/fuel/FuelLog.h"
#include "core/model/fuel/FuelUnitsFile.h"
#include "ui/forms/Form.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace moltrax {

class EconomyChart;

// The fuel log: one motorcycle's fill-ups newest first with each one's economy, the averages, what the fuel costs,
// and the economy drawn over time. Every change is written to the log at once.
class frmFuelLog final : public Form {
    Q_OBJECT
public:
    explicit frmFuelLog(WindowRegistry &registry);

protected:
    void formLoad() override;

private slots:
    void mnuImport_Click();
    void mnuUndoImport_Click();
    void mnuExit_Click();
    void cboBike_Click();
    void cboUnits_Click();
    void lstFillUps_Click();
    void cmdSave_Click();
    void cmdNew_Click();
    void cmdDelete_Click();

private:
    void buildUi();
    void buildMenus();
    void readFiles();
    const FuelBike *currentBike() const;
    BikeFuelLog *currentLog();
    FuelUnits currentUnits() const;
    void showBike();
    // After an import or its undo: the files read again, the motorcycle shown kept.
    void showImported();
    void showFillUps();
    void showSummary(const FuelSummary &summary, const FuelUnits &units);
    void showUnitsInBoxes(DistanceUnit distance, VolumeUnit volume);
    void emptyBoxes();
    void showInBoxes(const FillUp &fillUp);
    std::optional<FillUp> fillUpFromBoxes();
    // Writes the log with `changed` in place of the bike's fill-ups; the window takes the change only when it
    // was written. False after saying why it was not.
    bool writeFillUps(std::vector<FillUp> changed);
    // When the log changed on disk since this window read or wrote it (an import from the command line, another
    // program), reads it again and shows it, so that a change made here never writes over that one. True when it
    // had changed.
    bool rereadChangedLog();
    void setEditing(std::optional<std::size_t> index);

    std::vector<FuelBike> bikes;
    FuelLog log;
    FuelUnitsTable unitsTable;
    bool logReadable = true;                             // a log that could not be read is never saved over
    bool unitsReadable = true;                           // nor a units file
    std::optional<std::array<std::int64_t, 4>> logStamp; // the log file as last read or written here
    std::optional<std::size_t> editing;                  // the index of the fill-up in the boxes, in the bike's log

    QMenuBar *menuBar = nullptr;
    QAction *mnuImport = nullptr;
    QAction *mnuUndoImport = nullptr;
    QAction *mnuExit = nullptr;

    QWidget *client = nullptr; // the area below the menu bar that carries the controls
    QComboBox *cboBike = nullptr;
    QComboBox *cboDistance = nullptr;
    QComboBox *cboQuantity = nullptr;
    QComboBox *cboEconomy = nullptr;
    QLabel *lblNotice = nullptr; // no bike yet, or rows of the log that could not be read
    QTreeWidget *lstFillUps = nullptr;
    QLineEdit *txtDate = nullptr;
    QLineEdit *txtOdometer = nullptr;
    QLabel *lblOdometerUnit = nullptr;
    QLineEdit *txtQuantity = nullptr;
    QLabel *lblQuantityUnit = nullptr;
    QLineEdit *txtCost = nullptr;
    QCheckBox *chkPartial = nullptr;
    QCheckBox *chkMissed = nullptr;
    QLineEdit *txtStation = nullptr;
    QPlainTextEdit *txtNotes = nullptr;
    QPushButton *cmdSave = nullptr; // adds the fill-up in the boxes, or saves the changes to the one chosen
    QPushButton *cmdNew = nullptr;
    QPushButton *cmdDelete = nullptr;
    QLabel *lblEconomyHead = nullptr;
    QLabel *lblCostPerDistanceHead = nullptr;
    QLabel *lblEconomy3 = nullptr;
    QLabel *lblCostPerDistance3 = nullptr;
    QLabel *lblCostPerMonth3 = nullptr;
    QLabel *lblEconomy12 = nullptr;
    QLabel *lblCostPerDistance12 = nullptr;
    QLabel *lblCostPerMonth12 = nullptr;
    QLabel *lblEconomyAll = nullptr;
    QLabel *lblCostPerDistanceAll = nullptr;
    QLabel *lblCostPerMonthAll = nullptr;
    EconomyChart *chtEconomy = nullptr;
};

} // namespace moltrax
