#pragma once

#include "core/Alert.h"

// An alert that only tells: one button, which Return and Escape both choose.
inline Alert noticeAlert(const QString& message, const QString& informativeText, const QString& buttonTitle,
                         AlertStyle style = AlertStyle::informational)
{
    Alert alert;
    alert.style = style;
    alert.message = message;
    alert.informativeText = informativeText;
    alert.buttonTitles = {buttonTitle};
    alert.returnButton = 0;
    alert.escapeButton = 0;
    return alert;
}
