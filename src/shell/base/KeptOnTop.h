#pragma once

#include <QObject>

class QWidget;
class QWindow;

// Keeps a window above all other windows while it is wanted so, and lets it give way, as its rule says,
// to what of the program must never be hidden under it. The level changes on the shown window as it
// stands, without hiding it.
class KeptOnTop final : public QObject {
    Q_OBJECT
public:
    enum class GivingWay {
        // While another of the program's windows is active (the console): that window and its questions
        // come up above it. Its own dialogs and the program's menus leave it where it is; once the user is
        // in another program, or back in the window, it is above all again.
        toActiveWindows,
        // Only while one of the program's questions or save panels is open, which blocks every other
        // window until it is answered (the manual-time offer, which stays above the window the user works
        // in): the question comes up above it, whichever window it belongs to, and once none is open it
        // is above all again.
        toQuestions,
    };

    // The window owns it.
    explicit KeptOnTop(QWidget& window, GivingWay givingWay = GivingWay::toActiveWindows);

    void setWanted(bool wanted);
    bool isWanted() const { return m_wanted; }
    // Whether the window is above the others now: wanted, and not giving way.
    bool isOnTopNow() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followFocus(QWindow* focused);
    // Whether the focused window is this window or one of its own dialogs.
    bool isOwn(const QWindow& focused) const;
    void applyLevel();

    QWidget& m_window;
    bool m_wanted = false;
    bool m_givingWay = false;
};
