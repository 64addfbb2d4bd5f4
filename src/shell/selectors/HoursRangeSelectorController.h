#pragma once

#include "shell/selectors/HoursRangeSelection.h"

#include <QWidget>

#include <functional>

class QLabel;
class RangeSlider;

// The two-handle hours slider with a label of the chosen times above it.
class HoursRangeSelectorController : public QWidget {
    Q_OBJECT
public:
    static constexpr int preferredWidth = 300;

    explicit HoursRangeSelectorController(QWidget* parent = nullptr);

    // Configures the span, step and times (corrected as the selection does), places the handles and
    // updates the label. Does not report a change.
    void setupWithDuration(qint64 duration, qint64 shiftFromMidnight, qint64 step, bool trimSeconds, qint64 leftTime,
                           qint64 rightTime);

    qint64 leftTime() const { return m_selection.leftTime(); }
    qint64 rightTime() const { return m_selection.rightTime(); }
    void setIncludeLastSecond(bool include) { m_selection.setIncludeLastSecond(include); }
    // Runs after every change the user makes, never after a setup.
    void setOnRangeWasUpdated(std::function<void()> callback) { m_onRangeWasUpdated = std::move(callback); }

    const HoursRangeSelection& selection() const { return m_selection; }
    QLabel* label() const { return m_label; }
    RangeSlider* slider() const { return m_slider; }

    // The slider reports a moved handle.
    void onValueChanged(HoursRangeSelection::Handle handle, qint64 position);

private:
    void updateLabel();

    HoursRangeSelection m_selection;
    QLabel* m_label;
    RangeSlider* m_slider;
    std::function<void()> m_onRangeWasUpdated;
};
