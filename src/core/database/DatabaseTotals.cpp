#include "core/database/DatabaseTotals.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/LogExcerpt.h"
#include "core/TimeTools.h"
#include "core/database/DatabaseActivities.h"
#include "core/database/DatabaseApps.h"
#include "core/database/DatabaseCategories.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseHistoryTables.h"
#include "core/database/HistoryRangeQuery.h"
#include "core/database/HoursOfDayFilter.h"

#include <QDateTime>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Ranges of at most a day (25 hours on the day the clocks go back) in frames of at most an hour keep
// their single spans.
constexpr qint64 detailedFrameLimit = 3600;
constexpr qint64 detailedRangeLimit = TimeTools::longestDay;
constexpr int monthsInYear = 12;

bool isKnownProductivity(int productivity)
{
    return productivity == 1 || productivity == 0 || productivity == -1;
}

// Seconds of one project within a node or a frame. Positive seconds are kept apart from the rest
// because only they count in the productivity sums.
struct ProjectSeconds {
    int projectId = -1;
    qint64 positive = 0;
    qint64 other = 0;

    qint64 total() const { return positive + other; }
};

// The projects met by a node or a frame: a handful at most, so a short list searched from the front.
class ProjectSecondsList {
public:
    void add(int projectId, qint64 seconds)
    {
        for (ProjectSeconds& entry : m_entries) {
            if (entry.projectId == projectId) {
                addTo(entry, seconds);
                return;
            }
        }
        m_entries.push_back(ProjectSeconds{projectId});
        addTo(m_entries.back(), seconds);
    }

    const std::vector<ProjectSeconds>& entries() const { return m_entries; }

    qint64 total() const
    {
        qint64 sum = 0;
        for (const ProjectSeconds& entry : m_entries)
            sum += entry.total();
        return sum;
    }

    // The same sums a TotalTimeRecord reaches when given the seconds one span at a time.
    void addTo(TotalTimeRecord& time, int productivity, bool fromChildren) const
    {
        for (const ProjectSeconds& entry : m_entries) {
            time.addDuration(entry.positive, productivity, entry.projectId, fromChildren);
            if (entry.other != 0)
                time.addDuration(entry.other, productivity, entry.projectId, fromChildren);
        }
    }

    void clear() { m_entries.clear(); }

private:
    static void addTo(ProjectSeconds& entry, qint64 seconds)
    {
        if (seconds > 0)
            entry.positive += seconds;
        else
            entry.other += seconds;
    }

    std::vector<ProjectSeconds> m_entries;
};

// One node of the activity tree while the rows are summed.
struct TotalsNode {
    explicit TotalsNode(const ActivityRecord& activityRecord) : activity(activityRecord) {}

    ActivityRecord activity;
    // The productivity of the activity's category; 0 when the category is missing.
    int productivity = 0;
    // Neither the activity nor its application is ignored.
    bool countsInFrames = true;
    bool productivityLogged = false;
    // The application node that also counts this window's seconds, as time of its children.
    int parent = -1;
    // Window nodes listed under this application node.
    std::vector<int> windows;
    ProjectSecondsList seconds;
};

// The open frame and the frames sealed before it. Rows must arrive in time order.
class FrameWalk {
public:
    FrameWalk(qint64 start, QList<qint64> lengths) : m_start(start), m_lengths(std::move(lengths)) {}

    // Moves to the frame holding the time; false when the time lies after the last frame.
    bool moveTo(qint64 time)
    {
        if (!m_current) {
            if (m_frames.size() >= m_lengths.size())
                return false;
            m_current.emplace(m_start, m_lengths.at(0));
        }
        while (time >= m_current->endTime()) {
            const qint64 nextStart = m_current->endTime();
            sealCurrent();
            if (m_frames.size() >= m_lengths.size())
                return false;
            m_current.emplace(nextStart, m_lengths.at(m_frames.size()));
        }
        return true;
    }

    ProductivityTotals& current() { return *m_current; }

    void addProductivity(int productivity, qint64 seconds)
    {
        if (productivity == 1)
            m_productive += seconds;
        else if (productivity == 0)
            m_neutral += seconds;
        else
            m_distractive += seconds;
    }

    void addProject(int projectId, qint64 seconds)
    {
        if (projectId != -1)
            m_projects.add(projectId, seconds);
    }

    // Seals the open frame and adds empty frames until every length has its frame.
    QList<ProductivityTotals> finish()
    {
        if (m_current)
            sealCurrent();
        while (m_frames.size() < m_lengths.size()) {
            const qint64 start = m_frames.isEmpty() ? m_start : m_frames.constLast().endTime();
            ProductivityTotals frame(start, m_lengths.at(m_frames.size()));
            frame.seal();
            m_frames.append(std::move(frame));
        }
        return m_frames;
    }

private:
    void sealCurrent()
    {
        ProductivityTotals& frame = *m_current;
        frame.setProductive(frame.productive() + m_productive);
        frame.setNeutral(frame.neutral() + m_neutral);
        frame.setDistractive(frame.distractive() + m_distractive);
        for (const ProjectSeconds& entry : m_projects.entries())
            frame.addDuration(entry.total(), entry.projectId);
        frame.seal();
        m_frames.append(std::move(frame));
        m_current.reset();
        m_productive = m_neutral = m_distractive = 0;
        m_projects.clear();
    }

    qint64 m_start = 0;
    QList<qint64> m_lengths;
    QList<ProductivityTotals> m_frames;
    std::optional<ProductivityTotals> m_current;
    qint64 m_productive = 0;
    qint64 m_neutral = 0;
    qint64 m_distractive = 0;
    ProjectSecondsList m_projects;
};

// The rows of one monthly table in time order, with the positions of the columns the totals read.
class HistoryRowStream {
public:
    HistoryRowStream(DatabaseConnection& database, const QString& table, const TimeRange& range)
        : m_table(table),
          m_rows(database.query(HistoryRangeQuery::spanSelection(table), HistoryRangeQuery::rangeBounds(range)))
    {
        if (m_rows.failed())
            Log::error(
                QStringLiteral("Can't read history table %1 for totals: %2").arg(table, database.lastErrorMessage()));
        m_startColumn = m_rows.columnIndex(QStringLiteral("start_time"));
        m_activityColumn = m_rows.columnIndex(QStringLiteral("activity_id"));
        m_projectColumn = m_rows.columnIndex(QStringLiteral("project_id"));
        m_durationColumn = m_rows.columnIndex(QStringLiteral("duration"));
        advance();
    }

    bool hasRow() const { return m_hasRow; }
    bool failed() const { return m_rows.failed(); }
    qint64 startTime() const { return m_startTime; }
    int activityId() const { return m_rows.intValue(m_activityColumn); }
    // 0 (no project) for NULL.
    int projectId() const { return m_rows.intValue(m_projectColumn); }
    qint64 duration() const { return m_rows.int64Value(m_durationColumn); }

    void advance()
    {
        m_hasRow = m_rows.next();
        if (m_hasRow) {
            m_startTime = m_rows.int64Value(m_startColumn);
        } else if (m_rows.failed()) {
            Log::error(QStringLiteral("Reading history table %1 for totals stopped early").arg(m_table));
        }
    }

private:
    QString m_table;
    DatabaseCursor m_rows;
    int m_startColumn = -1;
    int m_activityColumn = -1;
    int m_projectColumn = -1;
    int m_durationColumn = -1;
    bool m_hasRow = false;
    qint64 m_startTime = 0;
};

// The rows of several monthly tables as one stream in time order. A month's table may hold a few spans
// of the next month's first minutes (a write batch stays in the table of its first span), so the
// tables are merged rather than read one after the other.
class MergedHistoryRows {
public:
    MergedHistoryRows(DatabaseConnection& database, const QStringList& tables, const TimeRange& range)
    {
        m_streams.reserve(tables.size());
        for (const QString& table : tables)
            m_streams.push_back(std::make_unique<HistoryRowStream>(database, table, range));
        pickNext();
    }

    // The stream holding the earliest unread row; nullptr when every row is read.
    HistoryRowStream* current() const { return m_current < 0 ? nullptr : m_streams[m_current].get(); }
    // Once current() gave nullptr: false when some table could not be read to its end.
    bool everyRowRead() const
    {
        return std::none_of(m_streams.cbegin(), m_streams.cend(), [](const auto& stream) { return stream->failed(); });
    }

    void advance()
    {
        HistoryRowStream& stream = *m_streams[m_current];
        stream.advance();
        // The other streams did not move: stay with this one while it is still ahead of them all.
        if (!stream.hasRow() || !isBefore(m_current, m_runnerUp))
            pickNext();
    }

private:
    // Earlier start first; of equal starts, the older table first.
    bool isBefore(int a, int b) const
    {
        if (b < 0)
            return true;
        const qint64 startA = m_streams[a]->startTime();
        const qint64 startB = m_streams[b]->startTime();
        return startA != startB ? startA < startB : a < b;
    }

    void pickNext()
    {
        m_current = -1;
        m_runnerUp = -1;
        for (int index = 0; index < int(m_streams.size()); ++index) {
            if (!m_streams[index]->hasRow())
                continue;
            if (m_current < 0 || isBefore(index, m_current)) {
                m_runnerUp = m_current;
                m_current = index;
            } else if (m_runnerUp < 0 || isBefore(index, m_runnerUp)) {
                m_runnerUp = index;
            }
        }
    }

    std::vector<std::unique_ptr<HistoryRowStream>> m_streams;
    int m_current = -1;
    int m_runnerUp = -1;
};

// The working state of one totals query: the nodes of the tree, the lookups that fill it, the
// categories and the frames.
class TotalsQueryRun {
public:
    TotalsQueryRun(DatabaseConnection& database, DatabaseCategories& categories, const TimeRange& range,
                   qint64 timeFrameLength, const QList<qint64>& frameLengths)
        : m_database(database), m_range(range), m_frames(range.start, frameLengths),
          m_detailed(timeFrameLength <= detailedFrameLimit && range.end - range.start <= detailedRangeLimit),
          m_activityById(database.prepareQuery(QStringLiteral("SELECT * FROM Activities WHERE _id=:id LIMIT 1;"))),
          m_appById(database.prepareQuery(QStringLiteral("SELECT * FROM Apps WHERE _id=:id LIMIT 1;"))),
          m_appOwnActivity(database.prepareQuery(
              QStringLiteral("SELECT * FROM Activities WHERE app_id=:app_id AND source=:source ORDER BY _id LIMIT 1;")))
    {
        const QMap<int, CategoryRecord> stored = categories.findCategories();
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            m_categories.insert(it.key(), it.value());
    }

    // False when some table could not be read to its end (logged).
    bool addRows(const QStringList& tables)
    {
        HoursOfDayFilter hours(m_range);
        bool reportedLateRow = false;
        MergedHistoryRows rows(m_database, tables, m_range);
        for (; HistoryRowStream* row = rows.current(); rows.advance()) {
            const qint64 startTime = row->startTime();
            if (!hours.accepts(startTime))
                continue;
            if (!m_frames.moveTo(startTime)) {
                if (!reportedLateRow)
                    Log::error(
                        QStringLiteral("Totals rows after the last frame are left out (from %1)").arg(startTime));
                reportedLateRow = true;
                continue;
            }
            const int nodeIndex = nodeFor(row->activityId());
            if (nodeIndex < 0)
                continue;
            addRow(nodeIndex, startTime, row->duration(), row->projectId());
        }
        return rows.everyRowRead();
    }

    TotalsSnapshot snapshot(qint64 timeFrameLength, const Clock& clock)
    {
        std::vector<TotalHistoryRecord> records;
        records.reserve(m_nodes.size());
        for (const TotalsNode& node : m_nodes) {
            TotalHistoryRecord record(node.activity);
            node.seconds.addTo(record.mutableTime(), node.productivity, false);
            records.push_back(std::move(record));
        }
        for (std::size_t index = 0; index < m_nodes.size(); ++index) {
            const TotalsNode& node = m_nodes[index];
            if (node.parent >= 0)
                node.seconds.addTo(records[node.parent].mutableTime(), node.productivity, true);
            addCategorySeconds(node.activity.categoryId(), node.seconds.total());
        }
        for (std::size_t index = 0; index < m_nodes.size(); ++index) {
            QList<TotalHistoryRecord>& windows = records[index].mutableWindowRecords();
            for (const int window : m_nodes[index].windows)
                windows.append(records[window]);
        }

        QList<TotalHistoryRecord> roots;
        for (const int index : m_roots)
            roots.append(records[index]);
        QList<TotalHistoryRecord> flat;
        for (const int index : m_flatOrder)
            flat.append(records[index]);
        QHash<QString, TotalHistoryRecord> apps;
        for (auto it = m_appNodes.cbegin(); it != m_appNodes.cend(); ++it)
            apps.insert(it.key(), records[it.value()]);
        return TotalsSnapshot(roots, flat, apps, m_categories, m_range, timeFrameLength, m_frames.finish(), clock);
    }

private:
    void addRow(int nodeIndex, qint64 startTime, qint64 duration, int storedProjectId)
    {
        TotalsNode& node = m_nodes[nodeIndex];
        const int projectId = storedProjectId == 0 ? -1 : storedProjectId;
        node.seconds.add(projectId, duration);
        if (node.countsInFrames) {
            if (isKnownProductivity(node.productivity)) {
                m_frames.addProductivity(node.productivity, duration);
            } else if (!node.productivityLogged) {
                Log::error(QStringLiteral("Wrong productivity %1: %2")
                               .arg(node.productivity)
                               .arg(Log::excerpt(node.activity.title().text())));
                node.productivityLogged = true;
            }
        }
        m_frames.addProject(projectId, duration);
        if (m_detailed) {
            SingleHistoryRecord span(node.activity);
            SingleTimeRecord time(startTime);
            time.addDuration(duration);
            time.setProductivity(node.productivity);
            span.setTime(time);
            span.setProjectDatabaseId(projectId);
            m_frames.current().addHistory(span, m_categories);
        }
    }

    void addCategorySeconds(int categoryId, qint64 seconds)
    {
        const auto category = m_categories.find(categoryId);
        if (category != m_categories.end())
            category->setTotalDuration(category->totalDuration() + seconds);
    }

    // The node the activity's seconds count on; -1 when the activity or its application can't be read.
    int nodeFor(int activityId)
    {
        if (activityId == m_lastActivityId)
            return m_lastNode;
        auto known = m_nodeByActivity.constFind(activityId);
        if (known == m_nodeByActivity.cend()) {
            const int created = createTotalRecord(activityId);
            known = m_nodeByActivity.insert(activityId, created);
            if (created >= 0 && !m_inFlatList.contains(created)) {
                m_inFlatList.insert(created);
                m_flatOrder.push_back(created);
            }
        }
        m_lastActivityId = activityId;
        m_lastNode = *known;
        return m_lastNode;
    }

    int createTotalRecord(int activityId)
    {
        DatabaseCursor& activityRow = m_activityById;
        if (!m_database.rerun(activityRow, {activityId}) || !activityRow.next()) {
            Log::error(QStringLiteral("Can't find activity for totals!"));
            return -1;
        }
        const std::optional<AppRecord> app = appForId(activityRow.intValue(QStringLiteral("app_id")));
        if (!app)
            return -1;
        const std::optional<ActivityRecord> activity = DatabaseActivities::activityRecordFromResult(activityRow, app);
        if (!activity) {
            Log::error(QStringLiteral("Can't find activity for totals!"));
            return -1;
        }
        switch (activity->title().source()) {
        case TitleSource::windowTitle: {
            const int appNode = appNodeFor(*app);
            const int window = addNode(*activity);
            if (app->trackWindows() && app->showWindowsAsActivities()) {
                m_roots.push_back(window);
            } else {
                // Listed under the application only while windows are tracked; its seconds count for
                // the application either way, so an application never loses the time of its windows.
                if (app->trackWindows())
                    m_nodes[appNode].windows.push_back(window);
                m_nodes[window].parent = appNode;
            }
            return window;
        }
        case TitleSource::applicationName: {
            const auto existing = m_appNodes.constFind(app->bundleId());
            if (existing != m_appNodes.cend())
                return *existing;
            const int node = addNode(*activity);
            m_appNodes.insert(app->bundleId(), node);
            m_roots.push_back(node);
            return node;
        }
        default: {
            const int node = addNode(*activity);
            m_roots.push_back(node);
            return node;
        }
        }
    }

    // The application's node, made (as a top node) from its own activity, or from a stand-in with id -1
    // when it has none.
    int appNodeFor(const AppRecord& app)
    {
        const auto existing = m_appNodes.constFind(app.bundleId());
        if (existing != m_appNodes.cend())
            return *existing;
        // The activities store's lookup of an application's own activity, on a statement prepared once.
        std::optional<ActivityRecord> own;
        if (m_database.rerun(m_appOwnActivity, {app.databaseId(), TitleSource::applicationName}) &&
            m_appOwnActivity.next())
            own = DatabaseActivities::activityRecordFromResult(m_appOwnActivity, app);
        if (!own)
            own = ActivityRecord(-1, *Title::titleWithText(app.localizedName(), TitleSource::applicationName), app,
                                 app.categoryId(), app.isIgnored());
        const int node = addNode(*own);
        m_appNodes.insert(app.bundleId(), node);
        m_roots.push_back(node);
        return node;
    }

    int addNode(const ActivityRecord& activity)
    {
        TotalsNode node(activity);
        const auto category = m_categories.constFind(activity.categoryId());
        if (category == m_categories.cend()) {
            Log::error(QStringLiteral("Can't find category for totals!"));
        } else {
            node.productivity = category->productivity();
        }
        node.countsInFrames = !activity.isIgnored() && !(activity.app() && activity.app()->isIgnored());
        m_nodes.push_back(std::move(node));
        return int(m_nodes.size()) - 1;
    }

    std::optional<AppRecord> appForId(int appId)
    {
        const auto cached = m_apps.constFind(appId);
        if (cached != m_apps.cend())
            return *cached;
        if (!m_database.rerun(m_appById, {appId}) || !m_appById.next()) {
            Log::error(QStringLiteral("Can't find app for totals!"));
            return std::nullopt;
        }
        const AppRecord app = DatabaseApps::appRecordFromResult(m_appById);
        m_apps.insert(appId, app);
        return app;
    }

    DatabaseConnection& m_database;
    TimeRange m_range;
    FrameWalk m_frames;
    const bool m_detailed;
    QHash<int, CategoryRecord> m_categories;
    QHash<int, AppRecord> m_apps;
    // Lookups run once per activity or application met, each prepared once.
    DatabaseCursor m_activityById;
    DatabaseCursor m_appById;
    DatabaseCursor m_appOwnActivity;

    std::vector<TotalsNode> m_nodes;
    std::vector<int> m_roots;
    QHash<QString, int> m_appNodes;
    QHash<int, int> m_nodeByActivity;
    std::vector<int> m_flatOrder;
    QSet<int> m_inFlatList;
    int m_lastActivityId = std::numeric_limits<int>::min();
    int m_lastNode = -1;
};

// Frames of the user's days from the range's start until they cover its last second, at least one. A
// range that does not begin at a day start (or without a day-start time) has days from its own time of
// day.
QList<qint64> dayFrameLengths(const TimeRange& range, std::optional<qint64> dayStartShift)
{
    qint64 shift = QDateTime::fromSecsSinceEpoch(range.start, Qt::LocalTime).time().msecsSinceStartOfDay() / 1000;
    if (dayStartShift && TimeTools::userDayStartTimeStamp(range.start, *dayStartShift) == range.start)
        shift = *dayStartShift;
    const TimeTools::UserDay firstDay = TimeTools::userDayHolding(range.start, shift);
    QList<qint64> lengths;
    QDate day = firstDay.date;
    qint64 start = range.start;
    qint64 next = firstDay.nextStart();
    do {
        lengths.append(next - start);
        start = next;
        day = day.addDays(1);
        next = TimeTools::userDayStart(day.addDays(1), shift);
    } while (start <= range.end);
    return lengths;
}

} // namespace

DatabaseTotals::DatabaseTotals(DatabaseConnection& userDatabase, DatabaseHistoryTables& historyTables,
                               DatabaseCategories& categories, const Clock& clock)
    : m_database(userDatabase), m_historyTables(historyTables), m_categories(categories), m_clock(clock)
{
}

QList<qint64> DatabaseTotals::frameLengthsFor(const TimeRange& range, qint64 timeFrameLength,
                                              std::optional<qint64> dayStartShift)
{
    QList<qint64> lengths;
    if (range.end < range.start)
        return lengths;
    if (range.period == DisplayPeriod::thisYear) {
        const QDateTime start = QDateTime::fromSecsSinceEpoch(range.start, QTimeZone::systemTimeZone());
        for (int month = 0; month < monthsInYear; ++month)
            lengths.append(start.addMonths(month + 1).toSecsSinceEpoch() - start.addMonths(month).toSecsSinceEpoch());
        return lengths;
    }
    if (timeFrameLength < 1)
        return lengths;
    if (timeFrameLength == TimeTools::secondsPerDay)
        return dayFrameLengths(range, dayStartShift);
    // Whole numbers throughout: a rounded quotient could come out one frame short of the range's end.
    // The range's last second needs a frame of its own when the seconds before it fill whole frames.
    const qint64 count = (range.end - range.start) / timeFrameLength + 1;
    lengths.fill(timeFrameLength, count);
    return lengths;
}

TotalsSnapshot DatabaseTotals::findHistoryTotalsFor(const TimeRange& range, qint64 timeFrameLength,
                                                    std::optional<qint64> dayStartShift)
{
    const QList<qint64> lengths = frameLengthsFor(range, timeFrameLength, dayStartShift);
    TotalsQueryRun run(m_database, m_categories, range, timeFrameLength, lengths);
    bool everyRowRead = true;
    if (lengths.isEmpty()) {
        Log::warn(QStringLiteral("No totals for the range %1 to %2 in frames of %3 s")
                      .arg(range.start)
                      .arg(range.end)
                      .arg(timeFrameLength));
    } else {
        QStringList tables;
        const bool listed = m_historyTables.readTableNamesForTimeRange(range, tables);
        everyRowRead = run.addRows(tables) && listed;
    }
    TotalsSnapshot snapshot = run.snapshot(timeFrameLength, m_clock);
    if (!everyRowRead)
        snapshot.markRowsUnread();
    return snapshot;
}
