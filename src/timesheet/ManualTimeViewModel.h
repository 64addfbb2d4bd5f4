#pragma once

#include "core/TimeRange.h"
#include "core/database/ManualTimeBooking.h"
#include "core/records/ActivityRecord.h"
#include "core/records/CategoryRecord.h"
#include "core/records/ProjectRecord.h"
#include "core/records/SingleHistoryRecord.h"
#include "core/records/SingleTimeRecord.h"
#include "shell/base/CommonTableViewModel.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QMap>

#include <optional>

// What the manual-time entry books time with: the manual activities in their stored order, the
// categories (for each activity's productivity colour), the active projects and the stretch of time
// being booked.
//
// The entry's slider works in clock times of the local day the stretch starts on: seconds after
// that day's midnight as a clock shows them (a stretch running past midnight goes on above 86400).
// Turning a handle's clock time back into a moment goes through the local date and time, so a day
// with a daylight-saving change books what the clock showed, not an hour off.
class ManualTimeViewModel : public CommonTableViewModel {
    Q_OBJECT
public:
    // The tracker's time since the user came back begins at most this long before now: its first pass
    // back credits the seconds since the pass before it (3.05 s), and the idle check that finds the user
    // back may come a second after that pass.
    static constexpr qint64 secondsBeforeNow = 10;

    explicit ManualTimeViewModel(Model& model, QObject* parent = nullptr);

    // Reads the manual activities, the categories and the active projects again.
    void reloadData();

    // The time away that the tracker left out: from today's last recorded time (or today's start) to
    // where the tracker counts again since the user came back, so a booking of it never meets the
    // seconds the tracker credits for the return. Empty when the tracker counted all of it. Tracked
    // time still in the buffer is written first, so it counts as recorded.
    TimeRange findLastIdleTimeRange();

    int recordsCount() const { return int(m_manualActivities.size()); }
    std::optional<ActivityRecord> recordForRow(int row) const;
    const QList<ActivityRecord>& manualActivities() const { return m_manualActivities; }
    const QMap<int, CategoryRecord>& categories() const { return m_categories; }
    const QList<ProjectRecord>& activeProjects() const { return m_activeProjects; }

    // Stores the time through the Model; the answer says why a booking was refused.
    ManualTimeBooking recordManualTime(const SingleHistoryRecord& record);

    // The colour of the category's productivity; none for an unknown id or productivity.
    std::optional<QColor> productivityColorForCategory(int categoryId) const;
    // "No project" (tag -1) first, then the active projects.
    QList<ProjectPopupItem> createProjectPopupMenu() const;

    const TimeRange& timeRange() const { return m_timeRange; }
    void setTimeRange(const TimeRange& range) { m_timeRange = range; }

    // The slider's clock times: where the stretch starts and how long it runs on the clock.
    qint64 shiftFromMidnight() const;
    qint64 selectionSpan() const;
    // The moment a clock time of the stretch's day stands for; the stretch's own bounds at its ends.
    qint64 momentForClockTime(qint64 clockTime) const;
    // The time between two clock times of the slider, as booked; none when it has no length.
    std::optional<SingleTimeRecord> timeForSelection(qint64 leftTime, qint64 rightTime) const;

    // The user-facing reason a booking was refused; empty for a booking that was stored.
    static QString refusalText(ManualTimeBooking booking);

private:
    // Clock seconds of a moment counted from the midnight of the stretch's start day.
    qint64 clockTimeOf(qint64 moment) const;
    QDate startDay() const;

    QList<ActivityRecord> m_manualActivities;
    QMap<int, CategoryRecord> m_categories;
    QList<ProjectRecord> m_activeProjects;
    TimeRange m_timeRange;
};
