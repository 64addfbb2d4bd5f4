#pragma once

#include "core/totals/TotalsSnapshot.h"
#include "reports/ReportPeriodViewModel.h"

#include <QString>

#include <memory>
#include <optional>

class ChartViewModel;
class DonutViewModel;
class ShareWindowViewModel;
class TopFiveViewModel;

// The dashboard's texts over the shared report range: the productive share, its change against the
// period just before, the average productive time per day; the pause of tracking; and the view
// models of the ring, the chart, the top-five cards and the share window, all over the same Model.
class DashboardViewModel : public ReportPeriodViewModel {
    Q_OBJECT
public:
    // The previous period is measured in one frame of this length.
    static constexpr qint64 previousPeriodFrameLength = 31536000;
    // A previous period with no more recorded seconds than this has nothing to compare with.
    static constexpr qint64 minimumPreviousSeconds = 60;
    // Days with no more productive seconds than this do not count towards the daily average.
    static constexpr qint64 minimumProductiveSecondsOfADay = 600;

    using ReportPeriodViewModel::ReportPeriodViewModel;
    ~DashboardViewModel() override;

    // "42%".
    const QString& productivityPercent() const { return m_productivityPercent; }
    const QString& productivityPercentTooltip() const { return m_productivityPercentTooltip; }
    const QString& productivityDeltaText() const { return m_productivityDeltaText; }
    // Only while a change is shown.
    const std::optional<QString>& productivityDeltaTooltip() const { return m_productivityDeltaTooltip; }
    // Empty unless the period is cut in days.
    const QString& dailyAverage() const { return m_dailyAverage; }

    std::unique_ptr<TopFiveViewModel> createTopFiveViewModel(int productivity) const;
    std::unique_ptr<DonutViewModel> createDonutViewModel() const;
    std::unique_ptr<ChartViewModel> createChartViewModel() const;
    std::unique_ptr<ShareWindowViewModel> createShareWindowViewModel() const;

    void reloadData() override;
    void updateProductivityDelta();
    void updateDailyAverage();

    // The period just before the range, of the same span (this year: the 365 days before it); none
    // for the last 365 days, which have no previous period to compare with.
    static std::optional<TimeRange> previousRangeFor(const TimeRange& range);
    // The totals of the previous period, kept while that period stays the same.
    const std::optional<TotalsSnapshot>& previousTotals() const { return m_previousTotals; }

    // Whole minutes until the pause ends, rounded up; 0 when there is no pause.
    qint64 minutesUntilPauseEnds() const;
    // Ends a running pause, else starts one of the chosen length (a pause choice 0..9).
    void switchPrivateMode(int choice);

signals:
    // The texts above changed.
    void textsChanged();

private:
    QString m_productivityPercent = QStringLiteral("0%");
    QString m_productivityPercentTooltip;
    QString m_productivityDeltaText;
    std::optional<QString> m_productivityDeltaTooltip;
    QString m_dailyAverage;
    std::optional<TotalsSnapshot> m_previousTotals;
};
