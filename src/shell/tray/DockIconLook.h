#pragma once

#include <QColor>

// Which picture the window icon shows and the colour of its ring. While tracking runs with the
// dynamic colour off, the program's ordinary icon stands; otherwise an open or closed centre inside
// a ring tinted by the day's rank.
struct DockIconLook {
    enum class Centre { ordinaryIcon, open, closed };

    Centre centre = Centre::ordinaryIcon;
    QColor ringColor;

    static DockIconLook decide(bool trackingOff, bool dynamicDockIconColor, bool canObserveNow, int rank);
    bool operator==(const DockIconLook&) const = default;
    // Red or blue for a low or medium day only with the dynamic colour on and within the observed
    // hours; green in every other case.
    static QColor ringColorFor(int rank, bool dynamicDockIconColor, bool canObserveNow);
};
