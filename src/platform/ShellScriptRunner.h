#pragma once

#include "platform/AlertScriptRunner.h"

#include <QObject>

#include <memory>
#include <vector>

// Runs each script with "/bin/sh -c" in a process group of its own, in the user's home folder, with
// no input. A script still running after the time limit is killed together with everything it
// started. When it ends, its exit status and output (the first 64 KiB of each stream) go to the
// log; the script text itself is not logged. Scripts still running when the runner goes are killed.
class ShellScriptRunner final : public QObject, public AlertScriptRunner {
    Q_OBJECT
public:
    static constexpr int defaultTimeLimitMs = 30000;
    static constexpr qint64 outputLimitBytes = 64 * 1024;

    explicit ShellScriptRunner(int timeLimitMs = defaultTimeLimitMs, QObject* parent = nullptr);
    ~ShellScriptRunner() override;

    void run(const QString& scriptText) override;

    int runningCount() const { return int(m_running.size()); }

signals:
    // A script ended: on its own (exit code), or killed at the time limit (timedOut), or it could
    // not start (exitCode -1).
    void scriptFinished(int exitCode, bool timedOut);

private:
    struct RunningScript;

    void finish(RunningScript& script, int exitCode, bool ended);

    int m_timeLimitMs;
    std::vector<std::unique_ptr<RunningScript>> m_running;
};
