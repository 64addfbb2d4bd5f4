/*
 * Builds and serves the rows of the hours timesheet. refilterData turns the shared day model's
 * hourly totals into one row per hour that holds time; viewModelForRow hands out that row, or a
 * new row for one 10-minute block when changeDetailLevel stored a level for the hour. Levels are
 * keyed by the hour's start, so they follow the hour across refilters. List column modes live in
 * the saved UI state, 0 meaning none stored.
 */
#include "timesheet/HrTimesheetViewModel.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "core/SavedUIState.h"
#include "core/State.h"
#include "tracking/Model.h"

namespace {

constexpr qint64 defaultLeftListsTag = HrTimesheetListMode::activities;
constexpr qint64 defaultRightListsTag = HrTimesheetListMode::categories;

} // namespace

HrTimesheetViewModel::HrTimesheetViewModel(Model& model, QObject* parent) : CommonTableViewModel(model, parent) {}

std::shared_ptr<HrTimesheetRowViewModel> HrTimesheetViewModel::makeRow(const TotalsSnapshot& snapshot) const
{
    // Each row copies the categories loaded by the last refilter and, when there is a shared
    // model, its project colours.
    auto row = std::make_shared<HrTimesheetRowViewModel>(snapshot, m_categories);
    if (shared())
        row->setProjectColors(shared()->projectColors());
    return row;
}

void HrTimesheetViewModel::refilterData()
{
    // Rows are cleared first, so without a shared model the table ends up empty rather than
    // keeping the previous rows.
    m_rowData.clear();
    m_categories = model().findAllCategories();
    if (!shared()) {
        Log::error(QStringLiteral("Hours timesheet without its shared day model - no rows"));
        return;
    }
    for (const TotalsSnapshot& hour : shared()->totalsSnapshotsForEachHour()) {
        // Hours whose durations sum to zero get no row.
        if (hour.allDurationsSum() > 0)
            m_rowData.append(makeRow(hour));
    }
}

std::shared_ptr<const HrTimesheetRowViewModel> HrTimesheetViewModel::viewModelForRow(int row) const
{
    if (row < 0 || row >= m_rowData.size()) {
        Log::error(QStringLiteral("No hours timesheet row %1").arg(row));
        return nullptr;
    }
    const std::shared_ptr<HrTimesheetRowViewModel>& hour = m_rowData.at(row);
    const int level = detailLevelForRow(row);
    if (level == wholeHourLevel)
        return hour;
    // For level 2 of the hour starting at 36000 the block runs from 37200 to 37799; the end is
    // inclusive, hence the minus one.
    const qint64 blockStart = hour->startTime() + HrTimesheetRowViewModel::detailBlockLength * level;
    const TimeRange block{blockStart, blockStart + HrTimesheetRowViewModel::detailBlockLength - 1,
                          DisplayPeriod::customRange, 0, 86399};
    // The block row is computed afresh on each call and not kept in m_rowData.
    return makeRow(model().calcIndividualTotalsSnapshot(block, HrTimesheetRowViewModel::detailBlockLength));
}

int HrTimesheetViewModel::changeDetailLevel(int level, const HrTimesheetRowViewModel* rowViewModel)
{
    if (level < wholeHourLevel || level >= HrTimesheetRowViewModel::detailBlockCount) {
        Log::error(QStringLiteral("Wrong detail level: %1").arg(level));
        return -1;
    }
    // Rows are matched by pointer identity, so only a row taken from m_rowData is found, not a
    // block row made by viewModelForRow.
    for (int index = int(m_rowData.size()) - 1; index >= 0; --index) {
        if (m_rowData.at(index).get() == rowViewModel) {
            m_detailLevelsByHour.insert(rowViewModel->startTime(), level);
            // The returned index lets the caller refresh that row's cells.
            return index;
        }
    }
    Log::error(QStringLiteral("Can't find row for view model!"));
    return -1;
}

int HrTimesheetViewModel::detailLevelForRow(int row) const
{
    if (row < 0 || row >= m_rowData.size())
        return wholeHourLevel;
    return m_detailLevelsByHour.value(m_rowData.at(row)->startTime(), wholeHourLevel);
}

qint64 HrTimesheetViewModel::leftListsTag() const
{
    const State* state = model().state();
    const qint64 stored = state ? state->uiState().timesheetLeftListsTag() : 0;
    // A stored 0, or no state at all, means nothing was chosen yet.
    return stored == 0 ? defaultLeftListsTag : stored;
}

void HrTimesheetViewModel::setLeftListsTag(qint64 tag)
{
    if (State* state = model().state())
        state->uiState().setTimesheetLeftListsTag(tag);
}

qint64 HrTimesheetViewModel::rightListsTag() const
{
    const State* state = model().state();
    const qint64 stored = state ? state->uiState().timesheetRightListsTag() : 0;
    return stored == 0 ? defaultRightListsTag : stored;
}

void HrTimesheetViewModel::setRightListsTag(qint64 tag)
{
    if (State* state = model().state())
        state->uiState().setTimesheetRightListsTag(tag);
}

const QList<qint64>& HrTimesheetViewModel::menuModes()
{
    namespace ListMode = HrTimesheetListMode;
    // The history and apps modes have titles but are not offered in the menu.
    static const QList<qint64> modes = {ListMode::activities, ListMode::productive, ListMode::neutral,
                                        ListMode::distracting, ListMode::categories};
    return modes;
}

QString HrTimesheetViewModel::nameForMode(qint64 mode)
{
    namespace ListMode = HrTimesheetListMode;
    const auto title = [](const char* name) {
        return Localizer::text(QStringLiteral("hr.timesheet.table.titles.popup.") + QLatin1String(name));
    };
    switch (mode) {
    case ListMode::history:
        return title("history");
    case ListMode::activities:
        return title("activities");
    case ListMode::productive:
        return title("productive");
    case ListMode::neutral:
        return title("neutral");
    case ListMode::distracting:
        return title("distracting");
    case ListMode::apps:
        return title("apps");
    case ListMode::categories:
        return title("categories");
    default:
        return QStringLiteral("<NO TITLE>");
    }
}

void HrTimesheetViewModel::setShowProjectTimeline(bool show)
{
    // The signal fires only on a real change.
    if (show == m_showProjectTimeline)
        return;
    m_showProjectTimeline = show;
    emit showProjectTimelineChanged();
}
