#pragma once

#include "tracking/BrowserFamily.h"

#include <QtGlobal>

#include <map>
#include <optional>

// How long each browser family has been in front, summed over the passes since the program started,
// without a single report from its extension: what tells an extension that is missing (not installed,
// or kept from reaching the program) from one whose report is on its way.
class ExtensionSilence {
public:
    // Long enough for an extension that works to have reported many times over.
    static constexpr qint64 missingAfterMs = 30'000;

    // A pass finds a browser of the family in front, at the time on the monotonic clock; heard: its
    // extension has reported since the program started.
    void noteInFront(BrowserFamily family, bool heard, qint64 monotonicMs);
    // A pass finds another application in front.
    void noteOtherInFront();

    bool seemsMissing(BrowserFamily family) const;

private:
    // Passes come every few seconds; a longer gap is time the program did not look (another
    // application was in front, or the computer slept), which is not counted.
    static constexpr qint64 longestCountedGapMs = 5'000;

    struct Silence {
        qint64 inFrontMs = 0;
        bool heard = false;
    };
    std::map<BrowserFamily, Silence> m_families;
    struct Pass {
        BrowserFamily family;
        qint64 atMs;
    };
    std::optional<Pass> m_lastInFront;
};
