#pragma once

#include "ui/forms/Form.h"
#include "ui/platform/Platform.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

namespace moltrax {

struct GasToolState;
struct GasReportFields;
class ReportArea;

// The gas mileage tool: average miles per gallon between two fill-ups, drawn as a short report that can be saved
// as a gas report file, opened again and deleted.
class frmTrip final : public Form {
    Q_OBJECT
public:
    explicit frmTrip(WindowRegistry &registry);

protected:
    void formLoad() override;

private slots:
    void Command1_Click();
    void Command2_Click();
    void mnuOpenFile_Click();
    void mnuSaveReport_Click();
    void mnuDeleteReport_Click();

private:
    void buildUi();
    void drawReport(const GasReportFields &fields);
    void emptyBoxes();

    GasToolState &state; // the last calculation and the current report survive an unload

    QMenuBar *menuBar = nullptr;
    QAction *mnuOpenFile = nullptr;
    QAction *mnuSaveReport = nullptr;
    QAction *mnuDeleteReport = nullptr;

    QWidget *client = nullptr; // the area below the menu bar that carries the controls
    QLabel *Image1 = nullptr;  // the gas pump picture
    QLabel *Label2 = nullptr;  // "First Odometer Reading:  "
    QLineEdit *txtFirstOdometerReading = nullptr;
    QLabel *Label4 = nullptr; // "Second Odometer Reading:       "
    QLineEdit *txtSecondOdometerReading = nullptr;
    QLabel *Label3 = nullptr; // "Second Fillup Total Gas/gallons:  "
    QLineEdit *txtGasgallons = nullptr;
    ReportArea *picTable = nullptr;
    QPushButton *Command2 = nullptr; // "C&lear Fields"
    QPushButton *Command1 = nullptr; // "&Calculate"
    QLabel *Label1 = nullptr;        // "Motorcycle Maintenance Talk"
    WebView *WebBrowser1 = nullptr;
    FileDialog cdlCommon; // a control of the window: its settings last until the window is unloaded
};

} // namespace moltrax
