#pragma once

#include <QtGlobal>

class Cache;
class Clock;
class State;

// The tracked history as a reader that follows it while the tracker writes it (the scheduled export)
// needs it: written out on request, and where it may still change.
class TrackedHistorySource {
public:
    virtual ~TrackedHistorySource() = default;

    // Writes the tracked seconds held in memory; false when some stay unwritten (they are kept).
    virtual bool writeHeldHistory() = 0;
    // The earliest second from which tracked history may still be stored or grow; never after now.
    // While the clock runs on, every tracked span stored that starts before it is final.
    virtual qint64 firstOpenSecond() = 0;
    // The stored rows that start before the time have been read as they are: none of them grows any
    // more, and seconds tracked later go to rows of their own, which start after every stored start.
    virtual void finishRowsStartedBefore(qint64 time) = 0;
};

// The tracked history of the Model's tracker: its history buffer and its current record. All three
// must outlive it.
class ModelTrackedHistory final : public TrackedHistorySource {
public:
    ModelTrackedHistory(const State& state, Cache& cache, const Clock& clock);

    bool writeHeldHistory() override;
    // The next credit goes to the current record and starts at its start (the last pass's whole
    // second, which may lie before now); it grows the buffer's written span when it continues it; a
    // span not written yet (writes held or failed) is stored from its start.
    qint64 firstOpenSecond() override;
    void finishRowsStartedBefore(qint64 time) override;

    // The buffer read, for tests that choose how it writes.
    Cache& cache() const { return m_cache; }

private:
    const State& m_state;
    Cache& m_cache;
    const Clock& m_clock;
};
