#pragma once

#include <QString>

#include <memory>

namespace spdlog {
class logger;
}

// The program's log. Errors carry the "~x~> " prefix so they stand out in the daily files.
namespace Log {

inline constexpr const char* errorPrefix = "~x~> ";

void debug(const QString& message);
void info(const QString& message);
void warn(const QString& message);
// Writes "~x~> " followed by the message.
void error(const QString& message);

// Replaces the logger every call above writes to (start-up installs the rolling file log).
void setLogger(std::shared_ptr<spdlog::logger> logger);
std::shared_ptr<spdlog::logger> logger();

} // namespace Log
