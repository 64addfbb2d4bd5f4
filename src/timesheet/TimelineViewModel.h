#pragma once

#include "core/TimeRange.h"
#include "core/records/NoteRecord.h"
#include "shell/base/CommonViewModel.h"
#include "timesheet/TimelineRowViewModel.h"
#include "timesheet/TimesheetTab.h"

#include <QHash>
#include <QList>

#include <memory>
#include <optional>

// The minute timeline of the displayed day: one row per hour of the shared day model, the day's
// notes by hour, and the arithmetic that turns clicks, drags and list selections into selections.
//
// A selection is a list of ranges in time order whose end is the first second after them (a
// TimeRange made with TimeRange::withBounds). Selections are cut where the rows are cut, at the
// day's hour boundaries counted from its start, so that each part lies in one row also in zones
// whose offset is not whole hours.
class ChronoTableViewModel;

class TimelineViewModel : public CommonViewModel, public TimesheetTab {
    Q_OBJECT
public:
    static constexpr qint64 minuteLength = 60;
    static constexpr qint64 hourLength = 3600;

    explicit TimelineViewModel(Model& model, QObject* parent = nullptr);

    // Rebuilds the notes and the rows from the shared day model's last reload.
    void refilterData();

    int recordsCount() const { return int(m_rowData.size()); }
    // None (and a log line) for a row that does not exist.
    std::shared_ptr<const TimelineRowViewModel> viewModelForRow(int row) const;
    // The row holding the second, -1 when none does.
    int rowForTimestamp(qint64 timestamp) const;

    // The chronological list of the same day, over the same shared day model.
    std::unique_ptr<ChronoTableViewModel> createChronoTableViewModel() const;

    // The ranges of list rows as one selection: ranges less than a minute apart are joined, every
    // range widened to whole minutes and cut at the hours.
    QList<TimeRange> joinRangesForSelection(const QList<TimeRange>& ranges) const;
    // The range widened outward to whole minutes, at least one minute long.
    static TimeRange expandTimeRangeToMinutes(const TimeRange& range);
    // A range that starts exactly on an idle minute, widened to the whole idle stretch around it
    // (across rows); any other range unchanged.
    TimeRange expandTimeRangeToIdle(const TimeRange& range) const;
    // Each range cut at the hour boundaries of the day's rows; ranges under a minute are dropped.
    QList<TimeRange> splitRangesByHour(const QList<TimeRange>& ranges) const;

    // Reads the displayed day's notes again.
    void reloadNotes();
    // The note at the row's first second; notes at any other second show on no row.
    std::optional<NoteRecord> noteForRow(int row) const;
    std::optional<NoteRecord> noteForRowViewModel(const TimelineRowViewModel& row) const;
    // Stores a note edit: no old note adds the new one, no new note removes the old one. False when
    // the store refused it.
    bool overwriteNoteRecord(const std::optional<NoteRecord>& oldRecord, const std::optional<NoteRecord>& newRecord);
    const QHash<qint64, NoteRecord>& notes() const { return m_notes; }

private:
    // The second from which the hours of the day are counted.
    qint64 hourBoundaryOrigin() const;
    const TimelineChartSlot* slotStartingAt(int row, qint64 timestamp) const;

    std::vector<std::shared_ptr<TimelineRowViewModel>> m_rowData;
    QHash<qint64, NoteRecord> m_notes;
};
