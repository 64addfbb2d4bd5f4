#pragma once

#include "settings/SettingsViewModel.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class StyledCheckbox;

// What the Settings section's panes share: they are built once the section hands them its view
// model, show fresh values each time they appear, deliver a field's edit in progress before they go,
// and find their switches bound to the settings store by property name.
class SettingsPaneController : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Once, after creation: the view model the section's panes share; the controls are built then.
    void setViewModel(SettingsViewModel* viewModel);
    SettingsViewModel* viewModel() const { return m_viewModel; }

    virtual void viewWillAppear() = 0;
    // The switches bound to the store, by property name.
    StyledCheckbox* boundSwitch(const QString& property) const;

protected:
    virtual void buildInterface() = 0;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    QPointer<SettingsViewModel> m_viewModel;
    QList<StyledCheckbox*> m_boundSwitches;
};
