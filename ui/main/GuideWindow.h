#pragma once

#include "ui/forms/Form.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <array>

namespace moltrax {

// What one troubleshooting guide window has of its own; everything else the six share.
struct GuideDefinition {
    WindowId window;
    const char *checkBox; // the main window's check box that shows it, "chkEngine"
    const char *title;    // the caption after its leading spaces
    int leadingSpaces;
    int clientWidth; // twips
    int clientHeight;
    bool blackBackground; // else the menu-text colour
    const char *textBox;  // "Text1"
    int textHeight;       // twips; the width is 7455 in all six
    bool readOnly;
    const char *resource; // the guide text, in the program's resources
    int textLength;       // characters, each line break counting two (CR LF)
    const char *closeButton;
    int closeLeft, closeTop;
    int pictureLeft, pictureTop;
    const char *enlargeToggle;
    int enlargeLeft, enlargeTop;
};

// The six guides in the order of the main window's check boxes.
extern const std::array<GuideDefinition, 6> guideDefinitions;

// The fixed text of a guide as the text box shows it (line breaks as LF alone).
QString guideText(const GuideDefinition &guide);

inline constexpr double guideSmallPoints = 9;
inline constexpr double guideLargePoints = 14.25;

// One troubleshooting guide window: a fixed text, "Close" and the "Enlarge" toggle.
class GuideWindow final : public Form {
    Q_OBJECT
public:
    GuideWindow(WindowRegistry &registry, const GuideDefinition &guide);

protected:
    void formLoad() override;

private slots:
    void Close_Click();   // Command1, or Command2 on frmElectrical
    void Enlarge_Click(); // Check1, or Check2 on frmElectrical

private:
    void buildUi();

    const GuideDefinition &guide;
    QPlainTextEdit *text = nullptr;
    QPushButton *closeButton = nullptr;
    QLabel *picture = nullptr;
    QPushButton *enlargeToggle = nullptr;
};

} // namespace moltrax
