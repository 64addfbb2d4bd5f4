#pragma once

#include "shell/tray/TodayFigureValues.h"

#include <QColor>
#include <QString>

// Everything the tray item's picture and tool tip depend on.
struct StatusItemInputs {
    uint menuBarTextMode = 2;
    bool menuBarTextModeUsesPercents = true;
    TodayFigureValues values;
    // 0, 1 or 2; any other value draws like 2.
    int productivityRank = 2;
    bool darkPanel = false;
    bool menuIsOpen = false;
    bool dynamicMenuBarColor = true;
    bool canObserveThisDayAndTime = true;
    bool inPrivateMode = false;
    bool idle = false;
    bool hasCurrentRecord = false;
};

// What the tray item shows: a pictogram (open or closed), optionally today's figure in the colour of
// the day, and a four-line tool tip. Plain decisions; the tray code only draws the result.
struct StatusItemLook {
    static constexpr int regularFontPixelSize = 12;
    static constexpr int threeDigitPercentFontPixelSize = 11;

    // The closed pictogram: tracking is off.
    bool trackingOff = false;
    // The figure as text; empty when the item shows the pictogram only.
    QString figure;
    int fontPixelSize = regularFontPixelSize;
    // The figure's colour; the tray item draws the figure on a badge of this colour.
    QColor figureColor;
    // Drawn on a highlight while its menu is open.
    bool highlighted = false;
    // The program's name, then the four lines of today's figures.
    QString toolTip;

    static StatusItemLook decide(const StatusItemInputs& inputs);
    // Whether both draw the same picture (the tool tip is no part of it).
    bool drawsLike(const StatusItemLook& other) const
    {
        return trackingOff == other.trackingOff && figure == other.figure && fontPixelSize == other.fontPixelSize &&
               figureColor == other.figureColor && highlighted == other.highlighted;
    }

    // The figure a text mode shows (1..11); 0 for any other mode and for mode 1.
    static qint64 valueForMenuBarTextMode(uint mode, const TodayFigureValues& values);
    // "73%" in a percentage mode, "HH:MM" in the others; empty in mode 1 (pictogram only).
    static QString figureText(uint mode, bool usesPercents, qint64 value);
    // A percentage over 99 is set one size smaller so its three digits fit.
    static int fontPixelSizeFor(bool usesPercents, qint64 value);
    // White on a dark panel and while the menu is open, black otherwise; with the dynamic colour on
    // and within the observed hours the colour of the day's rank.
    static QColor figureColorFor(int rank, bool darkPanel, bool menuIsOpen, bool dynamicColor, bool canObserveNow);
    // 5 (hours and minutes) from an hour on, else 4 (down to seconds).
    static int precisionForDuration(qint64 seconds);
    // Today's productive time and share, the last 60 minutes' productive time and share, the focus
    // run and today's total, one per line.
    static QString createTooltipText(const TodayFigureValues& values);
};
