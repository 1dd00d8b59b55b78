#pragma once

#include "ui/platform/Form.h"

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

    void define(const QString &name, Factory make);
    template <class W> void define(const QString &name)
    {
        define(name, [](WindowRegistry &registry) { return new W(registry); });
    }

    // Values a window keeps outside its controls; they survive its unload and last until the program ends.
    template <class T> T &state()
    {
        auto &slot = states[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<T>();
        return *std::static_pointer_cast<T>(slot);
    }

    // Creates the window and runs its Load when it is not loaded yet.
    Form *load(const QString &name);
    template <class W> W *load(const QString &name) { return qobject_cast<W *>(load(name)); }
    Form *find(const QString &name) const;
    template <class W> W *find(const QString &name) const { return qobject_cast<W *>(find(name)); }
    bool isLoaded(const QString &name) const { return find(name) != nullptr; }
    QStringList loadOrder() const;

    void show(const QString &name);
    // Waits until the window is hidden or unloaded; the other windows take no input meanwhile. A window that is
    // already open without being modal is brought to the front instead.
    void showModal(const QString &name);
    void hide(const QString &name);
    void unload(const QString &name);
    void minimize(const QString &name);
    void move(const QString &name, int leftTwips, int topTwips);

    // Unloads every loaded window, most recently loaded first; a window already being unloaded is passed over.
    void unloadAll();
    // Ends the program at once: no window runs its closing steps.
    void endProgram();

signals:
    void windowGone(Form *form);

private:
    Platform &services;
    std::map<QString, Factory> factories;
    QList<QPointer<Form>> order;
    std::map<std::type_index, std::shared_ptr<void>> states;
};

} // namespace moltrax
