#pragma once

#include <QObject>

class QWidget;
class QWindow;

// Keeps a window (the console) above all other windows while the user wants it so, and lets it give
// way while another of the program's windows is active: that window, and the questions and save
// panels it opens, are then never hidden under it. Its own dialogs and the program's menus leave it
// where it is; once the user is in another program, or back in the window, it is above all again. The
// level changes on the shown window as it stands, without hiding it.
class KeptOnTop final : public QObject {
    Q_OBJECT
public:
    // The window owns it.
    explicit KeptOnTop(QWidget& window);

    void setWanted(bool wanted);
    bool isWanted() const { return m_wanted; }
    // Whether the window is above the others now: wanted, and not giving way.
    bool isOnTopNow() const;

private:
    void followFocus(QWindow* focused);
    // Whether the focused window is this window or one of its own dialogs.
    bool isOwn(const QWindow& focused) const;
    void applyLevel();

    QWidget& m_window;
    bool m_wanted = false;
    bool m_givingWay = false;
};
