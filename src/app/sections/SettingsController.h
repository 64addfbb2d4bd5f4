#pragma once

#include "shell/base/ScreenServices.h"
#include "shell/base/SectionController.h"

#include <QPointer>

#include <memory>

class AlertsController;
class SettingsAppController;
class SettingsManualTimeController;
class SettingsTrackingController;
class SettingsViewModel;
class StyledButton;

// The Settings section: the App, Tracking, Alerts and Manual time panes, one per tab, each made on
// the first choice of its tab and kept. The App and Tracking panes share the section's own view
// model; the other two get one of their own from the root view model. Under the panes, the Console
// button opens the console and the Feedback button composes the support mail; both show on the App
// and Tracking tabs only. The window never refreshes this section.
class SettingsController : public SectionController {
    Q_OBJECT
public:
    enum Segment { appSegment = 0, trackingSegment = 1, alertsSegment = 2, manualTimeSegment = 3 };

    explicit SettingsController(const ScreenServices& services, QWidget* parent = nullptr);
    ~SettingsController() override;

    void setViewModel(std::unique_ptr<SettingsViewModel> viewModel);
    SettingsViewModel* viewModel() const { return m_viewModel.get(); }

    // The panes, each made on first request; none while there is no root view model.
    SettingsAppController* settingsAppController();
    SettingsTrackingController* settingsTrackingController();
    AlertsController* alertsController();
    SettingsManualTimeController* manualTimeController();

    StyledButton* consoleBtn() const { return m_consoleBtn; }
    StyledButton* feedbackBtn() const { return m_feedbackBtn; }

    // Shows the Console and Feedback buttons on the App and Tracking tabs, hides them elsewhere,
    // then swaps the pane as every section does.
    int updateTabs() override;

    // Asks the program to open the console.
    void onConsoleBtn();
    // Opens the support mail in the desktop's mail program; without a usable support address the
    // user is told so, and without a mail program the contact page opens instead.
    void onFeedbackBtn();
    // "1"/"0" for the observed weekdays 1 (Sunday) to 7.
    QString daysToObserveFlagString() const;

protected:
    void viewDidLoad() override;
    QWidget* controllerFromSelectedSegment(int segment) override;
    int segmentFromViewID(const QString& identifier) const override;

private:
    bool openUrl(const QUrl& url) const;

    ScreenServices m_services;
    std::unique_ptr<SettingsViewModel> m_viewModel;
    QPointer<SettingsAppController> m_settingsAppController;
    QPointer<SettingsTrackingController> m_settingsTrackingController;
    QPointer<AlertsController> m_alertsController;
    QPointer<SettingsManualTimeController> m_manualTimeController;
    StyledButton* m_consoleBtn;
    StyledButton* m_feedbackBtn;
};
