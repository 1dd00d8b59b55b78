/*
 * Ties a window to its registry, so that closing it runs the registry's unload.
 */
#include "ui/forms/Form.h"

#include "ui/forms/WindowRegistry.h"

#include <QCloseEvent>

namespace moltrax {

Form::Form(WindowRegistry &registry, WindowId id, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), windows(registry), windowId(id)
{
    setObjectName(windowName(id));
}

Platform &Form::platform() const
{
    return windows.platform();
}

void Form::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Already set when unload or endProgram is at work, so a close arriving then starts no second
    // unload.
    if (!unloading)
        windows.unload(windowId);
}

} // namespace moltrax
