/*
 * Implements the slot's counters and its seal. Every mutator checks m_sealed first, so once
 * markSealed has succeeded, the indexes and the seconds stay frozen. Colours come from the shared
 * ThemeManager.
 */
#include "timesheet/MinuteSlot.h"

#include "core/Log.h"
#include "shell/kit/ThemeManager.h"

MinuteSlot::MinuteSlot(qint64 duration, qint64 number) : m_duration(duration), m_number(number) {}

void MinuteSlot::setStartIndex(qint64 index)
{
    if (!m_sealed)
        m_startIndex = index;
}

void MinuteSlot::setEndIndex(qint64 index)
{
    if (!m_sealed)
        m_endIndex = index;
}

void MinuteSlot::addActivityDuration(qint64 seconds, qint32 productivity, bool isManual)
{
    if (m_sealed)
        return;
    // This returns before the manual flag is set, so a rejected duration does not mark manual
    // time. An unknown productivity below still marks it.
    if (seconds < 1) {
        Log::error(QStringLiteral("Added incorrect time slot duration: %1").arg(seconds));
        return;
    }
    if (isManual)
        m_hasManualTime = true;
    switch (productivity) {
    case 1:
        m_productive += seconds;
        break;
    case 0:
        m_neutral += seconds;
        break;
    case -1:
        m_distractive += seconds;
        break;
    default:
        Log::error(QStringLiteral("Wrong productivity for time slot duration"));
        break;
    }
}

const QColor& MinuteSlot::productivityColor(qint64 productive, qint64 neutral, qint64 distractive)
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    // Ties go to neutral. For example, 30 productive, 30 neutral and 0 distracting is neutral, and
    // so is 20, 10 and 20.
    if (productive > neutral && productive > distractive)
        return theme.productive();
    if (distractive > productive && distractive > neutral)
        return theme.distractive();
    return theme.neutral();
}

bool MinuteSlot::markSealed()
{
    // A second call reports false, so a subclass seals and colours a slot only once.
    if (m_sealed)
        return false;
    m_sealed = true;
    return true;
}

const QColor& MinuteSlot::activityColorOnSealing() const
{
    // A slot no record touched gets the border colour, even though all its counters are 0.
    if (!isTouched())
        return ThemeManager::sharedInstance().border();
    return productivityColor(m_productive, m_neutral, m_distractive);
}
