#pragma once

#include "ui/forms/Form.h"
#include "ui/platform/Platform.h"

#include <QLabel>
#include <QPushButton>

namespace moltrax {

struct OpenProject;

// The open project's picture beside a picture of the motorcycle after its customization, printed side by side
// on one landscape page. The after picture lasts only while the window stays loaded.
class frmBeforeAfter final : public Form {
    Q_OBJECT
public:
    explicit frmBeforeAfter(WindowRegistry &registry);

private slots:
    void frmBeforeAfter_Activate();
    void Command1_Click();
    void cmdAdd_Click();

private:
    void buildUi();

    OpenProject &project;

    QLabel *Image1 = nullptr;        // the before picture
    QLabel *Image2 = nullptr;        // the after picture
    QLabel *Label1 = nullptr;        // "Before"
    QLabel *Label2 = nullptr;        // "After"
    QPushButton *Command1 = nullptr; // "Print"
    QPushButton *cmdAdd = nullptr;
    FileDialog cdlCommon;
};

} // namespace moltrax
