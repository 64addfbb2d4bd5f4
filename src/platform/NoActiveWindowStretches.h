#pragma once

#include <QList>
#include <QtGlobal>

#include <optional>

// The stretches in which the window manager named no window active, timed on the window system's own
// clock, which dates each of its reports of the active window. A report read late still tells when the
// change happened: how long nothing was active is known however late this process gets to read it.
class NoActiveWindowStretches {
public:
    // What is known of the stretches from one of them on.
    struct Since {
        // The longest of those that ended (ms); 0 when none has: one that goes on may still end in time.
        qint64 longestEndedMs = 0;
    };

    // As many of the latest stretches as a busy desktop has between two tracking passes, and more.
    static constexpr qsizetype kept = 64;

    // The window manager named a window (or none) active, in a report dated on the window system's clock
    // (ms, counting round after 49 days). A report without a date leaves every stretch so far unknown.
    void note(bool windowActive, std::optional<quint32> reportedAtMs);
    // The stretch that goes on now; none while a window is active or when its beginning has no date.
    std::optional<quint64> current() const;
    // The stretches from that one on; none when they are not all known (an undated report since, or
    // more stretches than are kept).
    std::optional<Since> since(quint64 stretch) const;

private:
    void forget();

    struct Stretch {
        quint64 serial = 0;
        quint32 beganAtMs = 0;
        std::optional<qint64> lengthMs;
    };

    QList<Stretch> m_recent;
    // Serials are never given twice, also across forgetting: a stretch forgotten is never taken for a
    // later one.
    quint64 m_nextSerial = 1;
};
