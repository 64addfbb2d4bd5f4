#pragma once

#include "core/TimeRange.h"

#include <QList>
#include <QScrollArea>

#include <functional>
#include <optional>

class QVBoxLayout;
class TimelineCellView;

// The timeline's table of hour rows. It turns the pointer's position over a row's strip into the
// second of the day it stands for, reports presses, releases, drags and moves with that second,
// and draws selections into the rows that hold them.
class TimelineTrackingTableView : public QScrollArea {
    Q_OBJECT
public:
    using TimestampCallback = std::function<void(qint64)>;

    explicit TimelineTrackingTableView(QWidget* parent = nullptr);

    // Shows that many rows, each set up by the function; row widgets are kept and reused.
    void reloadRows(int count, const std::function<void(TimelineCellView&, int)>& setup);
    int rowCount() const { return m_rowCount; }
    TimelineCellView* cellForRow(int row) const;
    // The widget holding the rows, in whose coordinates positions are given.
    QWidget* rowsView() const { return m_rowsView; }

    // The row at the position, -1 for none.
    int rowAt(const QPoint& position) const;
    // The second under the position: -1 outside every row's strip.
    qint64 timestampAt(const QPoint& position) const;
    // The second of the hour that a point x in a strip stands for (6 points a minute after a
    // margin), 0 .. 3599.
    static qint64 secondsForStripX(double x);

    // Clears every row's selection and draws the ranges (in time order), each in the row that
    // holds it whole; then shows the last row drawn into. None clears only.
    void drawSelections(const std::optional<QList<TimeRange>>& ranges);
    // Scrolls so that the row's top is at the top, as far as the scrolling goes.
    void scrollToRow(int row);

    void setOnMouseDown(TimestampCallback callback) { m_onMouseDown = std::move(callback); }
    void setOnMouseUp(TimestampCallback callback) { m_onMouseUp = std::move(callback); }
    void setOnMouseMoved(TimestampCallback callback) { m_onMouseMoved = std::move(callback); }
    void setOnMouseDragged(TimestampCallback callback) { m_onMouseDragged = std::move(callback); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_rowsView;
    QVBoxLayout* m_rowsLayout;
    QList<TimelineCellView*> m_cells;
    int m_rowCount = 0;
    TimestampCallback m_onMouseDown;
    TimestampCallback m_onMouseUp;
    TimestampCallback m_onMouseMoved;
    TimestampCallback m_onMouseDragged;
};
