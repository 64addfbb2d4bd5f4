#include "app/ExitFlush.h"

#include <QString>
#include <QtGlobal>

#include <cstdlib>
#include <memory>

namespace {

// The one function an exit runs; exit hooks take no arguments, so it has to live here. Made at
// program start, it is destroyed only after the exit hook registered later has run.
std::unique_ptr<std::function<void()>> g_armed;
QtMessageHandler g_previousHandler = nullptr;

void runAtExit()
{
    ExitFlush::runArmed();
}

// Passes every message on, then runs the armed function when Qt is about to end the process for a
// broken display connection.
void watchMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    if (type == QtWarningMsg && message.startsWith(QLatin1String(ExitFlush::brokenDisplayWarning)))
        ExitFlush::runArmed();
}

} // namespace

ExitFlush::ExitFlush(std::function<void()> flush)
{
    static const bool hooked = [] {
        g_previousHandler = qInstallMessageHandler(&watchMessages);
        return std::atexit(&runAtExit) == 0;
    }();
    static_cast<void>(hooked);
    g_armed = std::make_unique<std::function<void()>>(std::move(flush));
}

ExitFlush::~ExitFlush()
{
    g_armed.reset();
}

void ExitFlush::runArmed()
{
    const std::unique_ptr<std::function<void()>> armed = std::move(g_armed);
    if (armed && *armed)
        (*armed)();
}
