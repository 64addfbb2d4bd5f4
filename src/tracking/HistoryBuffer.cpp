#include "tracking/HistoryBuffer.h"

#include "core/Log.h"

void HistoryBuffer::add(const SingleHistoryRecord& record, qint64 seconds)
{
    if (seconds <= 0)
        return;
    if (!record.time()) {
        Log::error(QStringLiteral("Can't buffer time for a record without a start: %1").arg(record.description()));
        return;
    }
    qint64 start = record.time()->start();
    qint64 left = seconds;
    if (!continuesLastSpan(record, start))
        m_spans.append(record);
    // The target span takes the seconds up to the next minute boundary; the rest goes to new spans that
    // begin at the boundaries.
    for (;;) {
        const qint64 boundary = (start / secondsPerMinute) * secondsPerMinute + secondsPerMinute;
        const qint64 piece = qMin(left, boundary - start);
        m_spans.last().mutableTime()->addDuration(piece);
        left -= piece;
        if (left <= 0)
            return;
        SingleHistoryRecord next(m_spans.last().activityRecord());
        next.setTime(SingleTimeRecord(boundary));
        next.setProjectDatabaseId(m_spans.last().projectDatabaseId());
        m_spans.append(next);
        start = boundary;
    }
}

bool HistoryBuffer::continuesLastSpan(const SingleHistoryRecord& record, qint64 start) const
{
    if (m_spans.isEmpty() || start % secondsPerMinute == 0)
        return false;
    const SingleHistoryRecord& last = m_spans.last();
    // Only a span that really touches is continued: joining across a gap would credit the gap.
    return last.time() && last.time()->end() == start && last.projectDatabaseId() == record.projectDatabaseId() &&
           last.activityRecord().isEqualToActivity(record.activityRecord());
}

qint64 HistoryBuffer::totalSeconds() const
{
    qint64 total = 0;
    for (const SingleHistoryRecord& span : m_spans)
        total += span.time() ? span.time()->duration() : 0;
    return total;
}

int HistoryBuffer::dropOldestBeyond(qint64 seconds)
{
    qint64 total = totalSeconds();
    int dropped = 0;
    while (total > seconds && !m_spans.isEmpty()) {
        total -= m_spans.first().time() ? m_spans.first().time()->duration() : 0;
        m_spans.removeFirst();
        ++dropped;
    }
    return dropped;
}
