#pragma once

#include "core/TimeRange.h"
#include "core/records/ActivityRecord.h"
#include "core/records/AppRecord.h"
#include "core/records/CategoryRecord.h"
#include "core/totals/TotalHistoryRecord.h"
#include "shell/base/CommonTableViewModel.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// What one row of the detailed history shows: texts and icons, made when the row is drawn.
class TotalsSnapshot;

struct DetailedTableRowViewModel {
    QString percent;
    QString totalTime;
    // The title is a web domain the row offers to open.
    bool useLink = false;
    QString title;
    QString categoryName;
    QImage activityIcon;
    QImage categoryIcon;
};

// One rule of the table's sort: what rows are compared by, and in which direction. Rules that do not
// apply to the rows of a mode compare every two rows as equal.
struct DetailedSortRule {
    enum class Key {
        allDurations,  // a totals row's seconds of all productivities
        totalDuration, // a category's seconds
        name,          // an ignored item's title, without regard to letter case
        activityTitle, // a totals row's title, without regard to letter case
        displayName,   // a category's name, without regard to letter case
        categoryOrder, // a totals row's category, by the categories' alphabetical order
        productivity,  // a category's productivity
        categoryId,    // an ignored item's category id
    };
    Key key = Key::allDurations;
    bool ascending = false;
    friend bool operator==(const DetailedSortRule&, const DetailedSortRule&) = default;
};

// How two rows compare under one rule: below 0 when the first comes first while the rule ascends. An
// order that is not reversible stands whichever way the rule runs: a row without the rule's key comes
// last either way.
struct DetailedRowOrder {
    // NOLINT: a plain comparison result is a reversible order.
    DetailedRowOrder(int order, bool reversible = true) : order(order), reversible(reversible) {}
    int order;
    bool reversible;
};

// The model behind the detailed history table. For the report period the report screens share (the
// settings' remembered time range) it has the Model rebuild the period totals, takes the rows of one
// of five modes, filters them by productivity, by one application's windows (drill-down) and by
// search text, sorts them by the rules of the column the user chose and turns each row into texts and
// icons. It also hands the edits of the editing popovers to the Model.
//
// Rows that the sort rules leave equal keep one fixed order: totals rows largest first (then by
// identity), categories by id, ignored applications before ignored activities, each by id.
class DetailedHistoryViewModel : public CommonTableViewModel {
    Q_OBJECT
public:
    enum TableMode : qint64 {
        invalidMode = 0,
        activitiesMode = 1,
        uncategorizedMode = 2,
        categoriesMode = 3,
        applicationsMode = 4,
        ignoredMode = 5,
    };
    // Column positions of the table.
    enum Column : int { percentColumn = 0, totalTimeColumn = 1, activityColumn = 2, categoryColumn = 3 };
    static constexpr int columnCount = 4;

    explicit DetailedHistoryViewModel(Model& model, QObject* parent = nullptr);

    qint64 tableMode() const { return m_tableMode; }
    // Stores the mode; true when it differs from the one shown so far.
    bool changeTableMode(qint64 mode);

    // Which productivities are counted and listed; the next refilter applies a change.
    bool showProductive() const { return m_showProductive; }
    void setShowProductive(bool show) { m_showProductive = show; }
    bool showNeutral() const { return m_showNeutral; }
    void setShowNeutral(bool show) { m_showNeutral = show; }
    bool showDistractive() const { return m_showDistractive; }
    void setShowDistractive(bool show) { m_showDistractive = show; }

    // The application whose windows the activities mode lists; setting it clears the search text.
    const std::optional<QString>& appBundleFilter() const { return m_appBundleFilter; }
    void setAppBundleFilter(const std::optional<QString>& bundleId);
    // The name of the application whose windows are listed; none while no drill-down applies.
    const std::optional<QString>& drilledAppName() const { return m_drilledAppName; }
    const std::optional<QString>& searchFilter() const { return m_searchFilter; }
    // Stores the search text and refilters.
    void changeSearchFilter(const QString& text);

    // Makes the range the shared report period, then reloads.
    void changeTimeRange(const TimeRange& range);
    // Has the Model rebuild the totals of the shared report period, then refilters.
    void reloadData();
    // Rebuilds the rows from the totals the Model holds.
    void refilterData();

    // The sort rule of a column position in the current mode.
    DetailedSortRule sortDescriptorForColumn(int position) const;
    // Applied at the next refilter, the first rule deciding first.
    void setSortDescriptors(const QList<DetailedSortRule>& rules) { m_currentSortDescriptors = rules; }
    const QList<DetailedSortRule>& currentSortDescriptors() const { return m_currentSortDescriptors; }
    // The order of the ignored mode's rows: whether a comes before b under the rules. A strict weak
    // ordering, as a sort needs: rows without a name come after every named one whichever way the rule
    // runs and are equal among themselves, and the sort keeps such rows in the order they came.
    static bool ignoredRowSortsBefore(const ActivityRecord& a, const ActivityRecord& b,
                                      const QList<DetailedSortRule>& rules);

    qint64 recordsCount() const;
    // Why the table is empty, in a sentence; empty while it has rows.
    QString emptyTableText() const;
    DetailedTableRowViewModel dataForRow(int row);
    // The row's activity (an ignored application's stand-in in the ignored mode); none in the
    // categories mode or past the rows.
    std::optional<ActivityRecord> activityRecordForRow(int row) const;
    std::optional<CategoryRecord> categoryRecordForRow(int row) const;
    // The row's seconds of all productivities; 0 where the row has no totals.
    qint64 totalDurationForRow(int row) const;
    // Sum of the categories mode's seconds.
    qint64 categoriesDurationSum() const { return m_categoriesDurationSum; }

    // Every category, read anew on every call.
    QMap<int, CategoryRecord> categories();
    // The shared report period; all zero when there is none.
    TimeRange currentTimeRange() const;
    qint64 dayStartTime() const;

    // Edits from the popovers: handed to the Model, then the totals are rebuilt.
    void overwriteActivityRecord(const std::optional<ActivityRecord>& oldRecord,
                                 const std::optional<ActivityRecord>& newRecord);
    void overwriteAppRecord(const std::optional<AppRecord>& oldRecord, const std::optional<AppRecord>& newRecord);
    void overwriteCategoryRecord(const std::optional<CategoryRecord>& oldRecord,
                                 const std::optional<CategoryRecord>& newRecord);
    // The user's category for an application or web domain, offered to the statistics service.
    void submitItem(const QString& item, const QString& categoryName, bool isDomain);

    // Receives the number of uncategorized rows whenever the activities, uncategorized or ignored
    // rows are rebuilt.
    void setOnUncategorizedCountUpdate(std::function<void(qint64)> callback)
    {
        m_onUncategorizedCountUpdate = std::move(callback);
    }

    // The text a title is searched in and the search text are compared in this form: without
    // diacritics, case folded.
    static QString searchKey(const QString& text);
    // Whole percent of part in total, truncated; "0%" below one percent.
    static QString shareText(qint64 part, qint64 total);
    // The precision of a duration text by the row's seconds of all productivities.
    static int precisionForDuration(qint64 referenceSeconds, bool showHoursInsteadOfDays);

private:
    void refilterTotalsRows(const TotalsSnapshot& totals);
    void applySearch();
    void sortTotalsRows();
    qint64 shownSeconds(const TotalTimeRecord& time) const;
    qint64 periodTotal(const TotalsSnapshot& totals) const;
    std::optional<CategoryRecord> totalsCategory(int categoryId) const;
    bool showsHoursInsteadOfDays() const;
    DetailedTableRowViewModel totalsRowData(const TotalHistoryRecord& row);
    DetailedTableRowViewModel categoryRowData(const CategoryRecord& category);
    DetailedTableRowViewModel ignoredRowData(const ActivityRecord& activity);
    DetailedRowOrder compareTotals(const TotalHistoryRecord& a, const TotalHistoryRecord& b,
                                   const DetailedSortRule& rule) const;

    qint64 m_tableMode = activitiesMode;
    bool m_showProductive = true;
    bool m_showNeutral = true;
    bool m_showDistractive = true;
    std::optional<QString> m_appBundleFilter;
    std::optional<QString> m_searchFilter;
    std::optional<QString> m_drilledAppName;
    QList<DetailedSortRule> m_currentSortDescriptors;
    std::function<void(qint64)> m_onUncategorizedCountUpdate;

    // Rows of the activities, uncategorized and applications modes.
    QList<TotalHistoryRecord> m_top;
    // Rows of the ignored mode.
    QList<ActivityRecord> m_ignored;
    // Rows of the categories mode.
    QList<CategoryRecord> m_categories;
    qint64 m_categoriesDurationSum = 0;
    // Category id -> place in the alphabetical order of the categories when the view model was made.
    QHash<int, int> m_categoryOrder;
};
