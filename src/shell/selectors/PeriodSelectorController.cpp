#include "shell/selectors/PeriodSelectorController.h"

#include "core/Clock.h"
#include "core/Localizer.h"
#include "core/Log.h"
#include "core/Nexador.h"
#include "core/NexadorRequests.h"
#include "core/State.h"
#include "shell/base/CustomPopover.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/selectors/HoursRangePopoverController.h"
#include "shell/selectors/PeriodPopoverController.h"
#include "shell/selectors/PeriodSelection.h"

#include <QHBoxLayout>
#include <QListView>
#include <QPointer>

namespace {

// The period popup, telling its owner when its list opens and closes.
class PeriodPopUpButton : public StyledPopUpButton {
public:
    using StyledPopUpButton::StyledPopUpButton;

    std::function<void()> onMenuWillOpen;
    std::function<void()> onMenuDidClose;

    void showPopup() override
    {
        if (onMenuWillOpen)
            onMenuWillOpen();
        StyledPopUpButton::showPopup();
    }
    void hidePopup() override
    {
        StyledPopUpButton::hidePopup();
        if (onMenuDidClose)
            onMenuDidClose();
    }
};

constexpr qint64 defaultDayStartTime = 18000;

} // namespace

PeriodSelectorController::PeriodSelectorController(const Clock& clock, State* state, QWidget* parent)
    : QWidget(parent), m_clock(clock), m_state(state ? state : Nexador::shared().request(ReqSharedState())),
      m_periodPopup(new PeriodPopUpButton(this)), m_leftBtn(new StyledButton(this)), m_rightBtn(new StyledButton(this)),
      m_hoursBtn(new StyledButton(this)), m_hoursPartBtn(new StyledButton(this)),
      m_periodPopoverController(new PeriodPopoverController(clock)),
      m_periodPopover(std::make_unique<CustomPopover>(m_periodPopoverController)),
      m_hoursRangePopoverController(new HoursRangePopoverController),
      m_hoursRangePopover(std::make_unique<CustomPopover>(m_hoursRangePopoverController))
{
    if (!m_state)
        Log::error(QStringLiteral("Period selector has no settings store; days start at 05:00"));

    for (const qint64 tag : PeriodSelection::popupTags())
        m_periodPopup->addItemWithTag(PeriodSelection::popupTitle(tag), tag);
    m_leftBtn->setTitle(QStringLiteral("\u2039"));
    m_rightBtn->setTitle(QStringLiteral("\u203A"));
    m_hoursBtn->setTitle(Localizer::text(QStringLiteral("period.hours.all-day")));
    m_leftBtn->setWidthPadding(24);
    m_rightBtn->setWidthPadding(24);
    m_hoursBtn->setWidthPadding(28);
    m_hoursPartBtn->setWidthPadding(28);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_leftBtn);
    layout->addWidget(m_periodPopup);
    layout->addWidget(m_rightBtn);
    layout->addWidget(m_hoursBtn);
    layout->addWidget(m_hoursPartBtn);
    layout->addStretch(1);

    QPointer<PeriodSelectorController> self(this);
    m_periodPopoverController->setOnViewWillDisappear([self] {
        if (self)
            self->updateValueFromPeriodPopover();
    });
    m_hoursRangePopoverController->setOnViewWillDisappear([self] {
        if (self)
            self->updateValueFromHoursRangePopover();
    });
    auto* popup = static_cast<PeriodPopUpButton*>(m_periodPopup);
    popup->onMenuWillOpen = [this] { menuWillOpen(); };
    popup->onMenuDidClose = [this] { menuDidClose(); };

    // Choosing the entry that is already shown must choose its range again.
    connect(m_periodPopup, &QComboBox::activated, this, &PeriodSelectorController::onPopupValueChanged);
    connect(m_leftBtn, &QAbstractButton::clicked, this, &PeriodSelectorController::onLeftBtn);
    connect(m_rightBtn, &QAbstractButton::clicked, this, &PeriodSelectorController::onRightBtn);
    connect(m_hoursBtn, &QAbstractButton::clicked, this, [this] { onHoursButton(m_hoursBtn); });
    connect(m_hoursPartBtn, &QAbstractButton::clicked, this, [this] { onHoursButton(m_hoursPartBtn); });

    m_timeRange = PeriodSelection::rangeForTag(DisplayPeriod::today, dayStartTime(), m_clock);
    updateControl();
}

PeriodSelectorController::~PeriodSelectorController() = default;

qint64 PeriodSelectorController::dayStartTime() const
{
    return m_state ? m_state->dayStartTime() : defaultDayStartTime;
}

void PeriodSelectorController::setTimeRange(const TimeRange& range)
{
    m_timeRange = range;
    updateControl();
}

void PeriodSelectorController::setDaysOnlyMode(bool daysOnlyMode)
{
    m_daysOnlyMode = daysOnlyMode;
    updateControl();
}

void PeriodSelectorController::setNoHoursRange(bool noHoursRange)
{
    m_noHoursRange = noHoursRange;
    updateHoursButtons();
}

void PeriodSelectorController::chooseRange(const TimeRange& range)
{
    setTimeRange(range);
    if (m_onTimeRangeSelected)
        m_onTimeRangeSelected(range);
}

void PeriodSelectorController::updateControl()
{
    m_periodPopup->selectItemWithTag(PeriodSelection::popupTagForPeriod(m_timeRange.period));
    m_periodPopup->setToolTip(tooltipForCurrentTimeRange());
    const QString hoursTooltip = HoursRangePopoverController::tooltipForHoursRange(m_timeRange);
    m_hoursBtn->setToolTip(hoursTooltip);
    m_hoursPartBtn->setToolTip(hoursTooltip);
    m_hoursPartBtn->setTitle(hoursTooltip);
    auto* list = qobject_cast<QListView*>(m_periodPopup->view());
    for (int row = 0; row < m_periodPopup->count(); ++row) {
        const qint64 tag = m_periodPopup->itemData(row, StyledPopUpButton::TagRole).toLongLong();
        if (tag == DisplayPeriod::customRange)
            m_periodPopup->setItemText(row, PeriodSelection::customItemTitle(m_timeRange));
        if (list)
            list->setRowHidden(row, !PeriodSelection::isTagOffered(tag, m_daysOnlyMode));
    }
    m_periodPopup->updateGeometry();
    updateHoursButtons();
}

void PeriodSelectorController::updateHoursButtons()
{
    const bool narrowed = PeriodSelection::hoursNarrowed(m_timeRange);
    m_hoursBtn->setVisible(!m_noHoursRange && !narrowed);
    m_hoursPartBtn->setVisible(!m_noHoursRange && narrowed);
}

QString PeriodSelectorController::tooltipForCurrentTimeRange() const
{
    return PeriodSelection::tooltip(m_timeRange);
}

void PeriodSelectorController::menuWillOpen()
{
    const int custom = m_periodPopup->findData(DisplayPeriod::customRange, StyledPopUpButton::TagRole);
    if (custom >= 0)
        m_periodPopup->setItemText(custom, PeriodSelection::customMenuTitle(m_daysOnlyMode));
}

void PeriodSelectorController::menuDidClose()
{
    updateControl();
}

void PeriodSelectorController::onPopupValueChanged(int index)
{
    const qint64 tag = m_periodPopup->itemData(index, StyledPopUpButton::TagRole).toLongLong();
    if (tag == DisplayPeriod::customRange) {
        // Nothing is chosen until the calendar closes; the popup shows the current range meanwhile.
        updateControl();
        m_periodPopoverController->setTimeRange(m_timeRange);
        m_periodPopoverController->setDayStartShift(dayStartTime());
        m_periodPopoverController->setSingleDayMode(m_daysOnlyMode);
        m_periodPopover->showRelativeToRect(m_periodPopup->rect(), m_periodPopup, CustomPopover::Edge::below);
        return;
    }
    chooseRange(PeriodSelection::rangeForTag(tag, dayStartTime(), m_clock));
}

void PeriodSelectorController::onLeftBtn()
{
    chooseRange(PeriodSelection::previousRange(m_timeRange, dayStartTime(), m_clock));
}

void PeriodSelectorController::onRightBtn()
{
    if (const auto next = PeriodSelection::nextRange(m_timeRange, dayStartTime(), m_clock))
        chooseRange(*next);
}

void PeriodSelectorController::onHoursButton(StyledButton* button)
{
    m_hoursRangePopoverController->setTimeRange(m_timeRange);
    m_hoursRangePopover->showRelativeToRect(button->rect(), button, CustomPopover::Edge::below);
}

void PeriodSelectorController::updateValueFromPeriodPopover()
{
    chooseRange(m_periodPopoverController->timeRange());
}

void PeriodSelectorController::updateValueFromHoursRangePopover()
{
    chooseRange(m_hoursRangePopoverController->timeRange());
}
