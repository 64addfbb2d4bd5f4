/*
 * Builds the items of the journal outline and their texts. setupWithStartTime makes a wrapper
 * aligned to its length, setupWithRecord clips a history span to one minute, and addChild links a
 * child to its wrapper through a raw back pointer while the list keeps ownership. seal runs once
 * per item and builds the time text of an activity, or the summary and per-project seconds of a
 * wrapper from the pieces up to two levels below it.
 */
#include "timesheet/JournalOutlineItemViewModel.h"

#include "core/Localizer.h"
#include "core/TimeTools.h"

#include <QDateTime>

#include <algorithm>

namespace {

// Room for a minute's pieces or a block's minutes without growing.
constexpr qsizetype childrenCapacity = 15;
// A bullet with a space on each side, placed between summary entries.
const QString summarySeparator = QStringLiteral(" \u2022 ");

// Window titles use the Unicode text, with a placeholder when that text is empty.
QString windowTitleText(const ActivityRecord& activity)
{
    const QString text = activity.title().unicodeText();
    return text.isEmpty() ? QStringLiteral("<MISSING TITLE>") : text;
}

// Every other title source uses the plain text, with its own placeholder.
QString otherTitleText(const ActivityRecord& activity)
{
    const QString& text = activity.title().text();
    return text.isEmpty() ? QStringLiteral("<NO TITLE>") : text;
}

} // namespace

QString JournalOutlineItemViewModel::clockText(qint64 time)
{
    return TimeTools::timeString(QDateTime::fromSecsSinceEpoch(time).time(), true, false);
}

// Start, end, key and wrapper flag are not cleared here, because every setup writes them
// afterwards.
void JournalOutlineItemViewModel::reset()
{
    m_sealed = false;
    m_trackedDuration = 0;
    m_timeString.clear();
    m_activityNameParts.clear();
    m_activityLongName.reset();
    m_children.clear();
    m_parent = nullptr;
    m_projectId = -1;
    m_projectDurations.reset();
}

void JournalOutlineItemViewModel::setupWithStartTime(qint64 time, qint64 length)
{
    reset();
    // Aligned in Unix time (the remainder kept non-negative for times before 1970 too).
    m_startTime = time - ((time % length) + length) % length;
    m_endTime = m_startTime + length;
    // No separator: start 600 and end 1200 give "6001200".
    m_key = QString::number(m_startTime) + QString::number(m_endTime);
    m_isWrapper = true;
    m_children.reserve(childrenCapacity);
    m_timeString = clockText(m_startTime);
}

void JournalOutlineItemViewModel::setupWithRecord(const SingleHistoryRecord& span, qint64 minuteStart)
{
    reset();
    // A span without a time becomes an empty item at the minute's start.
    const qint64 spanStart = span.time() ? span.time()->start() : minuteStart;
    const qint64 spanEnd = span.time() ? span.time()->end() : minuteStart;
    m_startTime = std::max(spanStart, minuteStart);
    // A span from 100 to 250 in the minute starting at 120 gives 120 to 180, which is 60 s. If the
    // span ends before the minute starts, the end is raised to the start, giving zero.
    m_endTime = std::max(m_startTime, std::min(spanEnd, minuteStart + oneMinute));
    m_trackedDuration = m_endTime - m_startTime;
    m_key = QString::number(m_startTime) + QString::number(m_endTime);
    m_isWrapper = false;
    m_projectId = span.projectDatabaseId();

    const ActivityRecord& activity = span.activityRecord();
    if (activity.title().source() == TitleSource::windowTitle) {
        const QString text = windowTitleText(activity);
        m_activityNameParts = {TextPart{text}};
        const QString appName = activity.app() ? activity.app()->localizedName() : QString();
        // The title is never empty, because of its placeholder. Without an app the name is empty,
        // so the long name is then always made.
        if (text != appName)
            m_activityLongName = QStringLiteral("%1 (%2)").arg(text, appName);
    } else {
        m_activityNameParts = {TextPart{otherTitleText(activity)}};
    }
}

void JournalOutlineItemViewModel::addChild(const std::shared_ptr<JournalOutlineItemViewModel>& child)
{
    // A sealed item or a null child leaves the tree unchanged.
    if (m_sealed || !child)
        return;
    child->m_parent = this;
    m_children.append(child);
}

QString JournalOutlineItemViewModel::activityName() const
{
    QString text;
    for (const TextPart& part : m_activityNameParts)
        text += part.text;
    return text;
}

// A wrapper without children stays unsealed, so it can still take children and be sealed later.
void JournalOutlineItemViewModel::seal()
{
    if (m_sealed)
        return;
    if (!m_isWrapper)
        sealActivity();
    else if (!m_children.isEmpty())
        sealWrapper();
    else
        return;
    m_sealed = true;
}

void JournalOutlineItemViewModel::sealActivity()
{
    const qint64 fromDayStart = TimeTools::secondsFromDayStart(QDateTime::fromSecsSinceEpoch(m_startTime));
    // Only the last three characters of the clock string for the offset into the day are kept.
    m_timeString = TimeTools::durationClockStringHMS(fromDayStart).right(3);
}

void JournalOutlineItemViewModel::sealWrapper()
{
    // The pieces are the non-wrapper children and the non-wrapper grandchildren, which covers a
    // block's minutes and their pieces; any deeper level is not visited.
    QList<const JournalOutlineItemViewModel*> pieces;
    for (const auto& child : std::as_const(m_children)) {
        if (!child->isWrapper()) {
            pieces.append(child.get());
            continue;
        }
        for (const auto& grandChild : child->children())
            if (!grandChild->isWrapper())
                pieces.append(grandChild.get());
    }

    QHash<QString, qint64> byName;
    QHash<int, qint64> byProject;
    // The tracked duration becomes the sum of the pieces' durations, replacing any earlier value.
    m_trackedDuration = 0;
    for (const JournalOutlineItemViewModel* piece : std::as_const(pieces)) {
        m_trackedDuration += piece->duration();
        byName[piece->activityName()] += piece->duration();
        // Pieces without a project add to the totals by name but not to those by project.
        if (piece->projectId() != -1)
            byProject[piece->projectId()] += piece->duration();
    }

    QList<std::pair<QString, qint64>> names;
    for (auto entry = byName.cbegin(); entry != byName.cend(); ++entry)
        names.append({entry.key(), entry.value()});
    // Largest first; equal totals by name, so the summary never depends on the hash's order.
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    m_activityNameParts.clear();
    // With five names, three entries are shown and the closing text receives 2.
    const qsizetype shown = std::min<qsizetype>(summaryEntries, names.size());
    for (qsizetype index = 0; index < shown; ++index) {
        if (index > 0)
            m_activityNameParts.append(TextPart{summarySeparator});
        // Each entry is the name with a trailing space, followed by its bracketed duration as a
        // secondary part drawn in the quieter colour.
        m_activityNameParts.append(TextPart{names.at(index).first + QLatin1Char(' ')});
        m_activityNameParts.append(TextPart{
            QStringLiteral("[%1]").arg(TimeTools::localizedDurationStringFor(names.at(index).second, 4)), true});
    }
    if (names.size() > summaryEntries) {
        m_activityNameParts.append(TextPart{Localizer::text(QStringLiteral("min.timesheet.table.activities.n-more"))
                                                .arg(qint64(names.size() - summaryEntries))});
    }
    // Set even when no piece has a project, so a sealed wrapper always has a map.
    m_projectDurations = byProject;
}
