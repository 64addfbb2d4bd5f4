/*
 * Runs a cleanup as a chain of steps on the event loop. removeOldRecords starts it and pauses
 * tracking. createBackup and removeOldTables follow, then two stages, activities and then apps,
 * each of which removes its ids chunk by chunk in removeNextChunk. Each step passes through queue,
 * which drops it once m_isCleaning is false, so the chain stops as soon as finish, fail or abandon
 * clears that flag. The steps share the selected index, the current stage, the remaining chunks
 * and the progress counter, and all of these are reset when a cleanup or a stage starts.
 */
#include "settings/CleanupWindowViewModel.h"

#include "core/Log.h"
#include "core/State.h"
#include "settings/SettingsViewModel.h"
#include "tracking/Model.h"

#include <QDate>
#include <QLocale>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

// Indexes into the table in stageAt. removeNextChunk moves from activitiesStage to appsStage and
// finishes after appsStage, so only these two values are ever used.
constexpr int activitiesStage = 0;
constexpr int appsStage = 1;

} // namespace

void CleanupWindowViewModel::refresh()
{
    // Reversed so index 0 is the newest month; removeOldRecords takes an index in this order, and
    // removeOldTables drops from that index to the end.
    m_tableNames = model().findOldTables();
    std::reverse(m_tableNames.begin(), m_tableNames.end());
}

QString CleanupWindowViewModel::nextMonthForTableName(const QString& tableName)
{
    // The third and fourth '_'-separated parts are read as year and month. For example,
    // "a_b_2023_04" gives 1 April 2023, and one month later is printed as "May 2023" in the
    // current locale.
    const QStringList parts = tableName.split(QLatin1Char('_'));
    if (parts.size() < 4)
        return {};
    const QDate month(parts.at(2).toInt(), parts.at(3).toInt(), 1);
    // A part that is not a number reads as 0, which makes the date invalid, so the result is an
    // empty string.
    if (!month.isValid())
        return {};
    return QLocale().toString(month.addMonths(1), QStringLiteral("MMM yyyy"));
}

QList<QList<int>> CleanupWindowViewModel::chunksFor(QList<int> ids)
{
    // Sorting first means each chunk covers a contiguous run of ids.
    std::sort(ids.begin(), ids.end());
    const auto count = ids.size();
    // 100 ids or fewer stay in one chunk. An empty list also gives one chunk, which is empty, so
    // the remover is still called once.
    if (count <= maximumChunks)
        return {ids};
    QList<QList<int>> chunks(maximumChunks);
    for (qsizetype k = 0; k < count; ++k) {
        // The chunk is floor(k / count * 100). For 250 ids, k = 0..2 go to chunk 0 and k = 3..4 to
        // chunk 1, so sizes alternate between 3 and 2; the min below keeps a float rounding from
        // reaching chunk 100.
        const auto group = static_cast<int>(static_cast<float>(k) / static_cast<float>(count) * maximumChunks);
        chunks[std::min(group, maximumChunks - 1)].append(ids.at(k));
    }
    return chunks;
}

void CleanupWindowViewModel::log(const QString& line) const
{
    // Every line goes to the program log with a "Cleanup: " prefix, and to the window only when a
    // callback is set.
    Log::info(QStringLiteral("Cleanup: %1").arg(line));
    if (m_logCallback)
        m_logCallback(line);
}

void CleanupWindowViewModel::queue(void (CleanupWindowViewModel::*step)())
{
    // Each step runs on its own turn of the event loop, so the window draws the lines between; a
    // cleanup that ended meanwhile takes no further step.
    QPointer<CleanupWindowViewModel> self(this);
    // The timer is tied to this object and the QPointer is checked again, so a step queued before
    // the view model is destroyed does nothing.
    QTimer::singleShot(0, this, [self, step] {
        if (self && self->m_isCleaning)
            (self.data()->*step)();
    });
}

void CleanupWindowViewModel::removeOldRecords(int index)
{
    // A second start while one runs is ignored, and so is an index outside the current list, for
    // example one left over from before a refresh.
    if (m_isCleaning || index < 0 || index >= m_tableNames.size())
        return;
    m_isCleaning = true;
    m_failed = false;
    // Without a state, nothing is paused, but the cleanup still runs.
    if (State* state = model().state())
        state->enterPrivateModeFor(privateModeMinutes);
    // Kept for removeOldTables, which runs on a later turn of the event loop.
    m_selectedIndex = index;
    log(QStringLiteral("Creating a backup at %1").arg(SettingsViewModel(model()).backupPath()));
    queue(&CleanupWindowViewModel::createBackup);
}

void CleanupWindowViewModel::createBackup()
{
    // A failed backup ends the cleanup before anything is removed.
    if (!model().createCleanupBackup()) {
        fail("Failed to create a backup.");
        return;
    }
    log(QStringLiteral("Backup created!"));
    log(QStringLiteral("Removing old history records..."));
    queue(&CleanupWindowViewModel::removeOldTables);
}

void CleanupWindowViewModel::removeOldTables()
{
    // The selected month and every older one go. With [Mar, Feb, Jan] and index 1, Feb and Jan are
    // dropped.
    if (!model().dropOldTables(m_tableNames.mid(m_selectedIndex))) {
        fail("Failed to remove old history records.");
        return;
    }
    log(QStringLiteral("Old history records removed!"));
    startStage(activitiesStage);
}

const CleanupWindowViewModel::RemovalStage& CleanupWindowViewModel::stageAt(int stage)
{
    // The order of these entries must match activitiesStage and appsStage; the stage is not
    // range-checked.
    static const RemovalStage stages[] = {
        {&Model::findActivityIdsOlderThan, &Model::cleanupActivitiesByIds,
         "Removing old activities, this will take a while...", "Failed to remove old activities.",
         "Old activities removed!"},
        {&Model::findAppIdsOlderThan, &Model::cleanupAppsByIds, "Removing old apps...", "Failed to remove old apps.",
         "Old apps removed!"},
    };
    return stages[stage];
}

void CleanupWindowViewModel::startStage(int stage)
{
    m_stage = stage;
    const RemovalStage& removal = stageAt(stage);
    // Read after the tables are dropped, so the finder gets the start of the oldest history that
    // remains.
    const qint64 oldestKept = model().firstHistoryRecordStartTime();
    const QSet<int> ids = (model().*removal.find)(oldestKept);
    m_chunks = chunksFor(QList<int>(ids.cbegin(), ids.cend()));
    // The progress count restarts for each stage, so each stage's percentages start again from its
    // first chunk.
    m_completedRemovalSteps = 0;
    log(QString::fromLatin1(removal.startLine));
    queue(&CleanupWindowViewModel::removeNextChunk);
}

void CleanupWindowViewModel::removeNextChunk()
{
    const RemovalStage& removal = stageAt(m_stage);
    // No chunks left means the stage is done: the activities stage chains straight into the apps
    // stage, and the apps stage ends the cleanup.
    if (m_chunks.isEmpty()) {
        log(QString::fromLatin1(removal.doneLine));
        if (m_stage == activitiesStage)
            startStage(appsStage);
        else
            finish();
        return;
    }
    const QList<int> chunk = m_chunks.takeFirst();
    if (!(model().*removal.remove)(chunk)) {
        fail(removal.failureLine);
        return;
    }
    ++m_completedRemovalSteps;
    // Percent done is done / (done + left) * 100, truncated. With 100 chunks, after 25 of them
    // this gives 25 / 100, which logs "Removed: 25%".
    const float done = static_cast<float>(m_completedRemovalSteps) /
                       static_cast<float>(m_completedRemovalSteps + m_chunks.size()) * 100.0F;
    log(QStringLiteral("Removed: %1%").arg(static_cast<int>(done)));
    queue(&CleanupWindowViewModel::removeNextChunk);
}

void CleanupWindowViewModel::finish()
{
    // Cleared before the callback, so the window sees the cleanup as ended when it updates.
    m_isCleaning = false;
    if (m_onFinished)
        m_onFinished();
    log(QStringLiteral("Cleanup completed, you can use Zentalo now."));
    if (State* state = model().state())
        state->exitPrivateMode();
}

void CleanupWindowViewModel::abandon()
{
    // An idle view model has nothing to stop, so this logs nothing.
    if (!m_isCleaning)
        return;
    Log::warn(QStringLiteral("Zentalo ends in the middle of a cleanup; it can be run again"));
    fail("Cleanup stopped: Zentalo is ending.");
}

void CleanupWindowViewModel::fail(const char* line)
{
    // What was removed stays removed (the backup holds the earlier state); the program is usable
    // again at once rather than paused and locked until the pause runs out.
    m_failed = true;
    // Any step already queued is dropped because m_isCleaning becomes false below; clearing the
    // chunks also leaves no stale work for the next run.
    m_chunks.clear();
    log(QString::fromLatin1(line));
    m_isCleaning = false;
    if (State* state = model().state())
        state->exitPrivateMode();
    // Called last, after the flags are reset and the pause is lifted, so the window reads the
    // final state.
    if (m_onFinished)
        m_onFinished();
}
