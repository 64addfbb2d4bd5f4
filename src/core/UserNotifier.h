#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Shows a message to the user outside the program's windows (desktop notification), with the
// system's default sound.
class UserNotifier {
public:
    virtual ~UserNotifier() = default;

    virtual void deliver(const QString& title, const QString& text) = 0;
};

// Keeps every delivered message, for tests.
class RecordingUserNotifier final : public UserNotifier {
public:
    struct Message {
        QString title;
        QString text;
    };

    void deliver(const QString& title, const QString& text) override { messages.push_back({title, text}); }

    std::vector<Message> messages;
};
