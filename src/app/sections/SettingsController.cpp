#include "shell/window/sections/SettingsController.h"

SettingsController::SettingsController(QWidget* parent)
    : PlaceholderSection(QStringLiteral("toolbar.settings.btn"), QStringLiteral("settings-placeholder-view"),
                         QSize(760, 500), parent)
{
}

SettingsController::~SettingsController() = default;

void SettingsController::setViewModel(std::unique_ptr<SettingsViewModel> viewModel)
{
    m_viewModel = std::move(viewModel);
}
