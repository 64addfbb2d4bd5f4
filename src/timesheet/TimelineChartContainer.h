#pragma once

#include "timesheet/TimelineChartSlot.h"

#include <QImage>
#include <QWidget>

#include <vector>

// The strip of one timeline row: a bar per minute in its productivity colour, project marks on
// its lower half and a small square for manual time. The strip is drawn once into an image and the
// selections into a second one, so hovering and scrolling only put two images together.
class TimelineChartContainer : public QWidget {
    Q_OBJECT
public:
    static constexpr int stripWidth = 368;
    static constexpr int stripHeight = 32;
    static constexpr int barWidth = 5;

    explicit TimelineChartContainer(QWidget* parent = nullptr);

    // Draws the row's minutes again.
    void redrawWithData(const std::vector<TimelineChartSlot>& minutes);
    // Adds a selection of the seconds [from, to] after the row's first second.
    void drawSelectionFrom(qint64 from, qint64 to);
    void clearSelections();

    const QImage& timelineBuffer() const { return m_timelineBuffer; }
    const QImage& selectionBuffer() const { return m_selectionBuffer; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage emptyImage() const;

    std::vector<TimelineChartSlot> m_drawingData;
    QImage m_timelineBuffer;
    QImage m_selectionBuffer;
};
