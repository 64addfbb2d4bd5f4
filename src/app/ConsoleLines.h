#pragma once

#include <QDateTime>
#include <QString>

// The text the console shows: one "[time] message" line per message that arrived, the newest last.
// Only the newest lines are kept: once full, each new message drops the first physical line of the
// text (so a message of several lines leaves over several appends).
class ConsoleLines {
public:
    static constexpr qint64 maximumLines = 150;

    // "HH:mm:ss" for a 24-hour clock, else "h:mm:ss AP".
    explicit ConsoleLines(bool uses24HourClock);

    struct Appended {
        QString line;
        // Whether the first physical line of the text went to make room.
        bool droppedFirstLine = false;
    };

    // Appends "[time] message\n" with the time of arrival in local time.
    Appended append(const QString& message, const QDateTime& arrival);

    const QString& text() const { return m_text; }
    qint64 lineCount() const { return m_lineCount; }
    const QString& timestampFormat() const { return m_timestampFormat; }

    static QString timestampFormatFor(bool uses24HourClock);

private:
    QString m_timestampFormat;
    QString m_text;
    qint64 m_lineCount = 0;
};

// Which tracker messages the console shows: type 4 (the texts a pass captured) only on request.
struct ConsoleMessageFilter {
    static constexpr int capturedTextsType = 4;
    static bool shows(int type, bool showActivityDetails) { return type != capturedTextsType || showActivityDetails; }
};
