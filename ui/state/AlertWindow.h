#pragma once

#include <QString>

namespace moltrax {

// What the main window's alert check needs of the alert window, so that it reaches the window through the
// registry without knowing its class.
class AlertWindow {
public:
    // Puts the due alert's text into the alert box and enables Delete.
    virtual void showDueAlert(const QString &alertText) = 0;

protected:
    ~AlertWindow() = default;
};

} // namespace moltrax
