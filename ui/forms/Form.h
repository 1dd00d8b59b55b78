#pragma once

#include "ui/forms/WindowId.h"

#include <QWidget>

namespace moltrax {

class Platform;
class WindowRegistry;

// Base of every window of the program. The registry creates it on first show and runs its Load; unloading runs
// its unload steps and discards its controls. Values that must outlive an unload live in registry states.
class Form : public QWidget {
    Q_OBJECT
public:
    Form(WindowRegistry &registry, WindowId id, Qt::WindowFlags flags = Qt::Window);

    WindowId id() const { return windowId; }

    WindowRegistry &registry() const { return windows; }
    Platform &platform() const;

protected:
    virtual void formLoad() {}
    virtual void formUnload() {}

    // The close box (or the desktop) unloads the window.
    void closeEvent(QCloseEvent *event) override;

private:
    friend class WindowRegistry;
    WindowRegistry &windows;
    const WindowId windowId;
    bool unloading = false;
};

} // namespace moltrax
