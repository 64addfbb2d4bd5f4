/*
 * Builds the list's rows and their display texts. An activity row grows through addRecord, which
 * sums the durations and takes its start from the first record. seal then fixes the row: it takes
 * the end, activity, title and app from the last record. Idle rows are created already sealed.
 * durationString and durationTooltip build their text on the first call and keep it in mutable
 * caches.
 */
#include "timesheet/ChronoTableRowViewModel.h"

#include "core/Localizer.h"
#include "core/TimeTools.h"

#include <QDateTime>

ChronoTableRowViewModel ChronoTableRowViewModel::idle(qint64 start, qint64 seconds)
{
    ChronoTableRowViewModel row;
    row.m_isIdle = true;
    // Sealed at creation, so addRecord ignores the row and seal leaves the end computed here.
    row.m_isSealed = true;
    row.m_startTime = start;
    row.m_endTime = start + seconds;
    row.m_duration = seconds;
    row.m_activityName = QStringLiteral("<Idle time>");
    row.m_appName = QStringLiteral("<No app>");
    row.m_projectName = QStringLiteral("<No project>");
    return row;
}

ChronoTableRowViewModel::ChronoTableRowViewModel(int categoryId, int projectId,
                                                 const std::optional<QString>& projectName)
    : m_categoryId(categoryId), m_projectName(projectName)
{
    if (projectId != -1)
        m_projectId = projectId;
}

void ChronoTableRowViewModel::addRecord(const SingleHistoryRecord& record)
{
    // A record without time neither sets the start nor adds duration.
    if (m_isSealed || !record.time())
        return;
    if (m_historyRecords.isEmpty())
        m_startTime = record.time()->start();
    // The duration is the sum of the records, not end minus start: short gaps joined into the row
    // are not counted.
    m_duration += record.time()->duration();
    m_historyRecords.append(record);
}

void ChronoTableRowViewModel::seal()
{
    if (m_isSealed)
        return;
    m_isSealed = true;
    if (m_historyRecords.isEmpty()) {
        // An empty row, once sealed, has zero length and no activity id.
        m_endTime = m_startTime;
        return;
    }
    const SingleHistoryRecord& last = m_historyRecords.constLast();
    // The last record has a time, because addRecord appends only records that have one.
    m_endTime = last.time()->end();
    const ActivityRecord& activity = last.activityRecord();
    m_activityId = activity.databaseId();
    m_activityName = activity.title().unicodeText();
    m_activitySource = activity.title().source();
    if (activity.app()) {
        m_appName = activity.app()->localizedName();
        m_appBundleId = activity.app()->bundleId();
    }
}

QString ChronoTableRowViewModel::clockString(qint64 timestamp, bool trimSeconds)
{
    const QTime time = QDateTime::fromSecsSinceEpoch(timestamp).time();
    // Only the time of day is passed on, so the date is dropped: 00:05 on the following day reads
    // as 00:05.
    return TimeTools::timeStringFromSeconds(time.msecsSinceStartOfDay() / 1000, trimSeconds, false);
}

const QString& ChronoTableRowViewModel::durationString() const
{
    if (!m_durationString) {
        const QString duration = TimeTools::localizedDurationStringFor(m_duration, m_duration < 3600 ? 4 : 5);
        if (m_isIdle) {
            m_durationString =
                Localizer::text(QStringLiteral("timeline.chrono.idle-time")).arg(duration) + QLatin1Char('\n') +
                QStringLiteral("%1 – %2").arg(clockString(m_startTime, true), clockString(m_endTime, true));
        } else {
            m_durationString = duration;
        }
    }
    return *m_durationString;
}

const std::optional<QString>& ChronoTableRowViewModel::durationTooltip() const
{
    if (!m_durationTooltip) {
        std::optional<QString> tooltip;
        if (!m_isIdle) {
            tooltip = QStringLiteral("%1 – %2").arg(clockString(m_startTime, false), clockString(m_endTime, false));
            if (m_projectId && m_projectName)
                *tooltip += QLatin1Char('\n') + *m_projectName;
        }
        // The nested optional tells "not built yet" from "built, no tooltip", so an idle row's
        // empty tooltip is not rebuilt on every call.
        m_durationTooltip.emplace(tooltip);
    }
    return *m_durationTooltip;
}
