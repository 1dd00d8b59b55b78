#pragma once

#include "core/model/projects/ProjectFile.h"
#include "ui/forms/Controls.h"
#include "ui/forms/Form.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <cstddef>

namespace moltrax {

struct CustomState;
struct OpenProject;
struct ProjectRecord;

// The customization window: the custom work done on the project open in the main window, kept as the custom
// fields of that project's own file.
class frmCustom final : public Form {
    Q_OBJECT
public:
    explicit frmCustom(WindowRegistry &registry);

protected:
    void formLoad() override;

private slots:
    void frmCustom_Activate();
    void cmdStartUp_Click();
    void cmdSaveChanges_Click();
    void cmdBeforAfter_Click();
    void Command1_Click();
    void Label1_Click();
    void Label2_Click();

private:
    void buildUi();
    void buildStartPanel();
    // One panel of custom fields `first` to `last` (numbered as in the file), top to bottom in field order.
    QWidget *buildPanel(const char *name, const QString &heading, QRect place, std::size_t first, std::size_t last);
    // Save Changes without its button: also run by "View Before and After Pics" while the button is disabled.
    void saveChanges();
    ProjectRecord recordFromBoxes() const;
    void showRecord(const ProjectRecord &record);

    CustomState &state;
    OpenProject &project;

    QWidget *Picture1 = nullptr; // the background that carries every other control
    QLabel *lblTheShop = nullptr;
    QWidget *picStartProject = nullptr;
    std::array<QLineEdit *, 5> startBoxes{}; // txtTheYear to txtDateSold, as startBindings
    QLabel *picMotorcycle = nullptr;
    QWidget *picEngine = nullptr;
    QWidget *picFrame = nullptr;
    QWidget *picPainting = nullptr;
    QWidget *picForks = nullptr;
    QWidget *picAccessories = nullptr;
    QWidget *picWheels = nullptr;
    std::array<QWidget *, projectCustomFieldCount>
        customBoxes{};        // txtYeard to txtBrakes, in file order as customBindings
    QFrame *Frame1 = nullptr; // the panel of the four buttons
    QPushButton *cmdStartUp = nullptr;
    QPushButton *cmdSaveChanges = nullptr;
    QPushButton *cmdBeforAfter = nullptr;
    QPushButton *Command1 = nullptr; // "Exit Customizing"
    ClickLabel *Label2 = nullptr;    // "Minimize"
    ClickLabel *Label1 = nullptr;    // "Exit"
};

} // namespace moltrax
