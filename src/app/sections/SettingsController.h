#pragma once

#include "shell/window/sections/PlaceholderSection.h"
#include "shell/window/sections/SectionViewModels.h"

#include <memory>

// The settings section. The window never refreshes it: its panes show what they were opened with.
class SettingsController : public PlaceholderSection {
    Q_OBJECT
public:
    explicit SettingsController(QWidget* parent = nullptr);
    ~SettingsController() override;

    void setViewModel(std::unique_ptr<SettingsViewModel> viewModel);
    SettingsViewModel* viewModel() const { return m_viewModel.get(); }

private:
    std::unique_ptr<SettingsViewModel> m_viewModel;
};
