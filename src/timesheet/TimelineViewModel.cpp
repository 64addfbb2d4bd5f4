/*
 * Builds the timeline's rows from the shared day model and keeps the displayed day's notes, keyed
 * by the second they belong to. refilterData clears the rows, rereads the notes, then makes one
 * TimelineRowViewModel per hourly totals snapshot, in the snapshots' order. rowForTimestamp,
 * slotStartingAt and expandTimeRangeToIdle all walk m_rowData, so they only see what the shared
 * model held at the last refilterData. A list selection goes through joinRangesForSelection: close
 * ranges are merged, then widened to whole minutes by expandTimeRangeToMinutes, then cut into
 * per-row parts by splitRangesByHour.
 */
#include "timesheet/TimelineViewModel.h"

#include "core/Log.h"
#include "timesheet/ChronoTableViewModel.h"
#include "tracking/Model.h"

#include <algorithm>

namespace {

// Rounds down to a multiple of the step, also below zero.
qint64 floorDiv(qint64 value, qint64 step)
{
    // C++ division truncates toward zero, so a negative value with a remainder is one step too
    // high: for -30 and 60, -30 / 60 is 0 and the remainder is -30, giving -1; for 90 and 60 the
    // result is 1.
    return value / step - ((value % step != 0 && value < 0) ? 1 : 0);
}

} // namespace

TimelineViewModel::TimelineViewModel(Model& model, QObject* parent) : CommonViewModel(model, parent) {}

void TimelineViewModel::refilterData()
{
    // The rows are cleared before the shared-model check, so a timeline without a shared day model
    // shows no rows rather than the previous day's.
    m_rowData.clear();
    reloadNotes();
    if (!shared()) {
        Log::error(QStringLiteral("Timeline without its shared day model - no rows"));
        return;
    }
    // Row k is built from the k-th hourly snapshot, so the row index is the hour counted from the
    // day's start.
    for (const TotalsSnapshot& hour : shared()->totalsSnapshotsForEachHour()) {
        auto row = std::make_shared<TimelineRowViewModel>(hour, shared()->allProjects());
        // Builds the drawing data that slotStartingAt and expandTimeRangeToIdle read back through
        // drawingData().
        row->createTimelineData();
        m_rowData.push_back(std::move(row));
    }
}

std::unique_ptr<ChronoTableViewModel> TimelineViewModel::createChronoTableViewModel() const
{
    auto list = std::make_unique<ChronoTableViewModel>(model());
    // The list gets the same shared day model, so both views read the same day and the same hourly
    // totals.
    list->setShared(shared());
    return list;
}

std::shared_ptr<const TimelineRowViewModel> TimelineViewModel::viewModelForRow(int row) const
{
    // m_rowData.at would throw for an index outside the rows; this check logs and answers null
    // instead.
    if (row < 0 || row >= recordsCount()) {
        Log::error(QStringLiteral("No timeline row %1").arg(row));
        return nullptr;
    }
    return m_rowData.at(std::size_t(row));
}

int TimelineViewModel::rowForTimestamp(qint64 timestamp) const
{
    // A linear scan that returns the first row whose contains() accepts the second.
    for (int row = 0; row < recordsCount(); ++row) {
        if (m_rowData.at(std::size_t(row))->contains(timestamp))
            return row;
    }
    return -1;
}

TimeRange TimelineViewModel::expandTimeRangeToMinutes(const TimeRange& range)
{
    const qint64 start = floorDiv(range.start, minuteLength) * minuteLength;
    // range.end is the first second after the range, so end - 1 is its last second. For [125,
    // 130): start is 120, the last minute starts at 120, and the result is [120, 180). An empty
    // [120, 120) gives a last minute of 60, so max keeps 120 and the result is still one minute,
    // [120, 180).
    const qint64 lastMinute = floorDiv(range.end - 1, minuteLength) * minuteLength;
    return TimeRange::withBounds(start, std::max(start, lastMinute) + minuteLength);
}

const TimelineChartSlot* TimelineViewModel::slotStartingAt(int row, qint64 timestamp) const
{
    // The row is not range-checked here; its only caller passes a row that rowForTimestamp found.
    const TimelineRowViewModel& hour = *m_rowData.at(std::size_t(row));
    for (const TimelineChartSlot& slot : hour.drawingData()) {
        // Slot times are relative to their row, so the row's start is added before comparing with
        // the absolute second.
        if (hour.startTime() + slot.startTime() == timestamp)
            return &slot;
    }
    return nullptr;
}

TimeRange TimelineViewModel::expandTimeRangeToIdle(const TimeRange& range) const
{
    const int row = rowForTimestamp(range.start);
    if (row == -1)
        return range;
    const TimelineChartSlot* clicked = slotStartingAt(row, range.start);
    // Only a range that begins exactly at the start of an idle slot is widened; a click inside a
    // slot, or on a busy slot, is answered unchanged.
    if (!clicked || !clicked->isIdle())
        return range;

    // Walks the minutes from the clicked one outward, row after row, while they stay idle.
    qint64 start = range.start;
    bool idle = true;
    for (int r = row; r >= 0 && idle; --r) {
        const TimelineRowViewModel& hour = *m_rowData.at(std::size_t(r));
        const auto& minutes = hour.drawingData();
        // In the clicked row the backward walk starts at the clicked slot, using number() as its
        // index in drawingData(); in earlier rows it starts at the last slot.
        const qint64 first = r == row ? clicked->number() : qint64(minutes.size()) - 1;
        for (qint64 k = first; k >= 0; --k) {
            if (!minutes.at(std::size_t(k)).isIdle()) {
                idle = false;
                break;
            }
            // start moves back to each idle slot's absolute start, so it ends on the earliest slot
            // of the idle stretch, or on the day's first slot when no busy slot comes before.
            start = hour.startTime() + minutes.at(std::size_t(k)).startTime();
        }
    }
    qint64 end = range.end;
    idle = true;
    for (int r = row; r < recordsCount() && idle; ++r) {
        const TimelineRowViewModel& hour = *m_rowData.at(std::size_t(r));
        const auto& minutes = hour.drawingData();
        // The forward walk mirrors the backward one: from the clicked slot onward, then from slot
        // 0 in each later row, until a busy slot or the day's end.
        for (std::size_t k = r == row ? std::size_t(clicked->number()) : 0; k < minutes.size(); ++k) {
            if (!minutes.at(k).isIdle()) {
                idle = false;
                break;
            }
            // end becomes the end of the last idle slot reached, replacing range.end.
            end = hour.startTime() + minutes.at(k).endTime();
        }
    }
    return TimeRange::withBounds(start, end);
}

qint64 TimelineViewModel::hourBoundaryOrigin() const
{
    if (!m_rowData.empty())
        return m_rowData.front()->startTime();
    // Without rows the origin is the stored period's start, and 0 when there is no shared day
    // model.
    return shared() ? shared()->currentTimeRange().start : 0;
}

QList<TimeRange> TimelineViewModel::splitRangesByHour(const QList<TimeRange>& ranges) const
{
    // Hours are counted from the day's first row, not from Unix hour multiples: in a zone such as
    // Asia/Kolkata those fall in the middle of the rows.
    const qint64 origin = hourBoundaryOrigin();
    QList<TimeRange> parts;
    for (const TimeRange& range : ranges) {
        // Ranges shorter than a minute are dropped rather than cut.
        if (range.end - range.start < minuteLength)
            continue;
        const qint64 startHour = floorDiv(range.start - origin, hourLength);
        // Example with origin 1800: [5400, 9000) gives hours 1 and 1 and stays whole; [3000, 9000)
        // gives hours 0 and 1 and is cut at 1800 + 3600 = 5400 into [3000, 5400) and [5400, 9000).
        const qint64 endHour = floorDiv(range.end - 1 - origin, hourLength);
        if (endHour < startHour) {
            Log::error(QStringLiteral("End hour is earlier than start hour!"));
            continue;
        }
        if (endHour == startHour) {
            parts.append(range);
            continue;
        }
        qint64 partStart = range.start;
        for (qint64 hour = startHour; hour <= endHour; ++hour) {
            // Every part but the last stops at the next hour boundary; the last keeps the range's
            // own end, so the parts together cover exactly the original range.
            const qint64 partEnd = hour == endHour ? range.end : origin + (hour + 1) * hourLength;
            parts.append(TimeRange::withBounds(partStart, partEnd));
            partStart = partEnd;
        }
    }
    return parts;
}

QList<TimeRange> TimelineViewModel::joinRangesForSelection(const QList<TimeRange>& ranges) const
{
    QList<TimeRange> joined;
    std::optional<TimeRange> current;
    for (const TimeRange& range : ranges) {
        if (!current) {
            current = range;
        } else if (range.start - current->end >= minuteLength) {
            joined.append(*current);
            current = range;
        } else {
            current = TimeRange::withBounds(current->start, range.end);
        }
    }
    if (current)
        joined.append(*current);
    // Widening comes after joining, and the cut at the hours comes last, so no widened range
    // crosses a row boundary.
    for (TimeRange& range : joined)
        range = expandTimeRangeToMinutes(range);
    return splitRangesByHour(joined);
}

void TimelineViewModel::reloadNotes()
{
    m_notes.clear();
    if (!shared())
        return;
    // QHash::insert replaces, so of two notes at the same second the one read later is kept.
    for (const NoteRecord& note : model().findNotesForTimeRange(shared()->shownDay()))
        m_notes.insert(note.timestamp(), note);
}

std::optional<NoteRecord> TimelineViewModel::noteForRow(int row) const
{
    if (row < 0 || row >= recordsCount())
        return std::nullopt;
    return noteForRowViewModel(*m_rowData.at(std::size_t(row)));
}

std::optional<NoteRecord> TimelineViewModel::noteForRowViewModel(const TimelineRowViewModel& row) const
{
    // Notes are looked up by the row's first second only.
    const auto found = m_notes.constFind(row.startTime());
    if (found == m_notes.constEnd())
        return std::nullopt;
    return *found;
}

bool TimelineViewModel::overwriteNoteRecord(const std::optional<NoteRecord>& oldRecord,
                                            const std::optional<NoteRecord>& newRecord)
{
    // Passes both optionals to the Model unchanged.
    return model().overwriteNoteRecord(oldRecord, newRecord);
}
