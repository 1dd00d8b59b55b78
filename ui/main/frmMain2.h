#pragma once

#include "ui/forms/Controls.h"
#include "ui/forms/Form.h"
#include "ui/platform/Platform.h"

#include <QCheckBox>
#include <QFileSystemWatcher>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <array>
#include <filesystem>
#include <optional>

namespace moltrax {

struct ProjectFields;
struct ProjectRecord;
struct MainState;
struct OpenProject;
class WebView;

class frmMain2 final : public Form {
    Q_OBJECT
public:
    explicit frmMain2(WindowRegistry &registry);

protected:
    void formLoad() override;
    void formUnload() override;

private slots:
    void cmdMaint_Click();
    void Command3_Click();
    void Command5_Click();
    void Command4_Click();
    void Command2_Click();
    void Command1_Click();
    void Command6_Click();
    void Command7_Click();
    void Label1_Click();
    void cmdSave_Click();
    void cmdAdd_Click();
    void Command12_Click();
    void cmdDelete_Click();
    void chkEngine_Click();
    void chkBrakes_Click();
    void chkTransmission_Click();
    void chkElectrical_Click();
    void chkChassis_Click();
    void chkLubrication_Click();
    void Timer1_Timer();

private:
    void buildUi();
    QWidget *buildCurrentTab();
    QWidget *buildNewTab();
    void saveEnablingRule();
    // Brings up the alert window on the stored alert's day; runs when Timer1 ends.
    void alertCheck();
    void scheduleAlertCheck();
    void watchAlertFiles();
    void alertFilesChanged();
    void createChatView();
    // Another start of the program ended because this one runs: the rider is looking for this window.
    void comeForward();

    // Sets the start folder, flags, size limit, filter and title before each of the window's dialogs.
    FileDialog &prepareDialog(const QString &filter, const QString &title);
    // Shows a guide window while its check box is ticked, hides it (loading it hidden first) while not.
    void showOrHideGuide(const QCheckBox *box, WindowId guide);
    // Field 6 of a read project file becomes the current picture path, when the read got that far.
    void takePicturePath(const ProjectFields &fields);
    void showPicture(const QPixmap &picture);
    // Shows the picture at the path in both picture boxes: no path or an empty one shows none, a file that does
    // not load as a picture leaves both as they were.
    void showPictureAt(const std::optional<QString> &path);
    void clearPictures();
    // The project file other windows work on, kept in the shared state and shown in txtHoldName.
    void setCurrentProject(const QString &path);
    // Shows the first `count` of fields 1 to 5 in their labels.
    void showBaseFields(const ProjectRecord &record, std::size_t count);
    // The room Picture3 has on its tab; a larger picture is scaled down into it.
    QSize picture3Space() const;

    MainState &state;
    OpenProject &project;

    QWidget *Picture1 = nullptr; // the background that carries the controls
    QPushButton *cmdMaint = nullptr;
    QPushButton *Command3 = nullptr; // "Motorcycle Service"
    QGroupBox *Frame1 = nullptr;     // "Motorcycle Troubleshooting"
    QCheckBox *chkEngine = nullptr;
    QCheckBox *chkBrakes = nullptr;
    QCheckBox *chkTransmission = nullptr;
    QCheckBox *chkElectrical = nullptr;
    QCheckBox *chkChassis = nullptr;
    QCheckBox *chkLubrication = nullptr;
    QPushButton *Command2 = nullptr; // "Minimize"
    QPushButton *Command1 = nullptr; // "&Exit"
    QPushButton *Command5 = nullptr; // "Maintenance Reminder"
    QTabWidget *SSTab1 = nullptr;

    // Tab "Current Motorcycle Projects"
    QLabel *lblYear = nullptr;
    QLabel *lblMake = nullptr;
    QLabel *lblModel = nullptr;
    QLabel *lblBought = nullptr;
    QLabel *lblSold = nullptr;
    QPushButton *Command7 = nullptr;  // "Help"
    QPushButton *Command12 = nullptr; // "Open Project"
    QPushButton *Command4 = nullptr;  // "Customize Project"
    QPushButton *cmdDelete = nullptr;
    QLabel *Picture2 = nullptr;            // the open project's picture
    std::array<QLabel *, 5> fieldLabels{}; // lblYear to lblSold, in field order

    // Tab "New Motorcycle Projects"
    ClickLabel *Label1 = nullptr; // "Year:", the year box's caption, which opens the schedule
    QLineEdit *txtYear = nullptr;
    QLineEdit *txtMake = nullptr;
    QLineEdit *txtModel = nullptr;
    QLineEdit *txtBought = nullptr;
    QLineEdit *txtSold = nullptr;
    QCheckBox *chkAddPicture = nullptr;
    QPushButton *Command6 = nullptr; // "Help"
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdAdd = nullptr;             // hidden: Save New Project runs it when "Add Picture" is ticked
    QLabel *Picture3 = nullptr;                // the new project's picture
    std::array<QLineEdit *, 5> fieldEntries{}; // txtYear to txtSold, in field order

    // Tab "Live Motorcycle Chat"
    QWidget *chatPage = nullptr;
    WebView *WebBrowser1 = nullptr;

    QLineEdit *txtHoldName = nullptr;
    QTimer *Timer1 = nullptr;                 // the alert check's tick
    QFileSystemWatcher *alertWatch = nullptr; // the Moltrax folder and the alert files

    // The Moltrax folder, found (and made) once at load: the alert check makes nothing.
    std::filesystem::path alertFolder;
};

} // namespace moltrax
