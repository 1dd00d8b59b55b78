#pragma once

#include "ui/forms/Form.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QRadioButton>

namespace moltrax {

// The service schedule: the work due on each service item at a chosen mileage, as a work list for a shop.
class frmServiceCalculator final : public Form {
    Q_OBJECT
public:
    explicit frmServiceCalculator(WindowRegistry &registry);

protected:
    void formLoad() override;

private slots:
    void opt1000_Click();
    void opt5000_Click();
    void opt10000_Click();
    void opt15000_Click();
    void opt20000_Click();
    void opt25000_Click();
    void opt30000_Click();
    void opt35000_Click();
    void opt40000_Click();
    void opt45000_Click();
    void opt50000_Click();
    void mnuPrint_Click();
    void mnuMotorcycleServiceSchedule_Click();

private:
    void buildUi();
    void buildWorkList(int mileage);

    QMenuBar *menuBar = nullptr;
    QAction *mnuPrint = nullptr;
    QAction *mnuMotorcycleServiceSchedule = nullptr;

    int shownMileage = 0;      // of the work list shown; 0 before one is
    QWidget *client = nullptr; // the area below the menu bar that carries the controls
    QRadioButton *opt1000 = nullptr;
    QRadioButton *opt5000 = nullptr;
    QRadioButton *opt10000 = nullptr;
    QRadioButton *opt15000 = nullptr;
    QRadioButton *opt20000 = nullptr;
    QRadioButton *opt25000 = nullptr;
    QRadioButton *opt30000 = nullptr;
    QRadioButton *opt35000 = nullptr;
    QRadioButton *opt40000 = nullptr;
    QRadioButton *opt45000 = nullptr;
    QRadioButton *opt50000 = nullptr;
    QLabel *Label1 = nullptr;     // "Service Schedules May Vary Check Your Owners Manual First"
    QListWidget *List1 = nullptr; // the work list of the chosen mileage
    QLabel *Label2 = nullptr;     // "COMMENTS:"
};

} // namespace moltrax
