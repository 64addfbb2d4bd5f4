/*
 * Loads the manual activities, the categories and the active projects from the Model when
 * constructed and again on reloadData(). It finds the idle stretch to offer and converts between
 * the slider's clock times and epoch seconds inside m_timeRange. clockTimeOf counts whole days
 * from the start day times secondsPerDay, plus the local time of day. momentForClockTime goes back
 * through a local date and time, then clamps the result to the range. Bookings are passed to the
 * Model, and each refusal maps to localized text.
 */
#include "timesheet/ManualTimeViewModel.h"

#include "core/Clock.h"
#include "core/Localizer.h"
#include "core/State.h"
#include "core/TimeTools.h"
#include "core/totals/TotalsSnapshot.h"
#include "shell/kit/ThemeManager.h"
#include "tracking/Model.h"

#include <QDateTime>
#include <QTime>

#include <algorithm>

ManualTimeViewModel::ManualTimeViewModel(Model& model, QObject* parent) : CommonTableViewModel(model, parent)
{
    reloadData();
}

void ManualTimeViewModel::reloadData()
{
    m_manualActivities = model().findManualActivities();
    m_categories = model().findAllCategories();
    m_activeProjects = model().findActiveProjects(true);
}

TimeRange ManualTimeViewModel::findLastIdleTimeRange()
{
    const State* state = model().state();
    // Without a state, the day is taken to start with no shift.
    const qint64 dayStartShift = state ? state->dayStartTime() : 0;
    const TimeRange today = TimeTools::rangeFromDisplayPeriod(DisplayPeriod::today, dayStartShift, clock());
    // This has to run before the snapshot. Otherwise time still in the buffer would be missing
    // from the history and the stretch would start too early.
    model().saveCache();
    QList<SingleTimeRecord> spans;
    for (const SingleHistoryRecord& span : model().calcIndividualTotalsSnapshot(today, 3600).history()) {
        if (span.time())
            spans.append(*span.time());
    }
    // Sorting newest first lets the loop below follow a chain back. For example, with now 1000 and
    // end 1000, the span 995..1000 moves end to 995, then 992..995 moves it to 992, since 992 is
    // not before 1000 - 10.
    std::sort(spans.begin(), spans.end(),
              [](const SingleTimeRecord& a, const SingleTimeRecord& b) { return a.start() > b.start(); });
    const qint64 now = clock().now();
    // The stretch ends where the tracker counts again since the user came back: at the record it holds,
    // whose seconds its next pass credits, and before the time it wrote since (its first pass back
    // credits the seconds since the pass before, which may lie before the return).
    qint64 end = std::min(now, model().nextCreditStart().value_or(now));
    for (const SingleTimeRecord& span : spans) {
        // Only spans that start within secondsBeforeNow of now, start before the current end and
        // reach it can pull the end back.
        if (span.start() < end && span.end() >= end && span.start() >= now - secondsBeforeNow)
            end = span.start();
    }
    // It starts where the last time recorded before it ends.
    qint64 start = today.start;
    for (const SingleTimeRecord& span : spans) {
        if (span.start() < end)
            start = std::max(start, span.end());
    }
    return TimeRange::withBounds(start, end);
}

std::optional<ActivityRecord> ManualTimeViewModel::recordForRow(int row) const
{
    // Rows outside the list give no record instead of failing.
    if (row < 0 || row >= m_manualActivities.size())
        return std::nullopt;
    return m_manualActivities.at(row);
}

ManualTimeBooking ManualTimeViewModel::recordManualTime(const SingleHistoryRecord& record)
{
    return model().bookManualTime(record);
}

std::optional<QColor> ManualTimeViewModel::productivityColorForCategory(int categoryId) const
{
    const auto found = m_categories.constFind(categoryId);
    if (found == m_categories.constEnd())
        return std::nullopt;
    return ThemeManager::sharedInstance().colorForProductivity(found->productivity());
}

QList<ProjectPopupItem> ManualTimeViewModel::createProjectPopupMenu() const
{
    return CommonViewModel::createProjectPopupMenu(m_activeProjects, noProjectMode);
}

QDate ManualTimeViewModel::startDay() const
{
    // The local calendar date of the range's start. Every clock time is counted from its midnight.
    return QDateTime::fromSecsSinceEpoch(m_timeRange.start).date();
}

qint64 ManualTimeViewModel::clockTimeOf(qint64 moment) const
{
    const QDateTime local = QDateTime::fromSecsSinceEpoch(moment);
    // For example, if the start day is the 1st and the moment is 01:30 local on the 2nd, the
    // result is 1 * 86400 + 5400 = 91800.
    return startDay().daysTo(local.date()) * TimeTools::secondsPerDay + local.time().msecsSinceStartOfDay() / 1000;
}

qint64 ManualTimeViewModel::shiftFromMidnight() const
{
    return clockTimeOf(m_timeRange.start);
}

qint64 ManualTimeViewModel::selectionSpan() const
{
    // A range whose end reads earlier on the clock than its start gives a span of 0, not a
    // negative one.
    return qMax<qint64>(0, clockTimeOf(m_timeRange.end) - shiftFromMidnight());
}

qint64 ManualTimeViewModel::momentForClockTime(qint64 clockTime) const
{
    const qint64 shift = shiftFromMidnight();
    // At or beyond either end, the range's exact bounds are returned, so the handles at the ends
    // never shift through a round trip in local time.
    if (clockTime <= shift)
        return m_timeRange.start;
    if (clockTime >= shift + selectionSpan())
        return m_timeRange.end;
    // For example, 91800 gives the day after the start day and a time of 91800 % 86400 = 5400 s,
    // which is 01:30.
    const QDate day = startDay().addDays(clockTime / TimeTools::secondsPerDay);
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(clockTime % TimeTools::secondsPerDay) * 1000);
    // A clock time that the day skipped (the hour of a spring change) lands after the change.
    const qint64 moment = QDateTime(day, time).toSecsSinceEpoch();
    // The clamp keeps a moment that a clock change moved from falling outside the stretch.
    return qBound(m_timeRange.start, moment, m_timeRange.end);
}

std::optional<SingleTimeRecord> ManualTimeViewModel::timeForSelection(qint64 leftTime, qint64 rightTime) const
{
    const qint64 start = momentForClockTime(leftTime);
    const qint64 end = momentForClockTime(rightTime);
    // Equal or reversed handles give no time, so there is no record of zero or negative length.
    if (end <= start)
        return std::nullopt;
    SingleTimeRecord time(start);
    time.addDuration(end - start);
    return time;
}

QString ManualTimeViewModel::refusalText(ManualTimeBooking booking)
{
    switch (booking) {
    case ManualTimeBooking::booked:
        return {};
    case ManualTimeBooking::notManualActivity:
        return Localizer::text(QStringLiteral("manual-time.refused.not-manual"));
    case ManualTimeBooking::noLength:
        return Localizer::text(QStringLiteral("manual-time.refused.no-length"));
    case ManualTimeBooking::endsInFuture:
        return Localizer::text(QStringLiteral("manual-time.refused.future"));
    case ManualTimeBooking::overlapsHistory:
        return Localizer::text(QStringLiteral("manual-time.refused.overlap"));
    case ManualTimeBooking::storeFailed:
        return Localizer::text(QStringLiteral("manual-time.refused.store"));
    }
    // A value outside the listed cases gives empty text, as a stored booking does.
    return {};
}
