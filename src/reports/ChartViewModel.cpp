#include "reports/ChartViewModel.h"

#include "core/TimeTools.h"
#include "core/totals/TotalsSnapshot.h"
#include "reports/ReportTexts.h"
#include "tracking/Model.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>

namespace {

constexpr qint64 hourFrame = 3600;
constexpr int hoursOfADay = 24;
constexpr int hoursShown = 12;

// The frame's date or hour, in English whatever the user's language: hours of a day by the clock
// style of the locale, days with their weekday while a period has at most 7 of them, with their
// month up to 18 of them, else the day of the month alone.
QString framePeriodText(qint64 startTime, qint64 frameLength, qsizetype frameCount)
{
    QString pattern;
    if (frameLength < TimeTools::secondsPerDay)
        pattern = TimeTools::is24hLocale() ? QStringLiteral("HH:mm") : QStringLiteral("h AP");
    else if (frameCount <= 7)
        pattern = QStringLiteral("MMM d (ddd)");
    else if (frameCount <= 18)
        pattern = QStringLiteral("MMM d");
    else
        pattern = QStringLiteral("d");
    const QDateTime start = QDateTime::fromSecsSinceEpoch(startTime, QTimeZone::systemTimeZone());
    return QLocale(QLocale::English).toString(start, pattern);
}

// Hour frames that make one day: 24, or 23 or 25 on a day the clocks change.
bool isOneDayOfHours(qsizetype frameCount, qint64 frameLength)
{
    return frameLength == hourFrame && frameCount >= hoursOfADay - 1 && frameCount <= hoursOfADay + 1;
}

// The bars of a day shown by hours that stay on the chart: 12 hours from the first hour with time
// (the morning's 06:00 to 17:00 frames when no hour has time, the last 12 when the time starts after
// the 11th), or every hour from the first to the last with time when they are further apart.
QList<ChartRecord> hoursWindow(const QList<ChartRecord>& records, int firstWithTime, int lastWithTime)
{
    int from = firstWithTime;
    int count = hoursShown;
    if (firstWithTime < 0)
        from = 6;
    else if (firstWithTime > 11)
        from = int(records.size()) - hoursShown;
    else if (lastWithTime - firstWithTime >= hoursShown)
        count = lastWithTime - firstWithTime + 1;
    return records.mid(from, count);
}

} // namespace

void ChartViewModel::setShownParts(bool productive, bool neutral, bool distractive)
{
    m_showProductive = productive;
    m_showNeutral = neutral;
    m_showDistractive = distractive;
}

float ChartViewModel::barTip(ChartPlot plot, int index) const
{
    if (index < 0 || index >= m_plotData.size())
        return 0;
    const ChartRecord& record = m_plotData.at(index);
    switch (plot) {
    case ChartPlot::productive:
        return record.prodY;
    case ChartPlot::neutral:
        return record.neutY;
    case ChartPlot::distractive:
        return record.distY;
    }
    return 0;
}

QString ChartViewModel::productivityPercentForRecord(int index) const
{
    return ReportTexts::percentText(m_plotData.value(index).productivePercent);
}

QString ChartViewModel::productiveTimeForRecord(int index) const
{
    return m_plotData.value(index).productiveTime;
}

QString ChartViewModel::framePeriodForRecord(int index) const
{
    return m_plotData.value(index).framePeriod;
}

void ChartViewModel::updateTotals()
{
    m_plotData.clear();
    const std::shared_ptr<const TotalsSnapshot> totals = model().historyTotals();
    if (!totals)
        return;
    const QList<ProductivityTotals>& frames = totals->productivityByTimeFrame();
    const qint64 frameLength = totals->frameLength();
    if (frames.isEmpty() || frameLength <= 0)
        return;

    int firstWithTime = -1;
    int lastWithTime = -1;
    float largest = 0;
    for (int i = 0; i < frames.size(); ++i) {
        const ProductivityTotals& frame = frames.at(i);
        const qint64 sum = frame.sum();
        if (sum >= 1) {
            if (firstWithTime < 0)
                firstWithTime = i;
            lastWithTime = i;
        }
        // The share of the frame that holds recorded time, and the parts stacked in it, from the
        // seconds themselves: the three parts of a frame always make its whole bar.
        const qint64 fill = ReportTexts::roundedPercent(sum, frameLength);
        const qint64 distractive = m_showDistractive ? frame.distractive() : 0;
        const qint64 neutral = m_showNeutral ? frame.neutral() : 0;
        const qint64 productive = m_showProductive ? frame.productive() : 0;
        const auto top = [sum, fill](qint64 stacked) { return sum > 0 ? float(double(stacked * fill) / sum) : 0.0f; };

        ChartRecord record;
        record.distY = m_showDistractive ? top(distractive) : 0;
        record.neutY = m_showNeutral ? top(distractive + neutral) : 0;
        record.prodY = m_showProductive ? top(distractive + neutral + productive) : 0;
        largest = std::max(largest, record.prodY);
        record.productivePercent = ReportTexts::roundedPercent(frame.productive(), sum);
        record.productiveTime = ReportTexts::durationText(frame.productive(), model());
        record.framePeriod = framePeriodText(frame.startTime(), frameLength, frames.size());
        m_plotData.append(record);
    }

    if (frameLength >= TimeTools::secondsPerDay) {
        // A period of days: the busiest day reaches 95, unless no day has time.
        if (largest > 0 && largest < rescaledHeight) {
            const float factor = rescaledHeight / largest;
            for (ChartRecord& record : m_plotData) {
                record.prodY *= factor;
                record.neutY *= factor;
                record.distY *= factor;
            }
        }
    } else if (isOneDayOfHours(frames.size(), frameLength)) {
        m_plotData = hoursWindow(m_plotData, firstWithTime, lastWithTime);
    }
}
