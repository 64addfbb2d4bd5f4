#pragma once

#include <memory>

// Keeps the view model its owner gives, as every screen and pane does: set once after creation.
template <typename ViewModel> class KeepsViewModel {
public:
    void setViewModel(std::unique_ptr<ViewModel> viewModel) { m_viewModel = std::move(viewModel); }
    ViewModel* viewModel() const { return m_viewModel.get(); }

private:
    std::unique_ptr<ViewModel> m_viewModel;
};
