/*
 * Overrides one style hint so tool tips wake up after 100 ms, and passes every other hint to the
 * wrapped platform style.
 */
#pragma once

#include <QProxyStyle>

// The platform style with tool tips that appear after 0.1 s.
class ToolTipStyle : public QProxyStyle {
public:
    static constexpr int wakeUpDelayMs = 100;

    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override
    {
        if (hint == QStyle::SH_ToolTip_WakeUpDelay)
            return wakeUpDelayMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
