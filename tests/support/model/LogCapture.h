#pragma once

#include "core/Log.h"

#include <QString>
#include <QStringList>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>

// Collects every log line written while it lives, then puts the previous logger back.
class LogCapture {
public:
    LogCapture() : m_previous(Log::logger())
    {
        auto logger =
            std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_st>(m_out));
        logger->set_pattern("%v");
        logger->set_level(spdlog::level::debug);
        Log::setLogger(logger);
    }
    ~LogCapture() { Log::setLogger(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const
    {
        return QString::fromStdString(m_out.str()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    std::ostringstream m_out;
    std::shared_ptr<spdlog::logger> m_previous;
};
