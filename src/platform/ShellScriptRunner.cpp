#include "platform/ShellScriptRunner.h"

#include "core/Log.h"

#include <QDir>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <unistd.h>

namespace {

// What a stream printed, kept up to the limit; the rest is read and dropped, so a chatty script
// cannot fill the memory.
struct Output {
    QByteArray kept;
    bool cut = false;

    void add(const QByteArray& chunk)
    {
        const qint64 room = ShellScriptRunner::outputLimitBytes - kept.size();
        if (chunk.size() > room)
            cut = true;
        kept += chunk.left(std::max<qint64>(room, 0));
    }

    void log(const QString& label) const
    {
        const QString text = QString::fromLocal8Bit(kept).trimmed();
        if (!text.isEmpty())
            Log::info(
                QStringLiteral("%1: %2%3").arg(label, text, cut ? QStringLiteral(" [cut at 64 KiB]") : QString()));
    }
};

} // namespace

struct ShellScriptRunner::RunningScript {
    QProcess process;
    QTimer limit;
    Output output;
    Output errorOutput;
    bool timedOut = false;
    bool finished = false;

    // The script and everything it started: the shell leads a process group of its own.
    void kill()
    {
        const qint64 pid = process.processId();
        if (pid > 0)
            ::kill(-pid_t(pid), SIGKILL);
        process.kill();
    }

    void readAll()
    {
        output.add(process.readAllStandardOutput());
        errorOutput.add(process.readAllStandardError());
    }
};

ShellScriptRunner::ShellScriptRunner(int timeLimitMs, QObject* parent) : QObject(parent), m_timeLimitMs(timeLimitMs) {}

ShellScriptRunner::~ShellScriptRunner()
{
    for (const auto& script : m_running) {
        script->process.disconnect();
        script->kill();
        script->process.waitForFinished(1000);
    }
}

void ShellScriptRunner::run(const QString& scriptText)
{
    m_running.push_back(std::make_unique<RunningScript>());
    RunningScript& script = *m_running.back();
    QProcess& process = script.process;
    process.setProgram(QStringLiteral("/bin/sh"));
    process.setArguments({QStringLiteral("-c"), scriptText});
    process.setWorkingDirectory(QDir::homePath());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setChildProcessModifier([] { ::setsid(); });

    script.limit.setSingleShot(true);
    script.limit.setInterval(m_timeLimitMs);
    connect(&script.limit, &QTimer::timeout, this, [&script] {
        script.timedOut = true;
        script.kill();
    });
    connect(&process, &QProcess::readyReadStandardOutput, this,
            [&script] { script.output.add(script.process.readAllStandardOutput()); });
    connect(&process, &QProcess::readyReadStandardError, this,
            [&script] { script.errorOutput.add(script.process.readAllStandardError()); });
    connect(&process, &QProcess::finished, this, [this, &script](int exitCode, QProcess::ExitStatus status) {
        finish(script, status == QProcess::NormalExit ? exitCode : -1, true);
    });
    connect(&process, &QProcess::errorOccurred, this, [this, &script](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(script, -1, false);
    });
    script.limit.start();
    process.start();
}

void ShellScriptRunner::finish(RunningScript& script, int exitCode, bool ended)
{
    if (script.finished)
        return;
    script.finished = true;
    script.limit.stop();
    script.readAll();
    if (script.timedOut)
        Log::error(QStringLiteral("Alert script error: still running after %1 s, stopped").arg(m_timeLimitMs / 1000.0));
    else if (!ended)
        Log::error(QStringLiteral("Alert script error: /bin/sh could not be started"));
    else if (exitCode == -1)
        Log::error(QStringLiteral("Alert script error: ended by a signal"));
    else if (exitCode != 0)
        Log::error(QStringLiteral("Alert script error: exit status %1").arg(exitCode));
    else
        Log::info(QStringLiteral("Alert script finished with exit status 0"));
    script.output.log(QStringLiteral("Alert script output"));
    script.errorOutput.log(QStringLiteral("Alert script error output"));
    const bool timedOut = script.timedOut;

    // The process object is inside its own signal: it goes once control is back in the event loop.
    const auto found = std::find_if(m_running.begin(), m_running.end(),
                                    [&script](const auto& running) { return running.get() == &script; });
    if (found != m_running.end()) {
        std::shared_ptr<RunningScript> released(found->release());
        m_running.erase(found);
        released->process.disconnect();
        QTimer::singleShot(0, this, [released] {});
    }
    emit scriptFinished(exitCode, timedOut);
}
