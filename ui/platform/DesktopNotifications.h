#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class QDBusConnection;

namespace moltrax {

// Notifications through the desktop's notification service (org.freedesktop.Notifications on the session bus).
// Nothing here waits for the service: one that owns its name but never answers must not stop the window.
class DesktopNotifications final : public QObject {
    Q_OBJECT
public:
    // How long the service has to answer before a notification counts as not sent.
    static constexpr int answerTimeoutMs = 5000;

    // `busAddress` empty: the session bus, reached at the first notification, so that a program that never
    // reminds never pays for the connection.
    explicit DesktopNotifications(QObject *parent = nullptr, QString busAddress = {});
    ~DesktopNotifications() override;

    // Hands one notification to the service and returns at once; `sent` hears later whether the service took it
    // (false when there is none, or it gave no answer in time). `opened` runs when the user clicks it while this
    // object lives. Control characters are left out; the body is plain text unless the service reads markup.
    void send(const QString &title, const QString &body, const std::function<void(bool sent)> &sent,
              const std::function<void()> &opened = {});
    // For the command line, which has no window to keep going: sends, and waits for the answer.
    bool sendAndWait(const QString &title, const QString &body);

private slots:
    void actionInvoked(uint id, const QString &action);

private:
    struct Waiting {
        QString title;
        QString body;
        std::function<void(bool)> sent;
        std::function<void()> opened;
    };
    enum class Markup { Unknown, Asking, No, Yes };

    QDBusConnection *connection();
    void askCapabilities();
    void deliver(const Waiting &notification);

    QString busAddress;
    std::unique_ptr<QDBusConnection> bus;
    Markup markup = Markup::Unknown;
    std::vector<Waiting> waiting; // until the service has said whether it reads markup
    std::map<uint, std::function<void()>> clicks;
    // Clicks on ids whose Notify answer has not been handled yet: the bus may hand the click over first.
    std::set<uint> clickedEarly;
};

} // namespace moltrax
