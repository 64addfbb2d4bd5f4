#include "shell/selectors/HoursRangeSelectorController.h"

#include "shell/base/ThemedLabel.h"
#include "shell/kit/ThemeManager.h"
#include "shell/selectors/RangeSlider.h"

#include <QLabel>
#include <QVBoxLayout>

HoursRangeSelectorController::HoursRangeSelectorController(QWidget* parent)
    : QWidget(parent), m_label(new QLabel(this)), m_slider(new RangeSlider(this))
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    m_label->setAlignment(Qt::AlignCenter);
    ThemedLabel::style(*m_label, 13, theme.generalText());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_label);
    layout->addWidget(m_slider);
    setFixedWidth(preferredWidth);
    connect(m_slider, &RangeSlider::handleMoved, this, &HoursRangeSelectorController::onValueChanged);
    setupWithDuration(86400, 0, 1, false, 0, 86400);
}

void HoursRangeSelectorController::setupWithDuration(qint64 duration, qint64 shiftFromMidnight, qint64 step,
                                                     bool trimSeconds, qint64 leftTime, qint64 rightTime)
{
    m_selection.setup(duration, shiftFromMidnight, step, trimSeconds, leftTime, rightTime);
    m_slider->setMaximum(m_selection.duration());
    m_slider->setValues(m_selection.leftPosition(), m_selection.rightPosition());
    updateLabel();
}

void HoursRangeSelectorController::onValueChanged(HoursRangeSelection::Handle handle, qint64 position)
{
    m_selection.handleMoved(handle, position);
    updateLabel();
    if (m_onRangeWasUpdated)
        m_onRangeWasUpdated();
}

void HoursRangeSelectorController::updateLabel()
{
    m_label->setText(m_selection.labelText());
}
