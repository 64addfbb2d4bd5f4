#include "tracking/BrowserWindowPrivacy.h"

void BrowserWindowPrivacy::noteTitleMark(const Window& window)
{
    if (isKnowable(window))
        m_windows[keyOf(window)].titleMarked = true;
}

void BrowserWindowPrivacy::noteReport(const Window& window, bool isPrivate)
{
    if (!isKnowable(window))
        return;
    Knowledge& knowledge = m_windows[keyOf(window)];
    knowledge.reported = true;
    if (isPrivate)
        knowledge.reportedPrivate = true;
    else
        knowledge.titleMarked = false;
}

bool BrowserWindowPrivacy::isPrivate(const Window& window) const
{
    const Knowledge knowledge = m_windows.value(keyOf(window));
    return knowledge.reportedPrivate || knowledge.titleMarked;
}

bool BrowserWindowPrivacy::hasReport(const Window& window) const
{
    return m_windows.value(keyOf(window)).reported;
}
