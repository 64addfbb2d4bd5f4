#pragma once

#include <QString>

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
};
