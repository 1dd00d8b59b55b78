#pragma once

#include "core/model/fuel/FuelLog.h"
#include "core/model/imports/ColumnMapping.h"
#include "core/model/imports/ImportPreview.h"
#include "core/model/imports/ImportReader.h"
#include "ui/forms/Form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTreeWidget>

#include <optional>
#include <string>
#include <vector>

namespace moltrax {

struct ImportRequest;
struct ImportState;

// Another tracker's export brought in: the file chosen, what it holds as read, each of its vehicles mapped to one
// of Moltrax's motorcycles or skipped, and per vehicle and kind what is added, what is there already, what is
// skipped and which rows cannot be read. A file nobody knows has its columns named here first, and the naming is
// remembered for files with the same header. Nothing is written before Import, which writes all or nothing.
class frmImport final : public Form {
    Q_OBJECT
public:
    explicit frmImport(WindowRegistry &registry);

protected:
    void formLoad() override;

private slots:
    void cboVehicle_Click();
    void optDateOrder_Click();
    void cboSeparator_Click();
    void cboMapping_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void enterKey_Press();

private:
    void buildUi();
    QWidget *buildColumnsPage();
    // The chosen file's text, the motorcycles it may go to and their units; false after saying why not.
    bool readFolder();
    // A file no reader knows: the remembered naming of its header, else the one its names suggest.
    void startMapping(const ImportFileError &refused);
    // Reads the text by the options chosen and compares it with the Moltrax folder.
    void readAgain();
    void showVehicles();
    void showColumns();
    void showPreview();
    ImportTarget target() const;

    ImportState &state;
    ImportRequest &request;
    std::string text;
    QString fileTitle;
    std::vector<FuelBike> bikes;
    std::optional<FuelBike> inHand;
    ImportReadOptions options;
    std::optional<ColumnMapping> mapping; // set in the mapping step
    ImportMappings remembered;
    std::optional<ImportedFile> file;
    std::vector<VehicleChoice> choices;
    std::optional<ImportPreview> preview;
    QString problem;           // why nothing can be imported as chosen
    bool askDateOrder = false; // once asked, the date order stays, so the rider can change back

    QLabel *lblFile = nullptr;
    QLabel *lblVehicles = nullptr;
    QScrollArea *scrVehicles = nullptr;
    QGridLayout *grdVehicles = nullptr;
    std::vector<QComboBox *> cboVehicles; // one a vehicle of the file, named cboVehicle0, cboVehicle1, ...
    QLabel *lblDateNotice = nullptr;
    QRadioButton *optMonthFirst = nullptr;
    QRadioButton *optDayFirst = nullptr;
    QTabWidget *tabPreview = nullptr;
    QTreeWidget *lstSummary = nullptr;
    QTreeWidget *lstAdd = nullptr;
    QTreeWidget *lstUnreadable = nullptr;
    QWidget *pagColumns = nullptr;
    QComboBox *cboKind = nullptr;
    QComboBox *cboSeparator = nullptr;
    QComboBox *cboDecimalMark = nullptr;
    QComboBox *cboDistance = nullptr;
    QComboBox *cboVolume = nullptr;
    QGridLayout *grdColumns = nullptr;
    std::vector<QComboBox *> cboColumns; // one a column of the file, named cboColumn0, cboColumn1, ...
    QLabel *lblMappingProblem = nullptr;
    QLabel *lblSummary = nullptr;
    QLabel *lblProblem = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
};

} // namespace moltrax
