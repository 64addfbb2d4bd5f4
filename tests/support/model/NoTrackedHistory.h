#pragma once

#include "core/Clock.h"
#include "tracking/TrackedHistorySource.h"

// Tracked history where nothing is tracked: nothing is held, and time may be stored from now on.
class NoTrackedHistory final : public TrackedHistorySource {
public:
    explicit NoTrackedHistory(const Clock& clock) : m_clock(clock) {}

    bool writeHeldHistory() override { return true; }
    qint64 firstOpenSecond() override { return m_clock.now(); }
    void finishRowsStartedBefore(qint64) override {}

private:
    const Clock& m_clock;
};
