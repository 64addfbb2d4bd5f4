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

    std::vector<Message> messages;
};
