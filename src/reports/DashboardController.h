#pragma once

#include "shell/window/sections/PlaceholderScreen.h"
#include "shell/window/sections/SectionViewModels.h"

#include <memory>

// The dashboard screen. It keeps its view model and brings itself up to date when asked.
class DashboardController : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit DashboardController(QWidget* parent = nullptr);
    ~DashboardController() override;

    void setViewModel(std::unique_ptr<DashboardViewModel> viewModel);
    DashboardViewModel* viewModel() const { return m_viewModel.get(); }

private:
    std::unique_ptr<DashboardViewModel> m_viewModel;
};
