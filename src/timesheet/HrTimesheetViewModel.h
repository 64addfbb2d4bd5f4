#pragma once

#include "core/records/CategoryRecord.h"
#include "shell/base/CommonTableViewModel.h"
#include "timesheet/HrTimesheetRowViewModel.h"
#include "timesheet/TimesheetTab.h"

#include <QHash>
#include <QList>
#include <QMap>

#include <memory>

// The hours timesheet tab's table: one row per hour of the displayed day that holds time, in hour
// order, each narrowed to one of its 10-minute blocks when the user picked one (its detail level).
// Detail levels belong to the hour a row stands for, so a row showing another hour after a change
// of day or new time shows that hour whole. The two list columns' modes are kept in the settings.
class HrTimesheetViewModel : public CommonTableViewModel, public TimesheetTab {
    Q_OBJECT
    Q_PROPERTY(bool showProjectTimeline READ showProjectTimeline WRITE setShowProjectTimeline NOTIFY
                   showProjectTimelineChanged)
public:
    // The whole hour rather than one of its blocks.
    static constexpr int wholeHourLevel = -1;

    explicit HrTimesheetViewModel(Model& model, QObject* parent = nullptr);

    // Rebuilds the rows from the shared day model's hourly totals (reloaded by the caller).
    void refilterData();
    int recordsCount() const { return int(m_rowData.size()); }
    // The hour rows.
    const QList<std::shared_ptr<HrTimesheetRowViewModel>>& rowData() const { return m_rowData; }
    // What the summary and list columns show for a row: its hour, or a new row over its 10-minute
    // block when it has a detail level. None for a row that does not exist.
    std::shared_ptr<const HrTimesheetRowViewModel> viewModelForRow(int row) const;
    // Keeps the level (-1 whole hour, 0..5 a block) for the hour of the given hour row; answers the
    // row's index, or -1 (and a log line) when it is not one of the rows or the level is none of
    // those.
    int changeDetailLevel(int level, const HrTimesheetRowViewModel* rowViewModel);
    int detailLevelForRow(int row) const;

    // The list modes of the left and right list columns (activities and categories until the user
    // picks others).
    qint64 leftListsTag() const;
    void setLeftListsTag(qint64 tag);
    qint64 rightListsTag() const;
    void setRightListsTag(qint64 tag);
    // The modes the column menu offers, in its order, and the title of any mode.
    static const QList<qint64>& menuModes();
    static QString nameForMode(qint64 mode);

    // Whether the minute strips are drawn in project colours rather than productivity colours.
    bool showProjectTimeline() const { return m_showProjectTimeline; }
    void setShowProjectTimeline(bool show);

signals:
    void showProjectTimelineChanged();

private:
    std::shared_ptr<HrTimesheetRowViewModel> makeRow(const TotalsSnapshot& snapshot) const;

    QMap<int, CategoryRecord> m_categories;
    QList<std::shared_ptr<HrTimesheetRowViewModel>> m_rowData;
    // Detail level by the start of the hour it was chosen for.
    QHash<qint64, int> m_detailLevelsByHour;
    bool m_showProjectTimeline = false;
};
