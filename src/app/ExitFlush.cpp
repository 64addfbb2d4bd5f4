#include "app/ExitFlush.h"

#include <cstdlib>
#include <memory>

namespace {

// The one function an exit runs; exit hooks take no arguments, so it has to live here. Made at
// program start, it is destroyed only after the exit hook registered later has run.
std::unique_ptr<std::function<void()>> g_armed;

void runAtExit()
{
    ExitFlush::runArmed();
}

} // namespace

ExitFlush::ExitFlush(std::function<void()> flush)
{
    static const bool registered = std::atexit(&runAtExit) == 0;
    if (registered)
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
