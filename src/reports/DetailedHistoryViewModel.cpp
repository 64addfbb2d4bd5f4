/*
 * Builds the detailed history table's rows from the Model's history totals in five modes:
 * activities (with a drill-down into one application's windows), uncategorized, applications,
 * categories and ignored. changeTimeRange and reloadData have the Model recompute its totals for
 * the shared period. refilterData then fills exactly one of three lists (totals rows, categories,
 * or ignored activities) according to the mode. While filling, it applies the productivity
 * switches, the drill-down, the removal of ignored rows, the stable multi-rule sort and the
 * search. dataForRow formats one row's texts and icons on demand from that list. The overwrite
 * methods pass edits to the Model and rebuild everything.
 */
#include "reports/DetailedHistoryViewModel.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "core/LogExcerpt.h"
#include "core/State.h"
#include "core/StatisticsSubmitter.h"
#include "core/TimeTools.h"
#include "core/Title.h"
#include "core/totals/TotalsSnapshot.h"
#include "tracking/Model.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

using Key = DetailedSortRule::Key;
using RuleTable = std::array<DetailedSortRule, DetailedHistoryViewModel::columnCount>;

// One rule per column position, for the totals modes, the categories mode and the ignored mode. In
// each table the share and time columns sort alike; the ignored mode shows no figures, so its
// first three positions all sort by name.
const RuleTable totalsColumnsSortDescriptors{
    {{Key::allDurations, false}, {Key::allDurations, false}, {Key::activityTitle, true}, {Key::categoryOrder, true}}};
const RuleTable categoryColumnsSortDescriptors{
    {{Key::totalDuration, false}, {Key::totalDuration, false}, {Key::displayName, true}, {Key::productivity, false}}};
const RuleTable ignoredColumnsSortDescriptors{
    {{Key::name, true}, {Key::name, true}, {Key::name, true}, {Key::categoryId, false}}};

const QString missingTitle = QStringLiteral("<MISSING TITLE>");
// What the time and share columns show where a figure does not apply.
const QString noFigure = QStringLiteral("\u2013");

// Three-way result built from operator< alone: -1, 0 or 1.
template <typename Value> int compareValues(const Value& a, const Value& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareTexts(const QString& a, const QString& b)
{
    // QString::compare may return any negative or positive number, so the result is clamped to -1,
    // 0 or 1 like compareValues.
    const int result = QString::compare(a, b, Qt::CaseInsensitive);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// Rows that lack a key (a name, a place in the categories' order) come after every row that has it,
// whichever way the rule runs, and are equal among themselves (the next rule, then the order they came
// in, decides). Were they equal to every other row, the order would not be a strict weak ordering,
// and the sort's result would be undefined. None when both have the key.
std::optional<DetailedRowOrder> compareMissingLast(bool aMissing, bool bMissing)
{
    if (!aMissing && !bMissing)
        return std::nullopt;
    // For example, with a missing and b present, compareValues(true, false) gives 1. Because the
    // result is marked not reversible, a stays after b even under a descending rule.
    return DetailedRowOrder{compareValues(aMissing, bMissing), false};
}

// Whether a comes before b under the rules, the first rule deciding first.
template <typename Row, typename Compare>
bool sortsBefore(const Row& a, const Row& b, const QList<DetailedSortRule>& rules, Compare compare)
{
    for (const DetailedSortRule& rule : rules) {
        const DetailedRowOrder result = compare(a, b, rule);
        // A descending rule flips a reversible result. Order -1 under a descending rule gives
        // false, so b goes first; a result marked not reversible keeps its direction.
        if (result.order != 0)
            return rule.ascending || !result.reversible ? result.order < 0 : result.order > 0;
    }
    // When every rule ties, a does not sort before b, so the stable sort keeps the incoming order.
    return false;
}

// Sorts stably by the rules, so rows the rules leave equal keep the order they came in.
template <typename Row, typename Compare>
void sortByRules(QList<Row>& rows, const QList<DetailedSortRule>& rules, Compare compare)
{
    // With no rules the rows keep the order the totals gave them.
    if (rules.isEmpty())
        return;
    std::stable_sort(rows.begin(), rows.end(),
                     [&rules, &compare](const Row& a, const Row& b) { return sortsBefore(a, b, rules, compare); });
}

DetailedRowOrder compareCategories(const CategoryRecord& a, const CategoryRecord& b, const DetailedSortRule& rule)
{
    switch (rule.key) {
    case Key::totalDuration:
        return compareValues(a.totalDuration(), b.totalDuration());
    case Key::displayName:
        return compareTexts(a.displayName().value_or(QString()), b.displayName().value_or(QString()));
    case Key::productivity:
        return compareValues(a.productivity(), b.productivity());
    // Keys that do not apply to categories tie, leaving the decision to the next rule.
    default:
        return 0;
    }
}

DetailedRowOrder compareIgnored(const ActivityRecord& a, const ActivityRecord& b, const DetailedSortRule& rule)
{
    switch (rule.key) {
    case Key::name:
        // An empty title counts as a missing name, so untitled items come last in either
        // direction.
        if (const std::optional<DetailedRowOrder> missing =
                compareMissingLast(a.title().text().isEmpty(), b.title().text().isEmpty()))
            return *missing;
        return compareTexts(a.title().text(), b.title().text());
    case Key::categoryId:
        return compareValues(a.categoryId(), b.categoryId());
    default:
        return 0;
    }
}

bool isIgnoredWithApp(const ActivityRecord& activity)
{
    // An activity counts as ignored when it is ignored itself or when its application is.
    return activity.isIgnored() || (activity.app() && activity.app()->isIgnored());
}

QString displayedTitle(const QString& text)
{
    // An empty title is shown as the placeholder rather than as a blank cell.
    return text.isEmpty() ? missingTitle : text;
}

} // namespace

DetailedHistoryViewModel::DetailedHistoryViewModel(Model& model, QObject* parent) : CommonTableViewModel(model, parent)
{
    // The categories' alphabetical order, numbered once: a category made later has no number and
    // sorts after every numbered one.
    QList<CategoryRecord> byName = model.findAllCategories().values();
    // The sort uses plain operator< on the names, so it is case-sensitive, unlike compareTexts.
    // For example, "art" sorts after "Work" and gets the higher place.
    std::stable_sort(byName.begin(), byName.end(), [](const CategoryRecord& a, const CategoryRecord& b) {
        return a.displayName().value_or(QString()) < b.displayName().value_or(QString());
    });
    // Places run 0..n-1 and are keyed by database id, which is what compareTotals looks up for the
    // category-order key.
    for (int place = 0; place < byName.size(); ++place)
        m_categoryOrder.insert(byName.at(place).databaseId(), place);
}

bool DetailedHistoryViewModel::changeTableMode(qint64 mode)
{
    // Returns false when the mode is unchanged, so the caller can skip resetting and reloading.
    if (mode == m_tableMode)
        return false;
    m_tableMode = mode;
    return true;
}

void DetailedHistoryViewModel::setAppBundleFilter(const std::optional<QString>& bundleId)
{
    // Entering or leaving a drill-down drops the search text but does not refilter; the caller
    // must refilter or reload afterwards for the rows to change.
    m_appBundleFilter = bundleId;
    m_searchFilter.reset();
}

void DetailedHistoryViewModel::changeSearchFilter(const QString& text)
{
    m_searchFilter = text;
    // Refilters the totals the Model already holds; the period is not re-read, so typing does not
    // trigger a recomputation.
    refilterData();
}

void DetailedHistoryViewModel::changeTimeRange(const TimeRange& range)
{
    // Without a State the range is not stored, and reloadData then reads the zero range that
    // currentTimeRange falls back to.
    if (State* state = model().state())
        state->uiState().setTimeRange(range);
    reloadData();
}

void DetailedHistoryViewModel::reloadData()
{
    const TimeRange range = currentTimeRange();
    // The Model recomputes its totals for the stored range at the time frame that suits the
    // range's length, and only then are the rows rebuilt from them.
    model().updateHistoryTotalsFor(range, TimeTools::timeFrameForRange(range));
    refilterData();
}

void DetailedHistoryViewModel::refilterData()
{
    // Every list is emptied and the sum reset, so only the current mode's list holds rows.
    // recordsCount and dataForRow read only that list.
    m_top.clear();
    m_ignored.clear();
    m_categories.clear();
    m_categoriesDurationSum = 0;
    m_drilledAppName.reset();

    const std::shared_ptr<const TotalsSnapshot> totals = model().historyTotals();
    switch (m_tableMode) {
    case applicationsMode:
        // With no totals the list stays empty; sort and search then act on nothing.
        if (totals)
            m_top = totals->appsForProductive(m_showProductive, m_showNeutral, m_showDistractive);
        sortTotalsRows();
        applySearch();
        return;
    case categoriesMode:
        if (totals)
            m_categories = totals->categoriesForProductive(m_showProductive, m_showNeutral, m_showDistractive);
        // Categories are sorted but never searched. The sum of the categories shown is the base of
        // their shares, so 30 and 90 minutes show as 25% and 75%.
        sortByRules(m_categories, m_currentSortDescriptors, compareCategories);
        for (const CategoryRecord& category : std::as_const(m_categories))
            m_categoriesDurationSum += category.totalDuration();
        return;
    case activitiesMode:
    case uncategorizedMode:
    case ignoredMode:
        // Without totals an empty snapshot is passed in, so the uncategorized count is still
        // reported, as 0.
        refilterTotalsRows(totals ? *totals : TotalsSnapshot({}, {}, {}, {}, TimeRange{}, 0, {}));
        return;
    default:
        Log::error(QStringLiteral("Wrong Table Mode!"));
        return;
    }
}

void DetailedHistoryViewModel::refilterTotalsRows(const TotalsSnapshot& totals)
{
    // Only the kinds of time whose switches are on are counted; no list from the snapshot leaves
    // no rows.
    m_top = totals.activitiesTopForProductive(m_showProductive, m_showNeutral, m_showDistractive)
                .value_or(QList<TotalHistoryRecord>());

    // Counted before the drill-down, the ignore filter and the search.
    const int uncategorizedId = model().categoryIdByName(QStringLiteral("uncategorized"));
    QList<TotalHistoryRecord> uncategorized;
    for (const TotalHistoryRecord& row : std::as_const(m_top)) {
        if (row.activityRecord().categoryId() == uncategorizedId)
            uncategorized.append(row);
    }
    // The count is reported in the activities, uncategorized and ignored modes only, since only
    // those come through here.
    if (m_onUncategorizedCountUpdate)
        m_onUncategorizedCountUpdate(uncategorized.size());

    // The drill-down applies only in the activities mode with a non-empty bundle id, matched
    // case-insensitively. When no row's application matches, the whole list stays and
    // m_drilledAppName stays empty.
    if (m_tableMode == activitiesMode && m_appBundleFilter && !m_appBundleFilter->isEmpty()) {
        const auto drilled = std::find_if(m_top.cbegin(), m_top.cend(), [this](const TotalHistoryRecord& row) {
            const std::optional<AppRecord>& app = row.activityRecord().app();
            return app && QString::compare(app->bundleId(), *m_appBundleFilter, Qt::CaseInsensitive) == 0;
        });
        if (drilled != m_top.cend()) {
            m_drilledAppName = drilled->activityRecord().app()->localizedName();
            // The rows become that application's windows, ordered by their whole time.
            m_top = TotalsSnapshot::sortedByAllDurations(drilled->windowRecords());
        }
    }
    if (m_tableMode == uncategorizedMode)
        m_top = uncategorized;

    // The ignored mode does not use the totals at all. It lists every ignored activity and
    // application from the Model, including those with no time in the period.
    if (m_tableMode == ignoredMode) {
        m_top.clear();
        m_ignored = model().findIgnoredActivitiesAndApps();
        std::stable_sort(m_ignored.begin(), m_ignored.end(), [this](const ActivityRecord& a, const ActivityRecord& b) {
            return ignoredRowSortsBefore(a, b, m_currentSortDescriptors);
        });
    } else {
        // Ignored rows leave the other totals modes here. The applications mode never reaches this
        // step, which is why totalsRowData can meet ignored rows there.
        m_top.removeIf([](const TotalHistoryRecord& row) { return isIgnoredWithApp(row.activityRecord()); });
        sortTotalsRows();
    }
    // The search runs last, after the sort; removeIf keeps the order of the remaining rows.
    applySearch();
}

bool DetailedHistoryViewModel::ignoredRowSortsBefore(const ActivityRecord& a, const ActivityRecord& b,
                                                     const QList<DetailedSortRule>& rules)
{
    return sortsBefore(a, b, rules, compareIgnored);
}

void DetailedHistoryViewModel::sortTotalsRows()
{
    // compareTotals reads m_categoryOrder, so the comparer captures this, unlike the free compare
    // functions.
    sortByRules(m_top, m_currentSortDescriptors,
                [this](const TotalHistoryRecord& a, const TotalHistoryRecord& b, const DetailedSortRule& rule) {
                    return compareTotals(a, b, rule);
                });
}

DetailedRowOrder DetailedHistoryViewModel::compareTotals(const TotalHistoryRecord& a, const TotalHistoryRecord& b,
                                                         const DetailedSortRule& rule) const
{
    switch (rule.key) {
    case Key::allDurations:
        return compareValues(a.time().allDurations(), b.time().allDurations());
    case Key::activityTitle:
        return compareTexts(a.activityRecord().title().text(), b.activityRecord().title().text());
    case Key::categoryOrder: {
        // Places come from the constructor. A category created since then has no place and sorts
        // after every placed one.
        const auto x = m_categoryOrder.constFind(a.activityRecord().categoryId());
        const auto y = m_categoryOrder.constFind(b.activityRecord().categoryId());
        if (const std::optional<DetailedRowOrder> missing =
                compareMissingLast(x == m_categoryOrder.cend(), y == m_categoryOrder.cend()))
            return *missing;
        return compareValues(*x, *y);
    }
    default:
        return 0;
    }
}

void DetailedHistoryViewModel::applySearch()
{
    // With no search text or an empty one, every row is kept.
    if (!m_searchFilter || m_searchFilter->isEmpty())
        return;
    const QString wanted = searchKey(*m_searchFilter);
    const auto found = [&wanted](const ActivityRecord& activity) {
        // Rows match when their title's search key contains the search key as a substring, so
        // "cafe" finds "Café Menu".
        return searchKey(activity.title().unicodeText()).contains(wanted);
    };
    // The categories mode never reaches here, so only the two activity lists are searched.
    if (m_tableMode == ignoredMode)
        m_ignored.removeIf([&found](const ActivityRecord& row) { return !found(row); });
    else
        m_top.removeIf([&found](const TotalHistoryRecord& row) { return !found(row.activityRecord()); });
}

QString DetailedHistoryViewModel::searchKey(const QString& text)
{
    // Decomposition splits a letter like é into e plus a combining accent. The marks are then
    // dropped and the case folded, so "É" and "e" give the same key.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString kept;
    kept.reserve(decomposed.size());
    for (const QChar character : decomposed) {
        const QChar::Category category = character.category();
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining &&
            category != QChar::Mark_Enclosing)
            kept.append(character);
    }
    return kept.toCaseFolded();
}

QString DetailedHistoryViewModel::shareText(qint64 part, qint64 total)
{
    // Whole numbers only: the share is truncated exactly, where a fraction in floating point could
    // land just below a whole percent.
    if (total <= 0)
        return {};
    // For example, 1 of 3 seconds gives 100 / 3 = 33 and so "33%". A total of zero or less gives
    // empty text instead of a division by zero.
    return QStringLiteral("%1%").arg(part * 100 / total);
}

int DetailedHistoryViewModel::precisionForDuration(qint64 referenceSeconds, bool showHoursInsteadOfDays)
{
    // A reference under one hour gets 4; any longer one gets 5 or 3 depending on the
    // hours-instead-of-days setting.
    if (referenceSeconds < 3600)
        return 4;
    return showHoursInsteadOfDays ? 5 : 3;
}

DetailedSortRule DetailedHistoryViewModel::sortDescriptorForColumn(int position) const
{
    const RuleTable& table = m_tableMode == ignoredMode      ? ignoredColumnsSortDescriptors
                             : m_tableMode == categoriesMode ? categoryColumnsSortDescriptors
                                                             : totalsColumnsSortDescriptors;
    // An out-of-range position is logged and falls back to the first column's rule, so the caller
    // always gets a rule.
    if (position < 0 || position >= columnCount) {
        Log::error(QStringLiteral("No sort rule for column %1").arg(position));
        return table.front();
    }
    return table.at(static_cast<std::size_t>(position));
}

qint64 DetailedHistoryViewModel::recordsCount() const
{
    // The count comes from the one list the current mode fills, so it is 0 before the first
    // refilter.
    switch (m_tableMode) {
    case categoriesMode:
        return m_categories.size();
    case ignoredMode:
        return m_ignored.size();
    default:
        return m_top.size();
    }
}

QString DetailedHistoryViewModel::emptyTableText() const
{
    // Rows present means no hint. The reasons that follow are checked in order, and the first that
    // holds is the one shown.
    if (recordsCount() > 0)
        return {};
    const auto text = [](const char* key) { return Localizer::text(QString::fromLatin1(key)); };
    // The categories have no search.
    if (m_tableMode != categoriesMode && m_searchFilter && !m_searchFilter->isEmpty())
        return text("detailed-history.table.empty.no-match").arg(*m_searchFilter);
    if (m_tableMode == ignoredMode)
        return text("detailed-history.table.empty.ignored");
    // The productivity switches filter every other mode.
    if (!m_showProductive || !m_showNeutral || !m_showDistractive)
        return text("detailed-history.table.empty.productivity");
    const std::shared_ptr<const TotalsSnapshot> totals = model().historyTotals();
    // There is time in the period but none of it uncategorized, so the hint says that rather than
    // that the period is empty.
    if (m_tableMode == uncategorizedMode && totals && totals->allDurationsSum() > 0)
        return text("detailed-history.table.empty.uncategorized");
    return text("detailed-history.table.empty.period");
}

DetailedTableRowViewModel DetailedHistoryViewModel::dataForRow(int row)
{
    // A row outside the current list gives an empty row rather than an assertion.
    if (row < 0 || row >= recordsCount())
        return {};
    switch (m_tableMode) {
    case activitiesMode:
    case uncategorizedMode:
    case applicationsMode:
        return totalsRowData(m_top.at(row));
    case categoriesMode:
        return categoryRowData(m_categories.at(row));
    case ignoredMode:
        return ignoredRowData(m_ignored.at(row));
    default:
        Log::error(QStringLiteral("Wrong Table Mode!"));
        return {};
    }
}

DetailedTableRowViewModel DetailedHistoryViewModel::totalsRowData(const TotalHistoryRecord& row)
{
    const ActivityRecord& activity = row.activityRecord();
    // The category is looked up in the snapshot's categories, not in the Model, so a category the
    // snapshot lacks shows no name or icon.
    const std::optional<CategoryRecord> category = totalsCategory(activity.categoryId());
    DetailedTableRowViewModel data;
    data.title = displayedTitle(activity.title().unicodeText());
    data.categoryName = category ? category->displayName().value_or(QString()) : QString();

    // Ignored rows reach here only in the applications mode, and they get no time or share.
    const bool ignored = isIgnoredWithApp(activity);
    // The seconds shown add only the switched-on kinds of time. The precision, however, follows
    // the row's whole time.
    const qint64 shown = shownSeconds(row.time());
    if (!ignored)
        data.totalTime = TimeTools::localizedDurationStringFor(
            shown, precisionForDuration(row.time().allDurations(), showsHoursInsteadOfDays()));

    const std::shared_ptr<const TotalsSnapshot> totals = model().historyTotals();
    // The share's base is the period's total under the same switches. For example, a row with 600
    // productive seconds, in a period of 2400 productive and 1200 neutral seconds with the neutral
    // switch off, gets 600 of 2400, which is 25%.
    const qint64 total = totals ? periodTotal(*totals) : 0;
    // A zero total is logged and leaves the share blank.
    if (total < 1)
        Log::error(QStringLiteral("Total duration is 0 for: %1 (%2)").arg(Log::excerpt(data.title), data.categoryName));
    else if (!ignored)
        data.percent = shareText(shown, total);

    const std::optional<AppRecord>& app = activity.app();
    // An application whose windows show as separate activities gets dashes instead of figures. The
    // dashes are skipped when the State marks its bundle id for custom behaviour.
    if (m_tableMode == applicationsMode && app && app->showWindowsAsActivities()) {
        const State* state = model().state();
        if (!state || !state->isCustomAppBehaviour(app->bundleId())) {
            data.totalTime = noFigure;
            data.percent = noFigure;
        }
    }
    // Only the uncategorized mode offers a web domain title as a link.
    data.useLink = m_tableMode == uncategorizedMode && activity.title().source() == TitleSource::webDomain;
    data.activityIcon = activityIconForSource(activity.title().source(), app ? app->bundleId() : QString());
    data.categoryIcon = categoryIconForRecord(category);
    return data;
}

DetailedTableRowViewModel DetailedHistoryViewModel::categoryRowData(const CategoryRecord& category)
{
    DetailedTableRowViewModel data;
    QString title = displayedTitle(category.displayName().value_or(QString()));
    // A category that cannot be idle is marked with an infinity prefix, and a hidden one gets a
    // localized suffix; both can apply.
    if (!category.canBeIdle())
        title = QStringLiteral("\u221E %1").arg(title);
    if (category.isHidden())
        title = QStringLiteral("%1 (%2)").arg(
            title, Localizer::text(QStringLiteral("detailed-history.table.categories.is-hidden")));
    data.title = title;
    data.categoryName = productivityNameForType(category.productivity()).value_or(QString());
    data.totalTime = TimeTools::localizedDurationStringFor(
        category.totalDuration(), precisionForDuration(category.totalDuration(), showsHoursInsteadOfDays()));
    // When every shown category has no time, a dash replaces the share instead of dividing by
    // zero.
    data.percent = m_categoriesDurationSum < 1 ? QStringLiteral("-")
                                               : shareText(category.totalDuration(), m_categoriesDurationSum);
    data.categoryIcon = categoryIconForRecord(category);
    return data;
}

DetailedTableRowViewModel DetailedHistoryViewModel::ignoredRowData(const ActivityRecord& activity)
{
    const std::optional<CategoryRecord> category = totalsCategory(activity.categoryId());
    DetailedTableRowViewModel data;
    data.title = displayedTitle(activity.title().text());
    data.categoryName = category ? category->displayName().value_or(QString()) : QString();
    // Ignored rows come from the Model rather than from the totals, so they carry no figures for
    // the period.
    data.totalTime = noFigure;
    data.percent = noFigure;
    const std::optional<AppRecord>& app = activity.app();
    data.activityIcon = activityIconForSource(activity.title().source(), app ? app->bundleId() : QString());
    data.categoryIcon = categoryIconForRecord(category);
    return data;
}

qint64 DetailedHistoryViewModel::shownSeconds(const TotalTimeRecord& time) const
{
    return (m_showProductive ? time.productiveDuration() : 0) + (m_showNeutral ? time.neutralDuration() : 0) +
           (m_showDistractive ? time.distractiveDuration() : 0);
}

qint64 DetailedHistoryViewModel::periodTotal(const TotalsSnapshot& totals) const
{
    return (m_showProductive ? totals.productiveDurationsSum() : 0) +
           (m_showNeutral ? totals.neutralDurationsSum() : 0) +
           (m_showDistractive ? totals.distractiveDurationsSum() : 0);
}

std::optional<CategoryRecord> DetailedHistoryViewModel::totalsCategory(int categoryId) const
{
    const std::shared_ptr<const TotalsSnapshot> totals = model().historyTotals();
    if (!totals)
        return std::nullopt;
    // A category id absent from the snapshot gives none.
    const auto found = totals->categories().constFind(categoryId);
    return found == totals->categories().cend() ? std::nullopt : std::optional<CategoryRecord>(*found);
}

bool DetailedHistoryViewModel::showsHoursInsteadOfDays() const
{
    const State* state = model().state();
    // Without a State the days form is used.
    return state && state->showHoursInsteadOfDays();
}

std::optional<ActivityRecord> DetailedHistoryViewModel::activityRecordForRow(int row) const
{
    if (row < 0 || row >= recordsCount())
        return std::nullopt;
    // The categories mode has no activity row. The applications mode gives the activity record its
    // totals row holds.
    switch (m_tableMode) {
    case categoriesMode:
        return std::nullopt;
    case ignoredMode:
        return m_ignored.at(row);
    default:
        return m_top.at(row).activityRecord();
    }
}

std::optional<CategoryRecord> DetailedHistoryViewModel::categoryRecordForRow(int row) const
{
    // A category is only available in the categories mode; the other modes give none.
    if (m_tableMode != categoriesMode || row < 0 || row >= m_categories.size())
        return std::nullopt;
    return m_categories.at(row);
}

qint64 DetailedHistoryViewModel::totalDurationForRow(int row) const
{
    // Only the totals modes have a duration; it is the row's whole time, not the switch-filtered
    // seconds shown.
    if (m_tableMode == categoriesMode || m_tableMode == ignoredMode || row < 0 || row >= m_top.size())
        return 0;
    return m_top.at(row).time().allDurations();
}

QMap<int, CategoryRecord> DetailedHistoryViewModel::categories()
{
    // Read fresh from the Model on every call, so the result includes categories created since
    // construction.
    return model().findAllCategories();
}

TimeRange DetailedHistoryViewModel::currentTimeRange() const
{
    const State* state = model().state();
    // Without a State the range is all zeros.
    return state ? state->uiState().timeRange() : TimeRange{0, 0, 0, 0, 0};
}

qint64 DetailedHistoryViewModel::dayStartTime() const
{
    const State* state = model().state();
    // Without a State a fixed default is returned.
    return state ? state->dayStartTime() : 18000;
}

void DetailedHistoryViewModel::overwriteActivityRecord(const std::optional<ActivityRecord>& oldRecord,
                                                       const std::optional<ActivityRecord>& newRecord)
{
    // After the Model applies the edit, the totals for the current range are recomputed. The table
    // model still needs its own reload to show the change.
    model().overwriteActivityRecord(oldRecord, newRecord);
    reloadData();
}

void DetailedHistoryViewModel::overwriteAppRecord(const std::optional<AppRecord>& oldRecord,
                                                  const std::optional<AppRecord>& newRecord)
{
    // Same pattern for applications: the Model applies the edit, then totals and rows are rebuilt.
    model().overwriteAppRecord(oldRecord, newRecord);
    reloadData();
}

void DetailedHistoryViewModel::overwriteCategoryRecord(const std::optional<CategoryRecord>& oldRecord,
                                                       const std::optional<CategoryRecord>& newRecord)
{
    // Same pattern for categories. The constructor's alphabetical places are not renumbered, so a
    // category created here sorts after all placed ones.
    model().overwriteCategoryRecord(oldRecord, newRecord);
    reloadData();
}

void DetailedHistoryViewModel::submitItem(const QString& item, const QString& categoryName, bool isDomain)
{
    // Without a statistics submitter the choice is dropped.
    if (StatisticsSubmitter* submitter = model().statisticsSubmitter())
        submitter->submitItem(item, categoryName, isDomain);
}
