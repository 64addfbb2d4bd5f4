/*
 * Runs the Settings section: its segmented control picks one of four panes, each built through
 * paneMadeOnce on its first choice and then reused. The App and Tracking panes are handed this
 * section's own SettingsViewModel, while the Alerts and Manual time panes each get one made by the
 * root view model. updateTabs sets the Console and Feedback buttons' visibility before the base
 * class swaps panes. The Feedback button builds a support mail from the settings state, falling
 * back to an alert or the contact page.
 */
#include "app/sections/SettingsController.h"

#include "app/NoticeAlert.h"
#include "app/SupportMail.h"
#include "app/sections/SectionPanes.h"
#include "core/Localizer.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/Notifications.h"
#include "core/State.h"
#include "platform/Dialogs.h"
#include "settings/AlertsController.h"
#include "settings/AlertsViewModel.h"
#include "settings/SettingsAppController.h"
#include "settings/SettingsTrackingController.h"
#include "settings/SettingsViewModel.h"
#include "shell/kit/FrameTools.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "timesheet/SettingsManualTimeController.h"
#include "timesheet/SettingsManualTimeViewModel.h"
#include "tracking/Model.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Pane root view identifiers by segment.
const QStringList identifiers = {QStringLiteral("settings-app-root-view"),
                                 QStringLiteral("settings-tracking-root-view"), QStringLiteral("alerts-root-view"),
                                 QStringLiteral("settings-manual-time-root-view")};

QString text(const char* key)
{
    return Localizer::text(QString::fromLatin1(key));
}

} // namespace

SettingsController::SettingsController(const ScreenServices& services, QWidget* parent)
    : SectionController(parent), m_services(services), m_consoleBtn(new StyledButton(this)),
      m_feedbackBtn(new StyledButton(this))
{
    // Label order must match the Segment values and the identifiers list: index 0 is App, 1
    // Tracking, 2 Alerts, 3 Manual time.
    tabSelection()->setLabels({text("settings.tab.app"), text("settings.tab.tracking"), text("settings.tab.alerts"),
                               text("settings.tab.manual-time")});
    tabSelection()->setSelectedSegment(appSegment);

    m_consoleBtn->setIdentifier(QStringLiteral("settings.console.btn"));
    m_feedbackBtn->setIdentifier(QStringLiteral("settings.feedback.btn"));
    connect(m_consoleBtn, &StyledButton::clicked, this, &SettingsController::onConsoleBtn);
    connect(m_feedbackBtn, &StyledButton::clicked, this, &SettingsController::onFeedbackBtn);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 8, 16, 14);
    buttons->setSpacing(10);
    buttons->addStretch(1);
    buttons->addWidget(m_consoleBtn);
    buttons->addWidget(m_feedbackBtn);
    sectionLayout()->addLayout(buttons);
    // The window frames a screen by the size that screen has, so this is the size the window fits
    // when it first shows this section.
    resize(760, 520);
}

SettingsController::~SettingsController() = default;

void SettingsController::setViewModel(std::unique_ptr<SettingsViewModel> viewModel)
{
    m_viewModel = std::move(viewModel);
}

void SettingsController::viewDidLoad()
{
    // Base setup comes first; then updateTabs sets the buttons' visibility for the starting App
    // tab and puts its pane in place.
    SectionController::viewDidLoad();
    FrameTools::applyClearBackground(*this);
    updateTabs();
}

SettingsAppController* SettingsController::settingsAppController()
{
    // The App pane shares the section's view model; if none was set yet, it is given a null
    // pointer.
    return paneMadeOnce(m_settingsAppController, *this, m_services,
                        [this](auto& made, const WindowViewModel&) { made.setViewModel(m_viewModel.get()); });
}

SettingsTrackingController* SettingsController::settingsTrackingController()
{
    return paneMadeOnce(m_settingsTrackingController, *this, m_services,
                        [this](auto& made, const WindowViewModel&) { made.setViewModel(m_viewModel.get()); });
}

AlertsController* SettingsController::alertsController()
{
    // Unlike the App and Tracking panes, the Alerts pane gets a fresh view model from the root
    // one, made once because the pane is kept.
    return paneMadeOnce(m_alertsController, *this, m_services, [](auto& made, const WindowViewModel& root) {
        made.setViewModel(root.createAlertsViewModel());
    });
}

SettingsManualTimeController* SettingsController::manualTimeController()
{
    return paneMadeOnce(m_manualTimeController, *this, m_services, [](auto& made, const WindowViewModel& root) {
        made.setViewModel(root.createSettingsManualTimeViewModel());
    });
}

QWidget* SettingsController::controllerFromSelectedSegment(int segment)
{
    // Cases follow the tab order; any other segment, including -1, gives no pane.
    switch (segment) {
    case appSegment:
        return settingsAppController();
    case trackingSegment:
        return settingsTrackingController();
    case alertsSegment:
        return alertsController();
    case manualTimeSegment:
        return manualTimeController();
    default:
        return nullptr;
    }
}

int SettingsController::segmentFromViewID(const QString& identifier) const
{
    // Position in the identifiers list, e.g. "alerts-root-view" gives 2; an unknown identifier
    // gives -1.
    return int(identifiers.indexOf(identifier));
}

int SettingsController::updateTabs()
{
    // With Alerts at 2 and Manual time at 3, the buttons show for App (0) and Tracking (1) and are
    // hidden on the other two.
    const int selected = tabSelection()->selectedSegment();
    const bool buttonsShown = selected != segmentFromViewID(QStringLiteral("settings-manual-time-root-view")) &&
                              selected != segmentFromViewID(QStringLiteral("alerts-root-view"));
    m_consoleBtn->setVisible(buttonsShown);
    m_feedbackBtn->setVisible(buttonsShown);
    return SectionController::updateTabs();
}

void SettingsController::onConsoleBtn()
{
    // Without a root view model the request still goes out, on the default notification center.
    const auto* root = rootViewModel();
    NotificationCenter& center = root ? root->model().notificationCenter() : NotificationCenter::defaultCenter();
    center.post(Notifications::showConsoleWindow);
}

QString SettingsController::daysToObserveFlagString() const
{
    const State* state = m_viewModel ? m_viewModel->state() : nullptr;
    return state ? SupportMail::daysToObserveFlagString(*state) : QString();
}

bool SettingsController::openUrl(const QUrl& url) const
{
    // An opener supplied by the services takes precedence over Qt's desktop opener; either way the
    // result says whether a program took the URL.
    return m_services.openUrl ? m_services.openUrl(url) : QDesktopServices::openUrl(url);
}

void SettingsController::onFeedbackBtn()
{
    // Without a view model or state the address is empty and the mail body is built with a null
    // state.
    const State* state = m_viewModel ? m_viewModel->state() : nullptr;
    const QString address = state ? state->supportMailAddress() : QString();
    // When the services supply no accessibility check, the program counts as trusted in the mail
    // body.
    const bool trusted = !m_services.isAccessibilityTrusted || m_services.isAccessibilityTrusted();
    const std::optional<QUrl> mail =
        SupportMail::mailUrl(address, SupportMail::subject(), SupportMail::body(state, trusted));
    if (!mail) {
        // The address comes from the settings file: one that is missing or malformed is said, not used.
        if (!address.isEmpty())
            Log::error(QStringLiteral("The support mail address in the settings is not usable"));
        // The alert shows for a missing address and a malformed one alike; only the malformed case
        // is logged.
        m_services.dialogs.runAlert(noticeAlert(text("settings.feedback.no-address.alert.message"),
                                                text("settings.feedback.no-address.alert.description"),
                                                text("common.alert.close")));
        return;
    }
    if (openUrl(*mail))
        return;
    Log::info(QStringLiteral("No mail program took the support mail - opening the contact page"));
    openUrl(SupportMail::contactPage());
}
