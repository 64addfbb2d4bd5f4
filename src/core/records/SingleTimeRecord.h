#pragma once

#include <QString>
#include <QtGlobal>

// The start, length and productivity of one span of time.
class SingleTimeRecord {
public:
    SingleTimeRecord() = default;
    explicit SingleTimeRecord(qint64 start) : m_start(start) {}

    qint64 start() const { return m_start; }
    qint64 duration() const { return m_duration; }
    qint64 end() const { return m_start + m_duration; }
    // Only positive lengths are added; a span never shrinks.
    void addDuration(qint64 seconds)
    {
        if (seconds > 0)
            m_duration += seconds;
    }

    // The productivity of the span's category: 1, 0 or -1.
    int productivity() const { return m_productivity; }
    void setProductivity(int productivity) { m_productivity = productivity; }

    // Debug text.
    QString description() const;

    friend bool operator==(const SingleTimeRecord&, const SingleTimeRecord&) = default;

private:
    qint64 m_start = 0;
    qint64 m_duration = 0;
    int m_productivity = 0;
};
