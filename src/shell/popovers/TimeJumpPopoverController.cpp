#include "shell/popovers/TimeJumpPopoverController.h"

#include "core/Clock.h"
#include "core/Localizer.h"
#include "shell/base/ThemedLabel.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/ThemeManager.h"
#include "shell/popovers/TimeJumpMessage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace {
constexpr int messageWidth = 320;
}

TimeJumpPopoverController::TimeJumpPopoverController(const Clock& clock, QWidget* parent)
    : PopoverContent(parent), m_clock(clock), m_message(new QLabel(this)), m_removeButton(new StyledButton(this)),
      m_closeButton(new StyledButton(this))
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    m_message->setWordWrap(true);
    m_message->setFixedWidth(messageWidth);
    ThemedLabel::style(*m_message, 13, theme.generalText());
    m_removeButton->setIdentifier(QStringLiteral("time-jump-popover.remove"));
    m_closeButton->setIdentifier(QStringLiteral("time-jump-popover.close"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_removeButton);
    buttons->addWidget(m_closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(12);
    layout->addWidget(m_message);
    layout->addLayout(buttons);

    connect(m_removeButton, &QAbstractButton::clicked, this, &TimeJumpPopoverController::onRemoveHistoryBtn);
    connect(m_closeButton, &QAbstractButton::clicked, this, &TimeJumpPopoverController::onCloseBtn);
}

void TimeJumpPopoverController::viewWillAppear()
{
    m_message->setText(messageText(m_clock.now(), m_lastRecordTimeStamp, QLocale()));
}

void TimeJumpPopoverController::onRemoveHistoryBtn()
{
    // The owner asks for confirmation in a dialog of its own; that runs once the warning has gone,
    // never while it is still on screen.
    closePopover();
    if (m_onRemoveHistoryCallback)
        QMetaObject::invokeMethod(this, m_onRemoveHistoryCallback, Qt::QueuedConnection);
}

void TimeJumpPopoverController::onCloseBtn()
{
    closePopover();
}

QString TimeJumpPopoverController::messageText(qint64 now, qint64 lastRecordTimeStamp, const QLocale& locale)
{
    return TimeJumpMessage::filled(Localizer::text(QStringLiteral("time-jump-popover.message")), now,
                                   lastRecordTimeStamp, locale);
}
