#include "platform/NoActiveWindowStretches.h"

#include <algorithm>

void NoActiveWindowStretches::note(bool windowActive, std::optional<quint32> reportedAtMs)
{
    if (!reportedAtMs) {
        forget();
        return;
    }
    const bool goesOn = !m_recent.isEmpty() && !m_recent.last().lengthMs;
    if (windowActive && goesOn) {
        // Unsigned, so that a clock that counted round in between still gives the length.
        m_recent.last().lengthMs = static_cast<quint32>(*reportedAtMs - m_recent.last().beganAtMs);
    } else if (!windowActive && !goesOn) {
        m_recent.append(Stretch{m_nextSerial++, *reportedAtMs, std::nullopt});
        if (m_recent.size() > kept)
            m_recent.removeFirst();
    }
}

void NoActiveWindowStretches::forget()
{
    m_recent.clear();
}

std::optional<quint64> NoActiveWindowStretches::current() const
{
    if (m_recent.isEmpty() || m_recent.last().lengthMs)
        return std::nullopt;
    return m_recent.last().serial;
}

std::optional<NoActiveWindowStretches::Since> NoActiveWindowStretches::since(quint64 stretch) const
{
    const auto first = std::find_if(m_recent.cbegin(), m_recent.cend(),
                                    [stretch](const Stretch& kept) { return kept.serial == stretch; });
    if (first == m_recent.cend())
        return std::nullopt;
    Since known;
    for (auto it = first; it != m_recent.cend(); ++it) {
        if (it->lengthMs)
            known.longestEndedMs = std::max(known.longestEndedMs, *it->lengthMs);
    }
    return known;
}
