#include "shell/tray/StatusBarMenuModel.h"

#include "core/NotificationCenter.h"
#include "core/Notifications.h"
#include "core/State.h"

QList<StatusMenuEntry> StatusBarMenuModel::mainEntries(bool inPrivateMode)
{
    using Kind = StatusMenuEntry::Kind;
    return {
        {Kind::showWindow, QStringLiteral("menubar.show-window")},
        inPrivateMode ? StatusMenuEntry{Kind::resume, QStringLiteral("menubar.pause.stop")}
                      : StatusMenuEntry{Kind::pause, QStringLiteral("menubar.pause.start")},
        {Kind::separator, QString()},
        {Kind::quit, QStringLiteral("menubar.quit")},
    };
}

QList<PauseMenuEntry> StatusBarMenuModel::pauseEntries(const PauseChoices& choices)
{
    QList<PauseMenuEntry> entries;
    for (int tag = 1; tag <= pauseChoiceCount; ++tag) {
        entries.append(PauseMenuEntry{tag, choices.name(tag).value_or(QString())});
        if (tag == 4 || tag == 8)
            entries.append(PauseMenuEntry{});
    }
    return entries;
}

StatusBarMenuActions::StatusBarMenuActions(State* state, PauseChoices choices, NotificationCenter& center,
                                           std::function<void()> quit)
    : m_state(state), m_choices(std::move(choices)), m_center(center), m_quit(std::move(quit))
{
}

void StatusBarMenuActions::onShowWindowOption()
{
    m_center.post(Notifications::showMainWindow);
}

bool StatusBarMenuActions::onPauseStartOption(int tag)
{
    if (!m_state || m_state->isInPrivateMode())
        return false;
    m_state->enterPrivateModeFor(m_choices.minutes(tag, m_state->dayStartTime()));
    return true;
}

bool StatusBarMenuActions::onPauseStopOption()
{
    if (!m_state || !m_state->isInPrivateMode())
        return false;
    m_state->exitPrivateMode();
    return true;
}

void StatusBarMenuActions::onQuitOption()
{
    if (m_quit)
        m_quit();
}
