#pragma once

class TrackingStatus {
public:
    // Whether tracking is off right now, as the tray item and the window icon show it: during a pause,
    // outside the observed days and hours, and while the user is idle with a span being timed. Idle with
    // nothing being timed still counts as tracking.
    static bool isTrackingOff(bool inPrivateMode, bool canObserveNow, bool idle, bool hasCurrentRecord)
    {
        return inPrivateMode || !canObserveNow || (idle && hasCurrentRecord);
    }
};
