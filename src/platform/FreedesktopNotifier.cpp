#include "platform/FreedesktopNotifier.h"

#include "core/Log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
constexpr int callTimeoutMs = 5000;

} // namespace

FreedesktopNotifier::FreedesktopNotifier(const QDBusConnection& connection, QObject* parent)
    : QObject(parent), m_connection(connection)
{
}

QVariantMap FreedesktopNotifier::hintsFor(const std::optional<NotificationSound>& sound)
{
    if (!sound)
        return {{QStringLiteral("sound-name"), QStringLiteral("message-new-instant")}};
    if (sound->kind == NotificationSound::Kind::file)
        return {{QStringLiteral("sound-file"), sound->value}};
    return {{QStringLiteral("sound-name"), sound->value}};
}

void FreedesktopNotifier::deliver(const QString& title, const QString& text,
                                  const std::optional<NotificationSound>& sound)
{
    send(title, text, sound, {});
}

void FreedesktopNotifier::deliverNotice(const QString& title, const QString& text,
                                        std::function<void(bool shown)> onHandled)
{
    send(title, text, std::nullopt, std::move(onHandled));
}

void FreedesktopNotifier::send(const QString& title, const QString& text, const std::optional<NotificationSound>& sound,
                               std::function<void(bool shown)> onHandled)
{
    if (!m_connection.isConnected()) {
        const bool shown = fallBack(title, text, QStringLiteral("no session bus"));
        if (onHandled)
            onHandled(shown);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the server's default).
    call << QStringLiteral("Zentalo") << 0u << QStringLiteral("zentalo") << title << text << QStringList()
         << hintsFor(sound) << -1;
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, title, text, onHandled = std::move(onHandled)](QDBusPendingCallWatcher* done) {
                done->deleteLater();
                const QDBusPendingReply<uint> reply = *done;
                bool shown = true;
                if (reply.isError())
                    shown = fallBack(title, text, reply.error().message());
                else
                    emit handled(true);
                if (onHandled)
                    onHandled(shown);
            });
}

bool FreedesktopNotifier::fallBack(const QString& title, const QString& text, const QString& reason)
{
    bool shown = false;
    if (m_fallback)
        shown = m_fallback(title, text);
    if (!shown)
        Log::warn(QStringLiteral("Notification \"%1\" not shown (%2)").arg(title, reason));
    emit handled(false);
    return shown;
}
