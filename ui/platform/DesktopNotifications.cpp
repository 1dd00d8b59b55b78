#include "ui/platform/DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEventLoop>
#include <QTimer>
#include <QVariantMap>

#include <optional>

namespace moltrax {

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString privateBusName = QStringLiteral("moltrax-notifications");

QDBusMessage call(const QString &method)
{
    return QDBusMessage::createMethodCall(service, path, service, method);
}

// What a notification may show of a text: without control characters (a NUL would cut it short, and with it
// the items after it), line breaks kept in a body; with &, < and > escaped for a service that reads markup.
QString notificationText(const QString &text, bool body, bool markup)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\n') && body)
            shown += c;
        else if (c.category() == QChar::Other_Control)
            continue;
        else if (markup && c == QLatin1Char('&'))
            shown += QStringLiteral("&amp;");
        else if (markup && c == QLatin1Char('<'))
            shown += QStringLiteral("&lt;");
        else if (markup && c == QLatin1Char('>'))
            shown += QStringLiteral("&gt;");
        else
            shown += c;
    }
    return shown;
}

} // namespace

DesktopNotifications::DesktopNotifications(QObject *parent, QString busAddress)
    : QObject(parent), busAddress(std::move(busAddress))
{
}

DesktopNotifications::~DesktopNotifications()
{
    if (bus && !busAddress.isEmpty()) {
        bus.reset();
        QDBusConnection::disconnectFromBus(privateBusName);
    }
}

QDBusConnection *DesktopNotifications::connection()
{
    if (!bus) {
        bus = std::make_unique<QDBusConnection>(busAddress.isEmpty()
                                                    ? QDBusConnection::sessionBus()
                                                    : QDBusConnection::connectToBus(busAddress, privateBusName));
        // No service name: asking the bus who owns it would wait for an answer. The ids tell our notifications.
        if (bus->isConnected())
            bus->connect(QString(), path, service, QStringLiteral("ActionInvoked"), this,
                         SLOT(actionInvoked(uint, QString)));
    }
    return bus->isConnected() ? bus.get() : nullptr;
}

void DesktopNotifications::send(const QString &title, const QString &body, const std::function<void(bool sent)> &sent,
                                const std::function<void()> &opened)
{
    if (!connection()) {
        // Told later all the same, as a service is, so that a caller sees one order of events.
        QTimer::singleShot(0, this, [sent] {
            if (sent)
                sent(false);
        });
        return;
    }
    waiting.push_back({title, body, sent, opened});
    if (markup == Markup::Unknown)
        askCapabilities();
    else if (markup != Markup::Asking) {
        std::vector<Waiting> now = std::move(waiting);
        waiting.clear();
        for (const Waiting &notification : now)
            deliver(notification);
    }
}

void DesktopNotifications::askCapabilities()
{
    markup = Markup::Asking;
    auto *watcher = new QDBusPendingCallWatcher(
        connection()->asyncCall(call(QStringLiteral("GetCapabilities")), answerTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *answer) {
        answer->deleteLater();
        const QDBusPendingReply<QStringList> capabilities = *answer;
        // A service that did not say is asked again with the next notification; these go as plain text, which
        // every service shows.
        if (capabilities.isError())
            markup = Markup::Unknown;
        else
            markup = capabilities.value().contains(QStringLiteral("body-markup")) ? Markup::Yes : Markup::No;
        std::vector<Waiting> now = std::move(waiting);
        waiting.clear();
        for (const Waiting &notification : now)
            deliver(notification);
    });
}

void DesktopNotifications::deliver(const Waiting &notification)
{
    QDBusConnection *to = connection();
    if (!to) {
        if (notification.sent)
            notification.sent(false);
        return;
    }
    // The desktop entry lets the desktop show our icon and name, and start Moltrax when it has ended meanwhile.
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("org.moltrax.Moltrax")},
                            {QStringLiteral("category"), QStringLiteral("x-moltrax.maintenance")}};
    const QStringList actions{QStringLiteral("default"), QStringLiteral("Open the maintenance plan")};
    QDBusMessage notify = call(QStringLiteral("Notify"));
    notify << QStringLiteral("Moltrax") << 0u << QStringLiteral("moltrax")
           << notificationText(notification.title, false, false)
           << notificationText(notification.body, true, markup == Markup::Yes) << actions << hints << -1;
    auto *watcher = new QDBusPendingCallWatcher(to->asyncCall(notify, answerTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, sent = notification.sent, opened = notification.opened](QDBusPendingCallWatcher *answer) {
                answer->deleteLater();
                const QDBusPendingReply<uint> id = *answer;
                if (!id.isError() && opened) {
                    clicks[id.value()] = opened;
                    if (clickedEarly.erase(id.value()))
                        opened();
                }
                if (sent)
                    sent(!id.isError());
            });
}

bool DesktopNotifications::sendAndWait(const QString &title, const QString &body)
{
    std::optional<bool> answer;
    QEventLoop loop;
    send(title, body, [&](bool sent) {
        answer = sent;
        loop.quit();
    });
    if (!answer)
        loop.exec();
    return *answer;
}

void DesktopNotifications::actionInvoked(uint id, const QString &)
{
    if (const auto click = clicks.find(id); click != clicks.end())
        click->second();
    else {
        // Only a click that overtook its own Notify answer is waited for; other programs' clicks come here too,
        // so the oldest few go (the service counts its ids up).
        clickedEarly.insert(id);
        if (clickedEarly.size() > 64)
            clickedEarly.erase(clickedEarly.begin());
    }
}

} // namespace moltrax
