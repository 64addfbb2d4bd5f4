#pragma once

#include "core/LimitPairs.h"

#include <QString>

#include <optional>
#include <span>

// The figures the tray item can show, in the order the App pane lists them, each with the pair of
// limits that colour it.
struct MenuBarTextMode {
    unsigned code = 0;
    // The text keys are "settings.text-mode.<stem>.item" and "settings.text-mode.<stem>.hint".
    const char* stem = "";
    // The store's properties holding the low and the medium limit, their bounds and defaults.
    const LimitPair* limits = &LimitPairs::percent;
    const char* colorsHintKey = "";
    // A separator follows this entry in the list.
    bool separatorAfter = false;

    bool usesPercents() const { return code == 1 || code == 2 || code == 4; }
    // Less is better for the distracting-time figures.
    bool isInverted() const { return code == 8 || code == 9; }
    QString itemKey() const { return QStringLiteral("settings.text-mode.%1.item").arg(QString::fromLatin1(stem)); }
    QString hintKey() const { return QStringLiteral("settings.text-mode.%1.hint").arg(QString::fromLatin1(stem)); }

    // Every mode in list order.
    static std::span<const MenuBarTextMode> all();
    // None for a code outside 1 to 11.
    static std::optional<MenuBarTextMode> forCode(unsigned code);
};
