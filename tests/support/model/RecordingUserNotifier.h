#pragma once

#include "core/UserNotifier.h"

#include <vector>

// Keeps every delivered message instead of showing it.
class RecordingUserNotifier final : public UserNotifier {
public:
    struct Message {
        QString title;
        QString text;
        std::optional<NotificationSound> sound;
    };

    void deliver(const QString& title, const QString& text,
                 const std::optional<NotificationSound>& sound = std::nullopt) override
    {
        messages.push_back({title, text, sound});
    }
    // Keeps the message and answers as told: shown, or (as when no service and no tray item answers) not.
    void deliverNotice(const QString& title, const QString& text, std::function<void(bool shown)> onHandled) override
    {
        if (noticesAreShown)
            messages.push_back({title, text, std::nullopt});
        if (onHandled)
            onHandled(noticesAreShown);
    }

    std::vector<Message> messages;
    bool noticesAreShown = true;
};
