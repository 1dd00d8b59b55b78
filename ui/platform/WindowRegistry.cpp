/*
 * Makes windows by name from registered factories and takes them through load, show, hide and
 * unload. The list of loaded forms holds guarded pointers, which turn null when a form is deleted
 * elsewhere, so lookups test them first. Both hiding and unloading by name emit windowGone, the
 * signal that ends the wait of a modal show.
 */
#include "ui/platform/WindowRegistry.h"

#include "ui/platform/Platform.h"
#include "ui/platform/Twips.h"

#include <QEventLoop>

namespace moltrax {

WindowRegistry::WindowRegistry(Platform &platform) : services(platform) {}

WindowRegistry::~WindowRegistry()
{
    for (const QPointer<Form> &form : order)
        delete form.data();
}

void WindowRegistry::define(const QString &name, Factory make)
{
    factories[name] = std::move(make);
}

Form *WindowRegistry::find(const QString &name) const
{
    for (const QPointer<Form> &form : order)
        if (form && form->objectName() == name)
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

Form *WindowRegistry::load(const QString &name)
{
    if (Form *form = find(name))
        return form;
    const auto factory = factories.find(name);
    if (factory == factories.end())
        return nullptr;
    Form *form = factory->second(*this);
    // Listed before its Load runs, so a lookup of the same name from inside Load finds this form
    // instead of making a second one.
    order.append(form);
    form->formLoad();
    return form;
}

void WindowRegistry::show(const QString &name)
{
    Form *form = load(name);
    // A window may unload itself in its own Load.
    if (form && !form->unloading) {
        if (form->isMinimized())
            form->showNormal();
        form->show();
        form->raise();
        form->activateWindow();
    }
}

void WindowRegistry::showModal(const QString &name)
{
    Form *form = load(name);
    if (!form || form->unloading)
        return;
    // A window already on screen is only brought forward; the call then returns without waiting.
    if (form->isVisible()) {
        show(name);
        return;
    }
    form->setWindowModality(Qt::ApplicationModal);
    show(name);
    QEventLoop loop;
    const auto connection = connect(this, &WindowRegistry::windowGone, &loop, [&](Form *gone) {
        if (gone == form)
            loop.quit();
    });
    // The form may be deleted while the loop runs; only one that was merely hidden is set back to
    // non-modal.
    QPointer<Form> guard(form);
    loop.exec();
    disconnect(connection);
    if (guard)
        guard->setWindowModality(Qt::NonModal);
}

void WindowRegistry::hide(const QString &name)
{
    if (Form *form = find(name)) {
        form->hide();
        emit windowGone(form);
    }
}

void WindowRegistry::unload(const QString &name)
{
    Form *form = find(name);
    if (!form || form->unloading)
        return;
    // Set before formUnload, so an unload of the same window from inside that handler returns at
    // once.
    form->unloading = true;
    form->formUnload();
    order.removeAll(QPointer<Form>(form));
    form->hide();
    emit windowGone(form);
    // The window may be unloading itself from one of its own handlers.
    form->deleteLater();
}

void WindowRegistry::minimize(const QString &name)
{
    if (Form *form = find(name))
        form->setWindowState(form->windowState() | Qt::WindowMinimized);
}

void WindowRegistry::move(const QString &name, int leftTwips, int topTwips)
{
    if (Form *form = find(name))
        form->move(twips(leftTwips), twips(topTwips));
}

void WindowRegistry::unloadAll()
{
    // Last loaded goes first. A handler may unload other windows too: if unloading index 2 of
    // three also removes another, one is left, index 1 is skipped and index 0 follows.
    for (qsizetype i = order.size() - 1; i >= 0; --i) {
        if (i >= order.size())
            continue;
        const QPointer<Form> form = order[i];
        if (form && !form->unloading)
            unload(form->objectName());
    }
}

void WindowRegistry::endProgram()
{
    for (const QPointer<Form> &form : order)
        if (form) {
            // With the mark set, later show and unload calls leave the form alone, so its
            // formUnload does not run.
            form->unloading = true;
            form->hide();
        }
    services.endProgram();
}

} // namespace moltrax
