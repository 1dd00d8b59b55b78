#include "ui/platform/DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QVariantMap>

namespace moltrax {

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");

} // namespace

DesktopNotifications::DesktopNotifications(QObject *parent) : QObject(parent) {}

bool DesktopNotifications::send(const QString &title, const QString &body, const std::function<void()> &opened)
{
    // The session bus is reached only now: a program that never reminds never pays for the connection.
    QDBusInterface notifications(service, path, service, QDBusConnection::sessionBus());
    if (!notifications.isValid())
        return false;
    if (!listening)
        listening = QDBusConnection::sessionBus().connect(service, path, service, QStringLiteral("ActionInvoked"), this,
                                                          SLOT(actionInvoked(uint, QString)));
    // The desktop entry lets the desktop show our icon and name, and start Moltrax when it has ended meanwhile.
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("org.moltrax.Moltrax")},
                            {QStringLiteral("category"), QStringLiteral("x-moltrax.maintenance")}};
    const QStringList actions{QStringLiteral("default"), QStringLiteral("Open the maintenance plan")};
    const QDBusReply<uint> id =
        notifications.call(QStringLiteral("Notify"), QStringLiteral("Moltrax"), 0u, QStringLiteral("moltrax"), title,
                           body.toHtmlEscaped(), actions, hints, -1);
    if (!id.isValid())
        return false;
    if (opened)
        clicks[id.value()] = opened;
    return true;
}

void DesktopNotifications::actionInvoked(uint id, const QString &)
{
    if (const auto click = clicks.find(id); click != clicks.end())
        click->second();
}

} // namespace moltrax
