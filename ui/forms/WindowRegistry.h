#pragma once

#include "ui/forms/Form.h"
#include "ui/forms/WindowId.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <typeindex>

namespace moltrax {

class Platform;

// Every window is a single instance, created when first used and listed in load order until it is unloaded.
class WindowRegistry : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<Form *(WindowRegistry &)>;

    explicit WindowRegistry(Platform &platform);
    ~WindowRegistry() override;

    Platform &platform() const { return services; }

    void define(WindowId id, Factory make);
    template <class W> void define(WindowId id)
    {
        define(id, [](WindowRegistry &registry) { return new W(registry); });
    }
    bool isDefined(WindowId id) const { return factories.contains(id); }

    // Values a window keeps outside its controls, and values several windows read; they survive any unload and
    // last until the program ends.
    template <class T> T &state()
    {
        auto &slot = states[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<T>();
        return *std::static_pointer_cast<T>(slot);
    }

    // Creates the window and runs its Load when it is not loaded yet. A window nobody defined is a programming
    // error: it stops a debug build and a test, and is logged in a release build.
    Form *load(WindowId id);
    template <class W> W *load(WindowId id) { return qobject_cast<W *>(load(id)); }
    Form *find(WindowId id) const;
    template <class W> W *find(WindowId id) const { return qobject_cast<W *>(find(id)); }
    bool isLoaded(WindowId id) const { return find(id) != nullptr; }
    QStringList loadOrder() const;

    void show(WindowId id);
    // Waits until the window is hidden or unloaded; the other windows take no input meanwhile. A window that is
    // already open without being modal is brought to the front instead.
    void showModal(WindowId id);
    void hide(WindowId id);
    void unload(WindowId id);
    void minimize(WindowId id);
    void move(WindowId id, int leftTwips, int topTwips);

    // Unloads every loaded window, most recently loaded first; a window already being unloaded is passed over.
    void unloadAll();
    // Ends the program at once: no window runs its closing steps.
    void endProgram();

signals:
    void windowGone(Form *form);

private:
    Platform &services;
    std::map<WindowId, Factory> factories;
    QList<QPointer<Form>> order;
    std::map<std::type_index, std::shared_ptr<void>> states;
};

} // namespace moltrax
