#pragma once

#include "core/records/CategoryRecord.h"
#include "core/totals/ProductivityTotals.h"
#include "core/totals/TotalsSnapshot.h"
#include "timesheet/HrTimelineSlot.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// What a list column of the hours timesheet shows. The history mode has a title but no list and is
// not offered; it only comes from settings written earlier.
namespace HrTimesheetListMode {
inline constexpr qint64 history = 10;
inline constexpr qint64 activities = 20;
inline constexpr qint64 productive = 21;
inline constexpr qint64 neutral = 22;
inline constexpr qint64 distracting = 23;
inline constexpr qint64 apps = 30;
inline constexpr qint64 categories = 40;
} // namespace HrTimesheetListMode

// One line a list column of the hours timesheet can show: an activity, an application or a
// category, with its seconds and the category that colours its swatch.
struct HrTimesheetListItem {
    QString name;
    qint64 seconds = 0;
    int categoryId = -1;

    friend bool operator==(const HrTimesheetListItem&, const HrTimesheetListItem&) = default;
};

// One line of a list column as it is shown: an item of the list, the overflow line that sums up the
// items that do not fit, or a line beyond the list's end. An invalid swatch colour shows none.
struct HrTimesheetListLine {
    enum class Kind { item, overflow, empty };

    Kind kind = Kind::empty;
    QString time;
    QString name;
    QColor swatch;
};

// One row of the hours timesheet: the totals of an hour, or of one 10-minute block of it, in one
// frame. It answers the texts of the summary column, the lists of the list columns and, for an
// hour row, the minute strip with the six 10-minute blocks that hold time.
class HrTimesheetRowViewModel {
public:
    static constexpr int detailBlockCount = 6;
    static constexpr qint64 detailBlockLength = 600;

    HrTimesheetRowViewModel(const TotalsSnapshot& totalsSnapshot, const QMap<int, CategoryRecord>& categories);

    void setProjectColors(const QHash<int, QColor>& projectColors) { m_projectColors = projectColors; }

    const TotalsSnapshot& totalsSnapshot() const { return m_totalsSnapshot; }
    // The snapshot's one frame.
    const ProductivityTotals& productivityTotals() const { return m_frame; }
    qint64 startTime() const { return m_frame.startTime(); }
    // 3600 for an hour row, 600 for a 10-minute row.
    qint64 duration() const { return m_frame.frameLength(); }

    // The 60 minutes of the row, made from the frame's history on first use (a 10-minute row's
    // spans reach only its first ten).
    const std::vector<HrTimelineSlot>& timelineData() const;
    // Entry k: minutes 10k .. 10k + 9 hold some history.
    std::array<bool, detailBlockCount> enabledDetailButtons() const;

    // The clock time at which 10-minute block 0..5 starts; its AM/PM mark only on a whole hour.
    QString timestampForRow(int block) const;
    // The theme colour of the category's productivity (neutral for a category not in the table);
    // an invalid colour for a productivity other than 1, 0 or -1.
    QColor productivityColorForCategory(int categoryId) const;

    // The summary: durations to the second, shares of all tracked seconds as whole percents.
    QString totalTime() const;
    QString totalProjectsTime() const;
    QString totalProjectsPercent() const;
    QString productiveTime() const;
    QString productivePercent() const;
    QString neutralTime() const;
    QString neutralPercent() const;
    QString distractingTime() const;
    QString distractingPercent() const;
    QString averageFocus() const;

    // What a list column in that mode shows for the row, largest first; none (and a log line) for
    // a mode without a list.
    std::optional<QList<HrTimesheetListItem>> listDataForMode(qint64 mode) const;
    // The list in that many lines: when the list is longer, the last line sums up the items from
    // there on ("5 more"); lines beyond its end show a dash. None (and a log line) for a mode
    // without a list.
    std::optional<QList<HrTimesheetListLine>> listLinesForMode(qint64 mode, int lineCount) const;

private:
    TotalsSnapshot m_totalsSnapshot;
    ProductivityTotals m_frame;
    QMap<int, CategoryRecord> m_categories;
    QHash<int, QColor> m_projectColors;
    mutable std::optional<std::vector<HrTimelineSlot>> m_timelineData;
};
