#include "shell/tray/StatusItemLook.h"

#include "core/Localizer.h"
#include "core/TimeTools.h"
#include "shell/kit/ThemeManager.h"
#include "shell/tray/TrackingStatus.h"

namespace {

// The mode numbers, as the settings store keeps them.
enum TextMode : uint {
    iconOnly = 1,
    todayProductivityPercent = 2,
    todayProductiveDuration = 3,
    sixtyMinProductivityPercent = 4,
    sixtyMinProductiveDuration = 5,
    focusDuration = 6,
    todayTotalDuration = 7,
    todayDistractiveDuration = 8,
    sixtyMinDistractiveDuration = 9,
    todayNonDistractiveDuration = 10,
    sixtyMinNonDistractiveDuration = 11,
};

// Figure colours on a light panel, darker than the theme's so they read on a pale bar.
const QColor lightPanelDistractive(139, 1, 19);
const QColor lightPanelNeutral(0, 85, 129);
const QColor lightPanelProductive(29, 124, 0);

QString durationText(qint64 seconds)
{
    return TimeTools::localizedDurationStringFor(seconds, StatusItemLook::precisionForDuration(seconds));
}

} // namespace

StatusItemLook StatusItemLook::decide(const StatusItemInputs& inputs)
{
    StatusItemLook look;
    look.trackingOff = TrackingStatus::isTrackingOff(inputs.inPrivateMode, inputs.canObserveThisDayAndTime, inputs.idle,
                                                     inputs.hasCurrentRecord);
    const qint64 value = valueForMenuBarTextMode(inputs.menuBarTextMode, inputs.values);
    look.figure = figureText(inputs.menuBarTextMode, inputs.menuBarTextModeUsesPercents, value);
    look.fontPixelSize = fontPixelSizeFor(inputs.menuBarTextModeUsesPercents, value);
    look.figureColor = figureColorFor(inputs.productivityRank, inputs.darkPanel, inputs.menuIsOpen,
                                      inputs.dynamicMenuBarColor, inputs.canObserveThisDayAndTime);
    look.highlighted = inputs.menuIsOpen;
    // A tray item has no label of its own: the tool tip says whose it is.
    look.toolTip = Localizer::text(QStringLiteral("app.name")) + QLatin1Char('\n') + createTooltipText(inputs.values);
    return look;
}

qint64 StatusItemLook::valueForMenuBarTextMode(uint mode, const TodayFigureValues& values)
{
    switch (mode) {
    case todayProductivityPercent:
        return values.productivityPercent;
    case todayProductiveDuration:
        return values.productiveDurationsSum;
    case sixtyMinProductivityPercent:
        return values.sixtyMinProductivityPercent;
    case sixtyMinProductiveDuration:
        return values.sixtyMinProductiveDurationsSum;
    case focusDuration:
        return values.lastFocusDuration;
    case todayTotalDuration:
        return values.allDurationsSum;
    case todayDistractiveDuration:
        return values.distractiveDurationsSum;
    case sixtyMinDistractiveDuration:
        return values.sixtyMinDistractiveDurationsSum;
    case todayNonDistractiveDuration:
        return values.productiveDurationsSum + values.neutralDurationsSum;
    case sixtyMinNonDistractiveDuration:
        return values.sixtyMinProductiveDurationsSum + values.sixtyMinNeutralDurationsSum;
    default:
        return 0;
    }
}

QString StatusItemLook::figureText(uint mode, bool usesPercents, qint64 value)
{
    if (mode == iconOnly)
        return {};
    if (usesPercents)
        return QStringLiteral("%1%").arg(value);
    return TimeTools::durationClockStringHM(value);
}

int StatusItemLook::fontPixelSizeFor(bool usesPercents, qint64 value)
{
    return usesPercents && value > 99 ? threeDigitPercentFontPixelSize : regularFontPixelSize;
}

QColor StatusItemLook::figureColorFor(int rank, bool darkPanel, bool menuIsOpen, bool dynamicColor, bool canObserveNow)
{
    if (menuIsOpen)
        return Qt::white;
    if (!dynamicColor || !canObserveNow)
        return darkPanel ? Qt::white : Qt::black;
    const ThemeManager& theme = ThemeManager::sharedInstance();
    switch (rank) {
    case 0:
        return darkPanel ? theme.distractive() : lightPanelDistractive;
    case 1:
        return darkPanel ? theme.neutral() : lightPanelNeutral;
    default:
        return darkPanel ? theme.productive() : lightPanelProductive;
    }
}

int StatusItemLook::precisionForDuration(qint64 seconds)
{
    return seconds >= 3600 ? 5 : 4;
}

QString StatusItemLook::createTooltipText(const TodayFigureValues& values)
{
    const auto figure = [&values](uint mode) { return valueForMenuBarTextMode(mode, values); };
    const QStringList lines{
        Localizer::text(QStringLiteral("menubar.tooltip.today-productivity"))
            .arg(durationText(figure(todayProductiveDuration)))
            .arg(figure(todayProductivityPercent)),
        Localizer::text(QStringLiteral("menubar.tooltip.60min-productivity"))
            .arg(durationText(figure(sixtyMinProductiveDuration)))
            .arg(figure(sixtyMinProductivityPercent)),
        Localizer::text(QStringLiteral("menubar.tooltip.focus-duration")).arg(durationText(figure(focusDuration))),
        Localizer::text(QStringLiteral("menubar.tooltip.today-total-duration"))
            .arg(durationText(figure(todayTotalDuration))),
    };
    return lines.join(QLatin1Char('\n'));
}
