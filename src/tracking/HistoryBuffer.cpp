/*
 * Buffers tracked seconds as spans of history, each lying within one calendar minute, until the
 * cache writes them. After a write only the last span stays, together with the row it was written
 * to (m_firstWritten), so later writes can tell stored seconds from new ones. Appending, trimming
 * after a write, closing the written row and rehoming after a database change all act on this list
 * from its front or its end.
 */
#include "tracking/HistoryBuffer.h"

#include "core/Log.h"
#include "core/LogExcerpt.h"

void HistoryBuffer::add(const SingleHistoryRecord& record, qint64 seconds)
{
    // Zero or negative seconds are ignored, and a record without a start is logged and dropped.
    if (seconds <= 0)
        return;
    if (!record.time()) {
        Log::error(QStringLiteral("Can't buffer time for a record without a start: %1")
                       .arg(Log::excerpt(record.description())));
        return;
    }
    qint64 start = record.time()->start();
    qint64 left = seconds;
    if (!continuesLastSpan(record, start))
        m_spans.append(record);
    // The target span takes the seconds up to the next minute boundary; the rest goes to new spans that
    // begin at the boundaries.
    for (;;) {
        // For example, a start of 125 with 100 seconds gives 55 to the span at 125 up to boundary
        // 180, then 45 to a new span starting at 180.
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
    // A start on a minute boundary always opens a new span, so no span crosses a minute. For
    // example, a last span 120 to 150 is continued by the same activity starting at 150, but not
    // at 160.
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
    // For example, spans of 50, 40 and 30 s with a limit of 60 lose the first two and return 2.
    while (total > seconds && !m_spans.isEmpty()) {
        total -= m_spans.first().time() ? m_spans.first().time()->duration() : 0;
        m_spans.removeFirst();
        // The written row belonged to the first span, which is gone.
        m_firstWritten.reset();
        ++dropped;
    }
    return dropped;
}

void HistoryBuffer::keepLastAsWritten(const WrittenHistoryRow& row)
{
    // Every earlier span is stored now; the last one may still grow into its row.
    while (m_spans.size() > 1)
        m_spans.removeFirst();
    m_firstWritten = row;
}

void HistoryBuffer::finishRowStartedBefore(qint64 time)
{
    // Nothing to do unless a written row exists that started before the time.
    if (m_spans.isEmpty() || !m_firstWritten || m_firstWritten->start >= time)
        return;
    const qint64 writtenEnd = m_firstWritten->end();
    m_firstWritten.reset();
    SingleHistoryRecord& first = m_spans.first();
    // Keeps only the seconds after the row's end as a new unwritten span, or drops the span if it
    // lies wholly inside the row.
    if (!first.time() || first.time()->end() <= writtenEnd)
        m_spans.removeFirst();
    else
        first.dropSecondsBefore(writtenEnd);
}

bool HistoryBuffer::hasUnwritten() const
{
    if (m_spans.isEmpty())
        return false;
    // A row id below 1 counts as not written.
    if (m_spans.size() > 1 || !m_firstWritten || m_firstWritten->rowId < 1)
        return true;
    const std::optional<SingleTimeRecord>& time = m_spans.first().time();
    return time && time->end() != m_firstWritten->end();
}

std::optional<qint64> HistoryBuffer::firstOpenStart(const std::optional<SingleHistoryRecord>& next) const
{
    if (m_spans.isEmpty())
        return std::nullopt;
    const std::optional<SingleTimeRecord>& first = m_spans.first().time();
    if (!m_firstWritten || m_firstWritten->rowId < 1)
        return first ? std::optional<qint64>(first->start()) : std::nullopt;
    // The written row keeps its own start (later than the span's when the span's first seconds lay in
    // time already stored).
    const bool rowGrows =
        (first && first->end() != m_firstWritten->end()) ||
        (m_spans.size() == 1 && next && next->time() && continuesLastSpan(*next, next->time()->start()));
    if (rowGrows)
        return m_firstWritten->start;
    // Neither the row nor its span grows, so the next open time is the second span's start.
    if (m_spans.size() > 1 && m_spans.at(1).time())
        return m_spans.at(1).time()->start();
    return std::nullopt;
}

int HistoryBuffer::forgetStoredIds(const std::function<bool(int projectId)>& projectExists)
{
    // Another database: its row of the first span, if any, is found again by activity and start.
    if (m_firstWritten)
        m_firstWritten = WrittenHistoryRow{QString(), 0, m_firstWritten->start, m_firstWritten->duration};
    for (SingleHistoryRecord& span : m_spans) {
        const ActivityRecord& activity = span.activityRecord();
        std::optional<AppRecord> app = activity.app();
        if (app)
            app = AppRecord(-1, app->bundleId(), app->localizedName(), app->categoryId(), app->trackWindows(),
                            app->showWindowsAsActivities(), app->isIgnored());
        SingleHistoryRecord rehomed(
            ActivityRecord(-1, activity.title(), app, activity.categoryId(), activity.isIgnored()));
        if (span.time())
            rehomed.setTime(*span.time());
        // The project survives only when the new database has it.
        if (span.projectDatabaseId() > 0 && projectExists(span.projectDatabaseId()))
            rehomed.setProjectDatabaseId(span.projectDatabaseId());
        span = rehomed;
    }
    return int(m_spans.size());
}
