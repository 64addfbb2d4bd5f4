#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class HrTimesheetRowViewModel;
class QLabel;

// A toggle of one 10-minute block in the hours timesheet's strip: the block's clock time in the
// kit's button face, covered with the pressed tint while on.
class DetailBlockButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int buttonWidth = 74;

    explicit DetailBlockButton(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The hours timesheet's first column: the hour as a strip of 60 one-minute bars, ten to a band,
// six bands from the top, in productivity or project colours, and beside each band a toggle that
// narrows the row's summary and lists to those ten minutes. Blocks without any history cannot be
// chosen.
class HrTimesheetTableTimelineCellView : public QWidget {
    Q_OBJECT
public:
    static constexpr int stripWidth = 20;
    static constexpr int bandHeight = 20;
    static constexpr int bandGap = 4;
    static constexpr int stripHeight = 6 * bandHeight + 5 * bandGap;
    static constexpr int barHeight = 2;

    explicit HrTimesheetTableTimelineCellView(QWidget* parent = nullptr);

    // Shows the hour row in project colours or in productivity colours, with the given detail
    // level's toggle on (-1: none).
    void setup(std::shared_ptr<const HrTimesheetRowViewModel> viewModel, bool showProjectTimeline, int detailLevel);
    const std::shared_ptr<const HrTimesheetRowViewModel>& viewModel() const { return m_viewModel; }

    // The user chose a level (-1 when the chosen block was turned off again) for the row.
    void setOnDetailLevelChanged(std::function<void(int, const HrTimesheetRowViewModel*)> callback)
    {
        m_onDetailLevelChanged = std::move(callback);
    }

    const QImage& timelineImage() const { return m_timelineImage; }
    const std::array<DetailBlockButton*, 6>& buttons() const { return m_buttons; }

    // The strip of a row: the empty bands, then each minute's bar.
    static QImage timelineImageFor(const HrTimesheetRowViewModel& viewModel, bool showProjectTimeline);
    static void fillTimelineImageBackground(QImage& image);

private:
    void onDetailButton(DetailBlockButton* button);

    std::shared_ptr<const HrTimesheetRowViewModel> m_viewModel;
    QLabel* m_timelineView;
    QImage m_timelineImage;
    std::array<DetailBlockButton*, 6> m_buttons{};
    std::function<void(int, const HrTimesheetRowViewModel*)> m_onDetailLevelChanged;
};
