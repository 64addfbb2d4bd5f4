#include "shell/popovers/AccessibilityPopoverController.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "shell/base/CustomPopover.h"
#include "shell/base/ThemedLabel.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/ThemeManager.h"

#include <QLabel>
#include <QVBoxLayout>

AccessibilityPopoverController::AccessibilityPopoverController(QWidget* parent)
    : PopoverContent(parent), m_message(new QLabel(this)), m_showSettingsButton(new StyledButton(this))
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    m_message->setWordWrap(true);
    m_message->setFixedWidth(300);
    m_message->setText(Localizer::text(QStringLiteral("accessibility-popover.message")));
    ThemedLabel::style(*m_message, 13, theme.generalText());
    m_showSettingsButton->setIdentifier(QStringLiteral("accessibility-popover.show-settings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(12);
    layout->addWidget(m_message);
    layout->addWidget(m_showSettingsButton, 0, Qt::AlignRight);
    connect(m_showSettingsButton, &QAbstractButton::clicked, this, &AccessibilityPopoverController::onShowSettingsBtn);
}

void AccessibilityPopoverController::onShowSettingsBtn()
{
    if (m_onShowSettings)
        m_onShowSettings();
    else
        Log::info(QStringLiteral("No settings page to open for the window-reading permission"));
}

AccessibilityPermissionWatcher::AccessibilityPermissionWatcher(std::function<bool()> isTrusted, CustomPopover* popover,
                                                               std::function<std::pair<QWidget*, QRect>()> anchor,
                                                               QObject* parent)
    : QObject(parent), m_isTrusted(std::move(isTrusted)), m_popover(popover), m_anchor(std::move(anchor))
{
    m_recheck.setSingleShot(true);
    m_recheck.setInterval(recheckIntervalMs);
    connect(&m_recheck, &QTimer::timeout, this, &AccessibilityPermissionWatcher::check);
}

void AccessibilityPermissionWatcher::check()
{
    const bool trusted = !m_isTrusted || m_isTrusted();
    if (trusted) {
        m_recheck.stop();
        if (m_popover && m_popover->isShown())
            m_popover->close();
        return;
    }
    if (m_popover && !m_popover->isShown() && m_anchor) {
        const auto [view, rect] = m_anchor();
        m_popover->showRelativeToRect(rect, view, CustomPopover::Edge::below);
    }
    m_recheck.start();
}
