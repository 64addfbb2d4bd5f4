#pragma once

#include "core/TimeRange.h"
#include "core/records/CategoryRecord.h"
#include "shell/base/CommonTableViewModel.h"
#include "timesheet/ChronoTableRowViewModel.h"
#include "timesheet/ChronoTableSectionViewModel.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>

#include <memory>
#include <optional>
#include <variant>

class ManualTimeViewModel;
class TimesheetSharedViewModel;

// One entry of the chronological list: an activity or idle row, or a time header.
using ChronoTableEntry = std::variant<ChronoTableRowViewModel, ChronoTableSectionViewModel>;

// The text of an activity row whose title is a window title: the activity's name, then its
// application in brackets, drawn in a quieter colour.
struct ChronoActivityText {
    QString name;
    QString detail;

    QString plain() const { return name + detail; }
    friend bool operator==(const ChronoActivityText&, const ChronoActivityText&) = default;
};

// How activity texts are drawn: small light system font, the theme's text colour, cut at the end.
struct ChronoActivityTextAttributes {
    QFont font;
    QColor color;
    QColor detailColor;
};

// The displayed day in time order, beside the minute timeline: one row per uninterrupted run of the
// same activity and project, an idle row for every pause of more than 20 s, and a time header at
// each ten-minute mark of the local clock. It is read from the hourly snapshots of the section's
// shared day model, can be narrowed by a search text, maps seconds and timeline selections to its
// rows, and removes manual time.
class ChronoTableViewModel : public CommonTableViewModel {
    Q_OBJECT
public:
    // Pauses up to this long belong to the row around them.
    static constexpr qint64 longestJoinedGap = 20;
    // A trailing pause shorter than this is not listed (the tracker may not have written it yet).
    static constexpr qint64 shortestTrailingIdle = 180;
    static constexpr qint64 sectionLength = 600;

    explicit ChronoTableViewModel(Model& model, QObject* parent = nullptr);
    ~ChronoTableViewModel() override;

    TimesheetSharedViewModel* shared() const { return m_shared; }
    void setShared(TimesheetSharedViewModel* shared) { m_shared = shared; }

    // Rebuilds the list from the shared model's hourly snapshots (the caller reloaded them).
    void refilterData();
    // Keeps the search text (empty: no filter) and rebuilds.
    void changeSearchFilter(const QString& searchFilter);
    const QString& searchFilter() const { return m_searchFilter; }

    int recordsCount() const { return int(m_rowData.size()); }
    // None outside the list.
    const ChronoTableEntry* viewModelForRow(int row) const;
    // The activity or idle row at the index; none for headers and outside the list.
    const ChronoTableRowViewModel* rowViewModelAt(int row) const;
    const ChronoTableSectionViewModel* sectionViewModelAt(int row) const;

    // The row holding the second (the header above it when the row opens a section); the last
    // index when no row holds it, -1 for an empty list.
    int rowForTimestamp(qint64 timestamp) const;
    // The activity rows that lie in the ranges (given in time order, each ending at its first second
    // after): rows inside a range and rows running into it from before; never idle rows or headers.
    QSet<int> rowsForRanges(const QList<TimeRange>& ranges) const;

    // Removes the manual activity's time starting in [range.start, range.end); the Model's answer.
    bool removeManualTime(int activityId, const TimeRange& range);

    // The text of a window-title row, built once per activity and rebuild; none for idle rows.
    std::optional<ChronoActivityText> attributedStringForRow(const ChronoTableRowViewModel& row);
    const ChronoActivityTextAttributes& attributes() const { return m_attributes; }
    // The theme colour of the category's productivity (an unknown category counts as neutral);
    // none for a productivity outside 1, 0 and -1.
    std::optional<QColor> productivityColorForCategoryId(std::optional<int> categoryId) const;

    // A manual-time view model for booking time into an idle stretch of the list.
    std::unique_ptr<ManualTimeViewModel> createManualTimePopoverViewModel() const;

    // Whether the moment is on a ten-minute mark of the local clock.
    static bool isOnSectionMark(qint64 timestamp);
    // Whether the moment is on a whole minute of the local clock.
    static bool isOnMinute(qint64 timestamp);

private:
    QPointer<TimesheetSharedViewModel> m_shared;
    std::vector<ChronoTableEntry> m_rowData;
    QMap<int, CategoryRecord> m_categories;
    QHash<int, ChronoActivityText> m_cachedActivityStrings;
    ChronoActivityTextAttributes m_attributes;
    QString m_searchFilter;
};
