#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>

namespace moltrax {

// Notifications through the desktop's notification service (org.freedesktop.Notifications on the session bus).
class DesktopNotifications final : public QObject {
    Q_OBJECT
public:
    explicit DesktopNotifications(QObject *parent = nullptr);

    // Shows one notification; `opened` runs when the user clicks it while this object lives. False when no
    // notification service answered.
    bool send(const QString &title, const QString &body, const std::function<void()> &opened = {});

private slots:
    void actionInvoked(uint id, const QString &action);

private:
    std::map<uint, std::function<void()>> clicks;
    bool listening = false;
};

} // namespace moltrax
