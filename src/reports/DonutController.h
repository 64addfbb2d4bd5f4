#pragma once

#include "shell/base/UpdatableController.h"

#include <QRectF>

#include <memory>

class DonutViewModel;

// The productivity ring: the shared report range's productive, neutral and distracting time as three
// slices of a ring, the first starting at 45° and the others following counter-clockwise. The ring
// is 25 pixels wide around a transparent hole 84 pixels across, in a 134-pixel square centred
// horizontally, 50 pixels above the lower edge.
class DonutController : public UpdatableController {
    Q_OBJECT
public:
    static constexpr double ringSize = 134;
    static constexpr double holeInset = 25;
    static constexpr double ringBottom = 50;
    // Where the first slice starts, in degrees counter-clockwise from three o'clock.
    static constexpr int startAngle = 45;

    explicit DonutController(QWidget* parent = nullptr);
    ~DonutController() override;

    void setViewModel(std::unique_ptr<DonutViewModel> viewModel);
    DonutViewModel* viewModel() const { return m_viewModel.get(); }

    // Rebuilds the slices from the Model's totals and draws them.
    void updateView() override;
    // The square the ring is drawn in.
    QRectF ringRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<DonutViewModel> m_viewModel;
};
