#pragma once

#include "core/UserNotifier.h"

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

#include <functional>

// Desktop notifications through the session bus service "org.freedesktop.Notifications". When the
// bus or the service is not there, the message goes to a fallback (the tray icon's balloon, which the
// shell installs once it has one).
class FreedesktopNotifier final : public QObject, public UserNotifier {
    Q_OBJECT
public:
    // Shows the message another way; true when the user sees it there.
    using Fallback = std::function<bool(const QString& title, const QString& text)>;

    explicit FreedesktopNotifier(const QDBusConnection& connection = QDBusConnection::sessionBus(),
                                 QObject* parent = nullptr);

    void setFallback(Fallback fallback) { m_fallback = std::move(fallback); }

    // Never blocks: the bus answers later, and a failed call then goes to the fallback (which
    // plays no sound). The sound goes as the "sound-file" or "sound-name" hint.
    void deliver(const QString& title, const QString& text,
                 const std::optional<NotificationSound>& sound = std::nullopt) override;
    // Shown means the desktop took the message, or the fallback showed it.
    void deliverNotice(const QString& title, const QString& text, std::function<void(bool shown)> onHandled) override;

    // The hints of a notification with that sound: the desktop's message sound when none.
    static QVariantMap hintsFor(const std::optional<NotificationSound>& sound);

signals:
    // After the bus answered (shown is true) or the fallback got the message (shown is false).
    void handled(bool shownByDesktop);

private:
    void send(const QString& title, const QString& text, const std::optional<NotificationSound>& sound,
              std::function<void(bool shown)> onHandled);
    // True when the fallback showed the message.
    bool fallBack(const QString& title, const QString& text, const QString& reason);

    QDBusConnection m_connection;
    Fallback m_fallback;
};
