#pragma once

#include "core/Log.h"

#include <QString>
#include <QStringList>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// Collects every log line written while it lives, from any thread, then puts the previous logger
// back. The lines are kept by a sink the logger shares, so a thread that still holds the logger after
// the capture ended writes into a live sink, not into freed memory. The one capture of the tests.
class LogCapture {
public:
    LogCapture() : m_sink(std::make_shared<LineSink>()), m_previous(Log::logger())
    {
        auto logger = std::make_shared<spdlog::logger>("capture", m_sink);
        logger->set_pattern("%v");
        logger->set_level(spdlog::level::debug);
        Log::setLogger(std::move(logger));
    }
    ~LogCapture() { Log::setLogger(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines so far, without their line ends.
    QStringList lines() const
    {
        QStringList lines;
        for (const std::string& line : m_sink->lines())
            lines.append(QString::fromStdString(line));
        return lines;
    }
    // The lines so far, each ended by a line break.
    std::string text() const
    {
        std::string text;
        for (const std::string& line : m_sink->lines())
            text += line + '\n';
        return text;
    }
    bool contains(std::string_view part) const { return text().find(part) != std::string::npos; }

private:
    class LineSink final : public spdlog::sinks::base_sink<std::mutex> {
    public:
        std::vector<std::string> lines()
        {
            std::lock_guard lock(mutex_);
            return m_lines;
        }

    protected:
        void sink_it_(const spdlog::details::log_msg& message) override
        {
            spdlog::memory_buf_t formatted;
            formatter_->format(message, formatted);
            std::string line(formatted.data(), formatted.size());
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            m_lines.push_back(std::move(line));
        }
        void flush_() override {}

    private:
        std::vector<std::string> m_lines;
    };

    std::shared_ptr<LineSink> m_sink;
    std::shared_ptr<spdlog::logger> m_previous;
};
