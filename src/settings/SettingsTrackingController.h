#pragma once

#include "settings/SettingsViewModel.h"
#include "shell/base/PlaceholderPane.h"
#include "shell/base/ScreenServices.h"

#include <QPointer>

// The Settings section's Tracking pane (idle minutes, day start, observed days and hours). Not built yet: it shows its
// title and keeps the view model it shares with its sibling pane.
class SettingsTrackingController : public PlaceholderPane {
    Q_OBJECT
public:
    explicit SettingsTrackingController(const ScreenServices& services, QWidget* parent = nullptr);

    // The section's own view model; the section keeps it.
    void setViewModel(SettingsViewModel* viewModel) { m_viewModel = viewModel; }
    SettingsViewModel* viewModel() const { return m_viewModel; }

private:
    QPointer<SettingsViewModel> m_viewModel;
};
