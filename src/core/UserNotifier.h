#pragma once

#include <QString>

#include <functional>
#include <optional>

// The sound a notification asks the desktop to play: a sound file (absolute path) or a sound of the
// desktop's sound theme by name.
struct NotificationSound {
    enum class Kind { file, themeName };

    static NotificationSound file(const QString& path) { return {Kind::file, path}; }
    static NotificationSound themeName(const QString& name) { return {Kind::themeName, name}; }

    Kind kind = Kind::themeName;
    QString value;

    friend bool operator==(const NotificationSound&, const NotificationSound&) = default;
};

// Shows a message to the user outside the program's windows (desktop notification). Without a
// sound of its own the message comes with the desktop's usual message sound.
class UserNotifier {
public:
    virtual ~UserNotifier() = default;

    virtual void deliver(const QString& title, const QString& text,
                         const std::optional<NotificationSound>& sound = std::nullopt) = 0;

    // Delivers the message and tells onHandled, possibly later, whether it reached the user (shown by
    // the desktop or by a stand-in the user sees), for a notice given only once. A notifier that cannot
    // tell counts its delivery as shown.
    virtual void deliverNotice(const QString& title, const QString& text, std::function<void(bool shown)> onHandled)
    {
        deliver(title, text);
        if (onHandled)
            onHandled(true);
    }
};
