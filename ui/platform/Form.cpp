/*
 * Ties a window to its registry: the object name set at construction is the name closeEvent passes
 * to unload, unless unloading is already set.
 */
#include "ui/platform/Form.h"

#include "ui/platform/WindowRegistry.h"

#include <QCloseEvent>

namespace moltrax {

Form::Form(WindowRegistry &registry, const QString &name, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), windows(registry)
{
    setObjectName(name);
}

Platform &Form::platform() const
{
    return windows.platform();
}

void Form::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (!unloading)
        windows.unload(objectName());
}

} // namespace moltrax
