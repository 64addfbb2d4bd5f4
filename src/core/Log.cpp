#include "core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <mutex>

namespace {

std::mutex& loggerMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<spdlog::logger>& currentLogger()
{
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto created = spdlog::stderr_color_mt("zentalo");
        created->set_level(spdlog::level::debug);
        created->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        return created;
    }();
    return logger;
}

void write(spdlog::level::level_enum level, const QString& message)
{
    const std::shared_ptr<spdlog::logger> target = Log::logger();
    const QByteArray utf8 = message.toUtf8();
    target->log(level, std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

} // namespace

namespace Log {

void debug(const QString& message)
{
    write(spdlog::level::debug, message);
}
void info(const QString& message)
{
    write(spdlog::level::info, message);
}
void warn(const QString& message)
{
    write(spdlog::level::warn, message);
}
void error(const QString& message)
{
    write(spdlog::level::err, QString::fromLatin1(errorPrefix) + message);
}

void setLogger(std::shared_ptr<spdlog::logger> logger)
{
    std::lock_guard lock(loggerMutex());
    if (logger)
        currentLogger() = std::move(logger);
}

std::shared_ptr<spdlog::logger> logger()
{
    std::lock_guard lock(loggerMutex());
    return currentLogger();
}

} // namespace Log
