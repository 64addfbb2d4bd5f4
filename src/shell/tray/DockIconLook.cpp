#include "shell/tray/DockIconLook.h"

namespace {

const QColor lowDayRing(255, 84, 84);
const QColor mediumDayRing(0, 180, 255);
const QColor highDayRing(133, 206, 19);

} // namespace

DockIconLook DockIconLook::decide(bool trackingOff, bool dynamicDockIconColor, bool canObserveNow, int rank)
{
    DockIconLook look;
    if (trackingOff)
        look.centre = Centre::closed;
    else if (dynamicDockIconColor)
        look.centre = Centre::open;
    if (look.centre != Centre::ordinaryIcon)
        look.ringColor = ringColorFor(rank, dynamicDockIconColor, canObserveNow);
    return look;
}

QColor DockIconLook::ringColorFor(int rank, bool dynamicDockIconColor, bool canObserveNow)
{
    if (!dynamicDockIconColor || !canObserveNow)
        return highDayRing;
    switch (rank) {
    case 0:
        return lowDayRing;
    case 1:
        return mediumDayRing;
    default:
        return highDayRing;
    }
}
