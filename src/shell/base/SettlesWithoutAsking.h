#pragma once

// A window, or a popover's content, that asks the user about unsaved work when it closes, stores an
// edit only when it closes, or holds its closing back until its work is done. When the program has
// to end at once and nobody may be asked (a signal, the end of the session, a shutdown), it is told
// to settle instead: it keeps what it may keep without the user's word and logs what it drops.
//
// Quitting asks every such window before any of them goes, so that one kept open ends the quit with
// every window as it was: first each agrees or refuses, and only once all agreed is each settled
// for the quit and hidden, asking nothing again.
class SettlesWithoutAsking {
public:
    virtual ~SettlesWithoutAsking() = default;
    virtual void settleWithoutAsking() = 0;

    // Asks the user about the work as closing would and keeps what the answer keeps (saves, finalizes),
    // but stays open; false when the window is to stay open. A window that closes without asking, or
    // holds nothing back, agrees without a word.
    virtual bool agreeToQuit() { return true; }

    // All agreed and the program quits: what closing would drop unasked is kept or named in the log, as
    // when the program ends without asking. A window that asked has had the user's answer already.
    virtual void settleForQuit() { settleWithoutAsking(); }
};
