/*
 * Builds the dashboard's texts from the shared totals and creates the child view models, each over
 * the same Model. reloadData is the entry point: it sets the percent and its tooltip, then calls
 * updateProductivityDelta and updateDailyAverage, and emits textsChanged once at the end. The
 * delta compares the current totals with a previous period that previousRangeFor derives, and
 * keeps that period's snapshot in m_previousTotals until the period changes. The pause methods
 * read and toggle private mode on the State and measure time with the same clock.
 */
#include "reports/DashboardViewModel.h"

#include "core/Localizer.h"
#include "core/State.h"
#include "core/TimeTools.h"
#include "reports/ChartViewModel.h"
#include "reports/DonutViewModel.h"
#include "reports/ReportTexts.h"
#include "reports/ShareWindowViewModel.h"
#include "reports/TopFiveViewModel.h"
#include "tracking/Model.h"
#include "tracking/PauseTiming.h"

#include <cstdlib>

namespace {

// Days that this year's previous period steps back. Multiplied by secondsPerDay, it gives the
// offset taken from the start in previousRangeFor.
constexpr qint64 daysOfAYear = 365;

QString text(const QString& key)
{
    return Localizer::text(key);
}

// The part of the change text's key that names the period compared with.
QString deltaKeyPart(qint64 period)
{
    // Week-like and month-like periods each share one key part. Every other period falls through
    // to the default, so a period missing from the cases still gets a key instead of none.
    switch (period) {
    case DisplayPeriod::thisWeek:
    case DisplayPeriod::lastWeek:
    case DisplayPeriod::last7Days:
        return QStringLiteral("week.");
    case DisplayPeriod::thisMonth:
    case DisplayPeriod::lastMonth:
    case DisplayPeriod::last30Days:
        return QStringLiteral("month.");
    case DisplayPeriod::thisYear:
        return QStringLiteral("year.");
    case DisplayPeriod::customDay:
        return QStringLiteral("custom-day.");
    case DisplayPeriod::customRange:
        return QStringLiteral("custom-range.");
    default:
        return QStringLiteral("today.");
    }
}

} // namespace

DashboardViewModel::~DashboardViewModel() = default;

std::unique_ptr<TopFiveViewModel> DashboardViewModel::createTopFiveViewModel(int productivity) const
{
    return std::make_unique<TopFiveViewModel>(model(), productivity);
}

std::unique_ptr<DonutViewModel> DashboardViewModel::createDonutViewModel() const
{
    return std::make_unique<DonutViewModel>(model());
}

std::unique_ptr<ChartViewModel> DashboardViewModel::createChartViewModel() const
{
    return std::make_unique<ChartViewModel>(model());
}

std::unique_ptr<ShareWindowViewModel> DashboardViewModel::createShareWindowViewModel() const
{
    return std::make_unique<ShareWindowViewModel>(model());
}

void DashboardViewModel::reloadData()
{
    // Without a snapshot, both the percent and the total time read as zero. The delta and the
    // average are updated before the single textsChanged, so listeners read all the texts in one
    // consistent state.
    const std::shared_ptr<const TotalsSnapshot> snapshot = totals();
    m_productivityPercent = ReportTexts::percentText(snapshot ? snapshot->productivityPercent() : 0);
    const QString totalText = ReportTexts::periodDurationText(snapshot ? snapshot->allDurationsSum() : 0, model());
    m_productivityPercentTooltip =
        m_productivityPercent + text(QStringLiteral("dashboard.percents.from-total-time")) + totalText;
    updateProductivityDelta();
    updateDailyAverage();
    emit textsChanged();
}

std::optional<TimeRange> DashboardViewModel::previousRangeFor(const TimeRange& range)
{
    // With no previous range, updateProductivityDelta shows a dash and skips the comparison.
    if (range.period == DisplayPeriod::last365Days)
        return std::nullopt;
    TimeRange previous;
    // Other periods step back by their own span, so the two ranges never overlap. For example,
    // start 1000 and end 1600 give a previous start of 400 and an end of 999.
    previous.start = range.period == DisplayPeriod::thisYear ? range.start - daysOfAYear * TimeTools::secondsPerDay
                                                             : 2 * range.start - range.end;
    previous.end = range.start - 1;
    // A chosen range just before becomes a chosen day when it spans one.
    previous.period = range.period == DisplayPeriod::customRange
                          ? TimeRange::withBounds(previous.start, previous.end).period
                          : range.period;
    previous.hourIntervalStart = range.hourIntervalStart;
    // An end that is not after the start, or that lies outside one day, falls back to 86399, the
    // last second of a day. With start 0 and end 0, the previous interval runs from 0 to 86399.
    previous.hourIntervalEnd = range.hourIntervalEnd > range.hourIntervalStart && range.hourIntervalEnd < 86400
                                   ? range.hourIntervalEnd
                                   : 86399;
    return previous;
}

void DashboardViewModel::updateProductivityDelta()
{
    const TimeRange current = model().currentTotalsRange();
    // The tooltip is cleared first, so only the branch that shows a change sets one again.
    m_productivityDeltaTooltip.reset();
    const std::optional<TimeRange> previous = previousRangeFor(current);
    if (!previous) {
        m_productivityDeltaText = QStringLiteral("\u2013");
        return;
    }
    // The previous snapshot is recomputed only when it is missing or covers another range.
    // Repeated reloads over the same period reuse it.
    if (!m_previousTotals || !TimeTools::timeRangeIsEqualTo(m_previousTotals->timeRange(), *previous))
        m_previousTotals = model().calcIndividualTotalsSnapshot(*previous, previousPeriodFrameLength);

    const std::shared_ptr<const TotalsSnapshot> snapshot = totals();
    const qint64 percent = snapshot ? snapshot->productivityPercent() : 0;
    const qint64 productive = snapshot ? snapshot->productiveDurationsSum() : 0;
    // For example, 42% now against 30% before gives 12. A negative difference selects the "less"
    // text, which shows its absolute value.
    const qint64 difference = percent - m_previousTotals->productivityPercent();
    const qint64 productiveGain = productive - m_previousTotals->productiveDurationsSum();

    // A previous period with almost nothing recorded is checked before a zero difference. Its
    // percent would otherwise be compared as if it were meaningful.
    if (m_previousTotals->allDurationsSum() <= minimumPreviousSeconds) {
        m_productivityDeltaText = text(QStringLiteral("dashboard.progress-delta.not-found"));
    } else if (difference == 0) {
        m_productivityDeltaText = text(QStringLiteral("dashboard.progress-delta.no-change"));
    } else {
        // For a week period that rose, the key becomes "dashboard.progress-delta.week.more",
        // filled with the absolute difference.
        const QString key = QStringLiteral("dashboard.progress-delta.") + deltaKeyPart(current.period) +
                            (difference >= 1 ? QStringLiteral("more") : QStringLiteral("less"));
        m_productivityDeltaText = text(key).arg(std::llabs(difference));
        const QString timeKey = productiveGain >= 1 ? QStringLiteral("dashboard.progress-delta.time.more")
                                                    : QStringLiteral("dashboard.progress-delta.time.less");
        m_productivityDeltaTooltip =
            text(timeKey).arg(ReportTexts::periodDurationText(std::llabs(productiveGain), model()));
    }
}

void DashboardViewModel::updateDailyAverage()
{
    m_dailyAverage.clear();
    const std::shared_ptr<const TotalsSnapshot> snapshot = totals();
    // A daily average only makes sense when each frame is one day; for other frames the text stays
    // empty.
    if (!snapshot || snapshot->frameLength() != TimeTools::secondsPerDay)
        return;
    const qint64 now = clock().now();
    qint64 countedDays = 0;
    for (const ProductivityTotals& day : snapshot->productivityByTimeFrame()) {
        // Only days that have already started and that exceed the productive minimum count. For
        // example, 7200 productive seconds over 3 counted days gives 2400 seconds a day.
        if (day.startTime() < now && day.productive() > minimumProductiveSecondsOfADay)
            ++countedDays;
    }
    // The sum includes the days that were too short to count.
    const qint64 productive = snapshot->productiveDurationsSum();
    // Both zero counted days and zero productive time leave the text empty, which also avoids
    // dividing by zero.
    if (countedDays < 1 || productive < 1)
        return;
    m_dailyAverage = text(QStringLiteral("dashboard.daily-average"))
                         .arg(TimeTools::localizedDurationStringFor(productive / countedDays, 5));
}

qint64 DashboardViewModel::minutesUntilPauseEnds() const
{
    const State* settings = state();
    if (!settings || !settings->isInPrivateMode())
        return 0;
    // With 61 seconds left the result is 2. An end time in the past gives a negative remainder and
    // so 0.
    const qint64 remaining = settings->privateModeEndTime() - clock().now();
    // Whole minutes rounded up, counted in whole numbers; a pause whose end has passed has none left.
    return remaining > 0 ? (remaining + 59) / 60 : 0;
}

void DashboardViewModel::switchPrivateMode(int choice)
{
    State* settings = state();
    if (!settings)
        return;
    // One call toggles the pause. The choice only matters when starting, where PauseTiming turns
    // it into minutes from the day start and the clock.
    if (settings->isInPrivateMode())
        settings->exitPrivateMode();
    else
        settings->enterPrivateModeFor(PauseTiming::minutesForChoice(choice, settings->dayStartTime(), clock()));
}
