#pragma once

#include "platform/AlertScriptRunner.h"

#include <QStringList>

// Keeps every alert script it is asked to run instead of running it.
class RecordingAlertScriptRunner final : public AlertScriptRunner {
public:
    void run(const QString& scriptText) override { scripts.append(scriptText); }

    QStringList scripts;
};
