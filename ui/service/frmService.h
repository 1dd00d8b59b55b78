#pragma once

#include "ui/forms/Controls.h"
#include "ui/forms/Form.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>

#include <filesystem>

namespace moltrax {

// Forward declarations are enough here because the types appear only in references and function
// declarations. Code that calls recordFromControls needs the full ServiceRecord.
struct ServiceManagerState;
struct ServiceRecord;
struct ServiceBinding;

// The service manager: one service visit per file, kept in the service folder.
class frmService final : public Form {
    Q_OBJECT
public:
    explicit frmService(WindowRegistry &registry);

protected:
    void formLoad() override;
    void formUnload() override;

private slots:
    void mnuOpenFile_Click();
    void mnuCreateServiceFileFirst_Click();
    void mnuSaveRecord_Click();
    void mnuDeleteRecord_Click();
    void mnuExit_Click();
    void mnuPrintRecord_Click();
    void mnuHistoryReport_Click();
    void mnuMaintenancePlan_Click();
    void mnuFuelLog_Click();
    void mnuParts_Click();
    void mnuReadInvoice_Click();
    void mnuServiceCosts_Click();
    void mnuCosts_Click();
    void mnuHandover_Click();
    void mnuNextService_Click();
    void mnuServiceSchedule_Click();
    void mnuGasTool_Click();
    void mnuHelp_Click();
    void Picture4_Click();

private:
    void buildUi();
    void buildMenus();
    // New Service File's steps, the boxes then showing `record`; false when no file was made.
    bool startServiceFile(const ServiceRecord &record);
    // Stores the cost lines and receipt of an invoice read into the file being saved; false when the lines could not
    // be stored (the receipt is let go with a message when it cannot be attached).
    bool storeReadInvoice();
    void setBackground(const QColor &colour);
    std::filesystem::path servicePath(const QString &fileName) const;
    ServiceRecord recordFromControls() const;
    void showRecord(const ServiceRecord &record);
    void setFileMenus(bool enabled);
    void emptyTextBoxes();
    void enableTextBoxes();
    // Tells the other windows which file is open and the motorcycle its boxes name.
    void tellOpenServiceFile();
    QList<QWidget *> textBoxes() const;
    QWidget *boundControl(const ServiceBinding &binding) const;

    // A reference is bound once, in the constructor, so the state must outlive the window.
    ServiceManagerState &state;

    QMenuBar *menuBar = nullptr;
    QAction *mnuOpenFile = nullptr;
    QAction *mnuCreateServiceFileFirst = nullptr;
    QAction *mnuSaveRecord = nullptr;
    QAction *mnuDeleteRecord = nullptr;
    QAction *mnuExit = nullptr;
    QAction *mnuPrintRecord = nullptr;
    QMenu *mnuRecords = nullptr;
    QAction *mnuHistoryReport = nullptr;
    QAction *mnuMaintenancePlan = nullptr;
    QAction *mnuFuelLog = nullptr;
    QAction *mnuParts = nullptr;
    QAction *mnuReadInvoice = nullptr;
    QAction *mnuServiceCosts = nullptr;
    QAction *mnuCosts = nullptr;
    QAction *mnuHandover = nullptr;
    QAction *mnuNextService = nullptr;
    QAction *mnuServiceSchedule = nullptr;
    QAction *mnuGasTool = nullptr;
    QAction *mnuHelp = nullptr;

    QWidget *client = nullptr; // the area below the menu bar that carries the controls
    QLineEdit *txtDealership = nullptr;
    QPlainTextEdit *txtDealerAddress = nullptr;
    QLineEdit *txtDate = nullptr;
    QLineEdit *txtFax = nullptr;
    QLineEdit *txtDealerPhone = nullptr;
    QLineEdit *txtYear = nullptr;
    QLineEdit *txtMake = nullptr;
    QLineEdit *txtModel = nullptr;
    QLineEdit *txtVin = nullptr;
    QLineEdit *txtLicence = nullptr;
    QCheckBox *chkOil = nullptr;
    QCheckBox *chkFilter = nullptr;
    QCheckBox *chkPlugs = nullptr;
    QCheckBox *chkTransmission = nullptr;
    QCheckBox *chkService = nullptr;
    QLineEdit *txtOdometer = nullptr;
    QPlainTextEdit *txtNotes = nullptr;
    ClickLabel *Picture4 = nullptr; // the wrench picture, which explains the window
};

} // namespace moltrax
