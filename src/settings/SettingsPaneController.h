#pragma once

#include "settings/SettingsViewModel.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QGridLayout;
class QVBoxLayout;
class StyledCheckbox;

// What the Settings section's panes share: they are built once the section hands them its view
// model, show fresh values each time they appear, deliver a field's edit in progress before they go,
// find their switches bound to the settings store by property name, and are laid out alike: a
// column of a form grid (titles on the left) and the switches below it.
class SettingsPaneController : public QWidget {
    Q_OBJECT
public:
    // The pane is found by that identifier.
    explicit SettingsPaneController(const QString& identifier, QWidget* parent = nullptr);

    // Once, after creation: the view model the section's panes share; the controls are built then.
    void setViewModel(SettingsViewModel* viewModel);
    SettingsViewModel* viewModel() const { return m_viewModel; }

    virtual void viewWillAppear() = 0;
    // The switches bound to the store, by property name.
    StyledCheckbox* boundSwitch(const QString& property) const;

protected:
    virtual void buildInterface() = 0;
    // The pane's column, with the panes' margins and spacing.
    QVBoxLayout* createPaneLayout();
    // The form: titles in a first column at least 170 wide, rows that far apart.
    static QGridLayout* createForm(int rowSpacing);
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    QPointer<SettingsViewModel> m_viewModel;
    QList<StyledCheckbox*> m_boundSwitches;
};
