#pragma once

// A window, or a popover's content, that asks the user about unsaved work when it closes, stores an
// edit only when it closes, or holds its closing back until its work is done. When the program has
// to end at once and nobody may be asked (a signal, the end of the session, a shutdown), it is told
// to settle instead: it keeps what it may keep without the user's word and logs what it drops.
class SettlesWithoutAsking {
public:
    virtual ~SettlesWithoutAsking() = default;
    virtual void settleWithoutAsking() = 0;
};
