#pragma once

#include "shell/window/sections/PlaceholderScreen.h"
#include "shell/window/sections/SectionViewModels.h"

#include <memory>

// The detailed history screen. It keeps its view model and brings itself up to date when asked.
class DetailedHistoryController : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit DetailedHistoryController(QWidget* parent = nullptr);
    ~DetailedHistoryController() override;

    void setViewModel(std::unique_ptr<DetailedHistoryViewModel> viewModel);
    DetailedHistoryViewModel* viewModel() const { return m_viewModel.get(); }

private:
    std::unique_ptr<DetailedHistoryViewModel> m_viewModel;
};
