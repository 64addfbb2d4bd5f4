/*
 * Sums per browser family the time in front between consecutive passes that both found that
 * family, and notes whether its extension was ever heard. An unheard family counts as missing
 * after 30 s in front.
 */
#include "tracking/ExtensionSilence.h"

void ExtensionSilence::noteInFront(BrowserFamily family, bool heard, qint64 monotonicMs)
{
    Silence& silence = m_families[family];
    silence.heard = silence.heard || heard;
    if (m_lastInFront && m_lastInFront->family == family) {
        const qint64 gap = monotonicMs - m_lastInFront->atMs;
        // For example, passes at 10 000 and 13 000 ms add 3 000 ms, while a 7 000 ms gap adds
        // nothing.
        if (gap > 0 && gap <= longestCountedGapMs)
            silence.inFrontMs += gap;
    }
    m_lastInFront = Pass{family, monotonicMs};
}

void ExtensionSilence::noteOtherInFront()
{
    m_lastInFront.reset();
}

bool ExtensionSilence::seemsMissing(BrowserFamily family) const
{
    const auto found = m_families.find(family);
    return found != m_families.end() && !found->second.heard && found->second.inFrontMs >= missingAfterMs;
}
