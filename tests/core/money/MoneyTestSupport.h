#pragma once

#include "core/Log.h"
#include "core/money/Decimal.h"

#include <gtest/gtest.h>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <sstream>
#include <string>

// A decimal from plain text; text that does not parse fails the test and gives 0.
inline Decimal dec(const char* text)
{
    const std::optional<Decimal> value = Decimal::fromString(QString::fromLatin1(text));
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(Decimal());
}

// Collects the program's log lines while it lives, so tests can check what was reported.
class LogCapture {
public:
    LogCapture() : m_previous(Log::logger())
    {
        auto logger =
            std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(m_out));
        logger->set_pattern("%v");
        Log::setLogger(logger);
    }
    ~LogCapture() { Log::setLogger(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const { return m_out.str(); }
    bool contains(const std::string& part) const { return text().find(part) != std::string::npos; }

private:
    std::ostringstream m_out;
    std::shared_ptr<spdlog::logger> m_previous;
};
