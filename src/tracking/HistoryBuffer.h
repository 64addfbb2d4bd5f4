#pragma once

#include "core/database/DatabaseHistory.h"
#include "core/records/SingleHistoryRecord.h"

#include <QList>
#include <QtGlobal>

#include <functional>

// The tracked time not yet written to the database, as spans in the order of their starts. Credits
// that continue the last span (same activity and project, starting where it ends) grow it; a span never
// runs past the end of the minute in which a credit to it started, so a credit that crosses a minute
// boundary starts a new span at that boundary.
class HistoryBuffer {
public:
    static constexpr qint64 secondsPerMinute = 60;

    // Credits the seconds to the record's span. Nothing happens for no seconds or a record without a time.
    void add(const SingleHistoryRecord& record, qint64 seconds);

    const QList<SingleHistoryRecord>& spans() const { return m_spans; }
    bool isEmpty() const { return m_spans.isEmpty(); }
    void clear()
    {
        m_spans.clear();
        m_firstWritten.reset();
    }

    // Written as the spans grow: the row that holds the first span as far as it was written, so that
    // later credits to it update the row instead of adding another. None when nothing is written.
    const std::optional<WrittenHistoryRow>& firstWritten() const { return m_firstWritten; }
    // After a write: the spans before the last are in the database for good and go; the last one may
    // still grow and stays, with its row.
    void keepLastAsWritten(const WrittenHistoryRow& row);
    // The written span's row, when it starts before the time, takes no more seconds: the seconds of the
    // span not written yet, and later credits that would continue it, go to a row of their own.
    void finishRowStartedBefore(qint64 time);
    // Spans (or seconds of the written span) not in the database yet.
    bool hasUnwritten() const;
    // The earliest start of buffered time that may still reach the database or change it there, given
    // the record the next credit goes to: a span not written yet, or the row of the written span while
    // seconds of it are not written yet or while that credit continues it (the row then grows). None
    // when everything buffered is in the database for good.
    std::optional<qint64> firstOpenStart(const std::optional<SingleHistoryRecord>& next) const;
    // Seconds of all spans together.
    qint64 totalSeconds() const;
    // Drops the oldest spans until at most that many seconds are held; the number of spans dropped.
    int dropOldestBeyond(qint64 seconds);
    // Makes every span refer to its activity and application by title and identifier only (row ids -1),
    // for another database; a span keeps its project when projectExists says so. The number of spans.
    int forgetStoredIds(const std::function<bool(int projectId)>& projectExists);

private:
    // Whether a credit of the record continues the last span.
    bool continuesLastSpan(const SingleHistoryRecord& record, qint64 start) const;

    QList<SingleHistoryRecord> m_spans;
    std::optional<WrittenHistoryRow> m_firstWritten;
};
