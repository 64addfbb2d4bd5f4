#pragma once

#include "shell/base/UpdatableController.h"

#include <QRectF>

#include <memory>

class ChartViewModel;

// Where the chart puts its bars and its three rows of text, in its own unscaled coordinates with the
// origin at the lower-left corner and y running upwards (mirror with y_qt = height - y - h). The
// values run from -20 to 148 over the whole height; the bars stand on 0.
struct ChartGeometry {
    static constexpr double yMinimum = -20;
    static constexpr double yLength = 168;
    static constexpr double barWidth = 0.7;
    // Padding left and right of the bars once the text rows are placed.
    static constexpr double horizontalPadding = 4;

    // Slot i of n bars: the box a bar's texts are centred in.
    static double slotWidth(double width, int barCount);
    static double slotX(int index, double width, int barCount);

    enum class Row { percentage, time, date };
    // Pixel size of a row's font for n bars.
    static int fontSize(Row row, int barCount);
    // Lower edge and height of a row's box.
    static double rowY(Row row, int barCount);
    static double rowHeight(Row row);
    // The time row is set in tighter lines, one word a line, from 16 bars on; 0 when it is not.
    static int timeRowLineHeight(int barCount);
};

// The stacked bar chart of the shared report range: one bar per frame, split into distracting
// (bottom), neutral and productive (top) parts, with vertical lines between the bars, the productive
// share above each bar, the productive time under it, and the frame's date or hour along the bottom.
// It can be drawn scaled down (the share picture draws it at 70 %).
class ChartController : public UpdatableController {
    Q_OBJECT
public:
    // The chart's size on the dashboard.
    static constexpr int naturalWidth = 540;
    static constexpr int naturalHeight = 168;

    explicit ChartController(QWidget* parent = nullptr);
    ~ChartController() override;

    void setViewModel(std::unique_ptr<ChartViewModel> viewModel);
    ChartViewModel* viewModel() const { return m_viewModel.get(); }

    // Draws at the scale: the widget takes the scaled size, the chart keeps its own geometry.
    void setScale(double scale);
    double scale() const { return m_scale; }

    // Rebuilds the bars from the Model's totals and draws them.
    void updateView() override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<ChartViewModel> m_viewModel;
    double m_scale = 1;
    // Before the first update the chart has no padding and no bars.
    double m_padding = 0;
};
