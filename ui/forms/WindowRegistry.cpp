/*
 * Creates windows on demand through the factories given to define, and keeps the loaded ones in
 * `order`, which every lookup walks. Showing a window loads it first; unloading runs its closing
 * steps, drops it from the list and deletes it later, so the next load makes a fresh one. The
 * form's `unloading` flag keeps a window on its way out from being shown or unloaded again, and
 * windowGone ends the wait of showModal.
 */
#include "ui/forms/WindowRegistry.h"

#include "ui/forms/Accessibility.h"
#include "ui/forms/CutTextTips.h"
#include "ui/forms/DesktopKeyboard.h"
#include "ui/forms/ScreenFit.h"
#include "ui/forms/Twips.h"
#include "ui/platform/Platform.h"

#include <QEventLoop>
#include <QPointer>

namespace moltrax {

WindowRegistry::WindowRegistry(Platform &platform) : services(platform) {}

WindowRegistry::~WindowRegistry()
{
    // An entry whose form was deleted elsewhere reads as null, and deleting null does nothing.
    for (const QPointer<Form> &form : order)
        delete form.data();
}

void WindowRegistry::define(WindowId id, Factory make)
{
    factories[id] = std::move(make);
}

Form *WindowRegistry::find(WindowId id) const
{
    for (const QPointer<Form> &form : order)
        if (form && form->id() == id)
            return form;
    return nullptr;
}

QStringList WindowRegistry::loadOrder() const
{
    QStringList names;
    for (const QPointer<Form> &form : order)
        if (form)
            names << form->objectName();
    return names;
}

Form *WindowRegistry::load(WindowId id)
{
    if (Form *form = find(id))
        return form;
    const auto factory = factories.find(id);
    if (factory == factories.end()) {
        qCritical("moltrax: window %s was asked for but is not defined", qPrintable(windowName(id)));
        Q_ASSERT_X(false, "WindowRegistry::load", "window not defined");
        return nullptr;
    }
    Form *form = factory->second(*this);
    // Listed before its Load runs, so that a Load asking for its own window finds this form
    // instead of making a second one.
    order.append(form);
    form->formLoad();
    nameControls(form);
    if (!form->unloading) {
        useDesktopKeys(form);
        tipCutTextIn(form);
        // A form too large for the screen moves into a scroller, which would drop the focus its Load gave.
        const QPointer<QWidget> focused = form->focusWidget();
        fitToScreen(form);
        if (focused && !focused->hasFocus())
            focused->setFocus();
    }
    return form;
}

void WindowRegistry::show(WindowId id)
{
    Form *form = load(id);
    // A window may unload itself in its own Load.
    if (form && !form->unloading) {
        if (form->isMinimized())
            form->showNormal();
        form->show();
        form->raise();
        form->activateWindow();
    }
}

void WindowRegistry::showModal(WindowId id)
{
    Form *form = load(id);
    if (!form || form->unloading)
        return;
    if (form->isVisible()) {
        show(id);
        return;
    }
    form->setWindowModality(Qt::ApplicationModal);
    show(id);
    QEventLoop loop;
    // Both hide and unload emit windowGone for whichever form they close, so the loop must wait
    // for this one.
    const auto connection = connect(this, &WindowRegistry::windowGone, &loop, [&](Form *gone) {
        if (gone == form)
            loop.quit();
    });
    // The form may be deleted while the loop runs. One that was only hidden goes back to
    // non-modal, or a later plain show would block the other windows.
    QPointer<Form> guard(form);
    loop.exec();
    disconnect(connection);
    if (guard)
        guard->setWindowModality(Qt::NonModal);
}

void WindowRegistry::hide(WindowId id)
{
    if (Form *form = find(id)) {
        form->hide();
        emit windowGone(form);
    }
}

void WindowRegistry::unload(WindowId id)
{
    Form *form = find(id);
    if (!form || form->unloading)
        return;
    // Set before the closing steps, so that an unload asked for from within them returns at once.
    form->unloading = true;
    form->formUnload();
    order.removeAll(QPointer<Form>(form));
    form->hide();
    emit windowGone(form);
    // The window may be unloading itself from one of its own handlers.
    form->deleteLater();
}

void WindowRegistry::minimize(WindowId id)
{
    if (Form *form = find(id))
        form->setWindowState(form->windowState() | Qt::WindowMinimized);
}

void WindowRegistry::move(WindowId id, int leftTwips, int topTwips)
{
    if (Form *form = find(id))
        form->move(twips(leftTwips), twips(topTwips));
}

void WindowRegistry::unloadAll()
{
    // Counts down because unloading removes entries, and closing steps may unload further windows.
    // If four are loaded and the last takes two others with it, one is left: indexes 2 and 1 are
    // skipped and 0 is unloaded.
    for (qsizetype i = order.size() - 1; i >= 0; --i) {
        if (i >= order.size())
            continue;
        const QPointer<Form> form = order[i];
        if (form && !form->unloading)
            unload(form->id());
    }
}

void WindowRegistry::endProgram()
{
    for (const QPointer<Form> &form : order)
        if (form) {
            // With the flag set, a later unload of this form returns before formUnload.
            form->unloading = true;
            form->hide();
        }
    services.endProgram();
}

} // namespace moltrax
