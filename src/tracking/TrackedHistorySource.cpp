#include "tracking/TrackedHistorySource.h"

#include "core/Clock.h"
#include "core/State.h"
#include "tracking/Cache.h"

#include <algorithm>

ModelTrackedHistory::ModelTrackedHistory(const State& state, Cache& cache, const Clock& clock)
    : m_state(state), m_cache(cache), m_clock(clock)
{
}

bool ModelTrackedHistory::writeHeldHistory()
{
    return m_cache.dumpToDatabase();
}

qint64 ModelTrackedHistory::firstOpenSecond()
{
    qint64 open = m_clock.now();
    const std::optional<SingleHistoryRecord>& current = m_state.currentRecord();
    if (current && current->time())
        open = std::min(open, current->time()->start());
    if (const std::optional<qint64> buffered = m_cache.firstOpenStart(current))
        open = std::min(open, *buffered);
    return open;
}

void ModelTrackedHistory::finishRowsStartedBefore(qint64 time)
{
    // Only the row the buffer wrote last can still grow.
    m_cache.finishRowStartedBefore(time);
}
