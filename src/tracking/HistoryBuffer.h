#pragma once

#include "core/records/SingleHistoryRecord.h"

#include <QList>
#include <QtGlobal>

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
    void clear() { m_spans.clear(); }
    // Seconds of all spans together.
    qint64 totalSeconds() const;
    // Drops the oldest spans until at most that many seconds are held; the number of spans dropped.
    int dropOldestBeyond(qint64 seconds);

private:
    // Whether a credit of the record continues the last span.
    bool continuesLastSpan(const SingleHistoryRecord& record, qint64 start) const;

    QList<SingleHistoryRecord> m_spans;
};
