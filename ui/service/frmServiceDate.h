#pragma once

#include "ui/forms/Form.h"
#include "ui/state/AlertWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <filesystem>
#include <optional>

namespace moltrax {

struct ServiceAlert;

// The service alert window: sets, shows and deletes the one stored alert. The main window's alert check brings
// it up by itself on the alert's day.
class frmServiceDate final : public Form, public AlertWindow {
    Q_OBJECT
public:
    explicit frmServiceDate(WindowRegistry &registry);

    void showDueAlert(const QString &alertText) override;

protected:
    void formLoad() override;

private slots:
    void cmdSet_Click();
    void Command2_Click();
    void Command1_Click();
    void cmdDeleteAlert_Click();

private:
    void buildUi();
    // Reads the alert file and shows what it holds: the alert, "no alerts", or nothing new when only one of its
    // two texts is filled.
    void showAlertState();
    void showAlert(const ServiceAlert &alert);
    // Sets the alert box, only when the text differs from what it was last set to.
    void setAlertBox(const QString &text);

    std::filesystem::path folder; // the Moltrax folder, where the alert files live

    QLabel *Label1 = nullptr; // "Enter Service Alert Date:"
    QComboBox *cboMonth = nullptr;
    QComboBox *cboDay = nullptr;
    QComboBox *cboYear = nullptr;
    QLabel *Label2 = nullptr; // "Describe Service Alert Reminder:"
    QPlainTextEdit *txtService = nullptr;
    QPushButton *cmdSet = nullptr;
    QPushButton *Command2 = nullptr; // "&Clear Text"
    QPushButton *Command1 = nullptr; // "&Exit Service Alert Window"
    QWidget *Line1 = nullptr;        // the green rule above the stored alert
    QLabel *lblService = nullptr;
    QPlainTextEdit *txtAlert = nullptr;
    // What txtAlert was last set to. The box gives some characters back changed (a no-break space, a lone carriage
    // return), so comparing with its text would set it again at every check.
    std::optional<QString> alertBoxText;
    QPushButton *cmdDeleteAlert = nullptr;
};

} // namespace moltrax
