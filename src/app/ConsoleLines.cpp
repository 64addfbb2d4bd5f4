/*
 * Builds the console's text one timestamped line per message, dropping from the front once the
 * maximum number of appends is reached.
 */
#include "app/ConsoleLines.h"

ConsoleLines::ConsoleLines(bool uses24HourClock) : m_timestampFormat(timestampFormatFor(uses24HourClock)) {}

QString ConsoleLines::timestampFormatFor(bool uses24HourClock)
{
    return uses24HourClock ? QStringLiteral("HH:mm:ss") : QStringLiteral("h:mm:ss AP");
}

ConsoleLines::Appended ConsoleLines::append(const QString& message, const QDateTime& arrival)
{
    const QString line = QStringLiteral("[%1] %2\n").arg(arrival.toLocalTime().toString(m_timestampFormat), message);
    m_text += line;
    // The 151st append sees a count of 150, drops the first physical line, and the count stays
    // clamped at 150.
    const qint64 before = m_lineCount++;
    if (before >= maximumLines) {
        const qsizetype lineBreak = m_text.indexOf(QLatin1Char('\n'));
        m_text.remove(0, lineBreak < 0 ? m_text.size() : lineBreak + 1);
        m_lineCount = maximumLines;
        return {line, true};
    }
    return {line, false};
}
