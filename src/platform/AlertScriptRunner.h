#pragma once

#include <QString>

// Runs the script an alert carries, in the background: the caller never waits for it, and what the
// script prints and how it ends goes to the log. (Browser scripting is the ScriptRunner's job.)
class AlertScriptRunner {
public:
    virtual ~AlertScriptRunner() = default;

    virtual void run(const QString& scriptText) = 0;
};
