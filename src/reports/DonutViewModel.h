#pragma once

#include "shell/base/CommonViewModel.h"

#include <array>

// The slices of the productivity ring: the productive, neutral and distracting seconds of the
// shared report range, in that order. A period without recorded time shows a whole neutral ring.
class DonutViewModel : public CommonViewModel {
    Q_OBJECT
public:
    static constexpr int sliceCount = 3;

    using CommonViewModel::CommonViewModel;

    const std::array<qint64, sliceCount>& plotData() const { return m_plotData; }
    // Rebuilds the slices from the Model's totals.
    void updateTotals();

private:
    std::array<qint64, sliceCount> m_plotData{0, 1, 0};
};
