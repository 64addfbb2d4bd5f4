#pragma once

#include "shell/base/CommonViewModel.h"

#include <QList>
#include <QString>

// One bar of the chart: a frame of the shown period.
struct ChartRecord {
    // Tops of the productive, neutral and distracting parts, on a 0..100 scale (rescaled so the
    // tallest bar of a period of days reaches 95). The parts are stacked: distracting from 0, neutral
    // above it, productive on top, so each top includes the parts below.
    float prodY = 0;
    float neutY = 0;
    float distY = 0;
    // The frame's productive share of its recorded time, a whole percentage.
    qint64 productivePercent = 0;
    QString productiveTime;
    // The frame's date or hour.
    QString framePeriod;
};

// The three stacked parts of a bar, in the order they are drawn: productive first, so the parts
// drawn later (neutral, then distracting) cover it from the bottom up.
enum class ChartPlot { productive, neutral, distractive };

// The bars of the stacked chart: one per frame of the totals the Model holds for the shared report
// range (hours of a day, days of a week or month, blocks of 31 days of a year). A day shown by hours
// keeps a window of at least 12 hours around the hours that hold time.
class ChartViewModel : public CommonViewModel {
    Q_OBJECT
public:
    // The tallest bar of a period of days is stretched to this height.
    static constexpr float rescaledHeight = 95;

    using CommonViewModel::CommonViewModel;

    const QList<ChartRecord>& plotData() const { return m_plotData; }
    int xAxisLength() const { return int(m_plotData.size()); }

    // Which parts enter the bar tops; all of them by default.
    bool showProductive() const { return m_showProductive; }
    bool showNeutral() const { return m_showNeutral; }
    bool showDistractive() const { return m_showDistractive; }
    void setShownParts(bool productive, bool neutral, bool distractive);

    // The top of the part of the bar at the index; 0 outside the bars.
    float barTip(ChartPlot plot, int index) const;
    // "42%": the bar's productive share.
    QString productivityPercentForRecord(int index) const;
    QString productiveTimeForRecord(int index) const;
    QString framePeriodForRecord(int index) const;

    // Rebuilds the bars from the Model's totals.
    void updateTotals();

private:
    bool m_showProductive = true;
    bool m_showNeutral = true;
    bool m_showDistractive = true;
    QList<ChartRecord> m_plotData;
};
