#pragma once

#include "shell/tray/PauseChoices.h"

#include <QList>
#include <QString>

#include <functional>

class NotificationCenter;
class State;

// One row of the tray menu.
struct StatusMenuEntry {
    enum class Kind { showWindow, pause, resume, separator, quit };

    Kind kind = Kind::separator;
    // The label's text key; empty for a separator.
    QString titleKey;
};

// One row of the pause submenu: a pause length with its choice number as tag, or a separator (tag 0).
struct PauseMenuEntry {
    int tag = 0;
    QString title;
    bool isSeparator() const { return tag == 0; }
};

// The tray menu's structure. The menu always holds the main-window entry, since some tray hosts only
// ever open the menu and never pass a click on.
class StatusBarMenuModel {
public:
    static constexpr int pauseChoiceCount = 9;

    // Show window, then pause (no pause running) or resume (during a pause), a separator, quit.
    static QList<StatusMenuEntry> mainEntries(bool inPrivateMode);
    // The nine pause lengths tagged 1..9, with a separator after the fourth and after the eighth.
    static QList<PauseMenuEntry> pauseEntries(const PauseChoices& choices);
};

// What the tray menu's entries do. Only pauses are changed; the main window and quitting are asked for.
class StatusBarMenuActions {
public:
    // The state and the centre must outlive this object. Without a state no pause starts or ends.
    StatusBarMenuActions(State* state, PauseChoices choices, NotificationCenter& center, std::function<void()> quit);

    // Asks for the main window ("showMainWindow").
    void onShowWindowOption();
    // Starts a pause of the tagged length; does nothing during a pause. True when a pause started.
    bool onPauseStartOption(int tag);
    // Ends a running pause; does nothing otherwise. True when a pause ended.
    bool onPauseStopOption();
    // Quits at once, without asking.
    void onQuitOption();

    const PauseChoices& choices() const { return m_choices; }

private:
    State* m_state;
    PauseChoices m_choices;
    NotificationCenter& m_center;
    std::function<void()> m_quit;
};
