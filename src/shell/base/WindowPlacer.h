#pragma once

#include "core/SavedUIState.h"

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QTimer>

#include <optional>

class QWidget;

// Puts a top-level window wholly on one screen, the window manager's frame included, every time it
// is shown: where it was when last hidden, else where the saved UI state keeps it, else centred on
// the screen with the pointer. A place on a screen that is now smaller or gone is moved and, where
// needed, shrunk onto a screen. The window is given at least its minimum size, except on a screen
// smaller than that: there it is shrunk to the screen all the same (its minimum lowered until it is
// placed again with room), so its title bar and buttons stay within reach. The frame's size is
// estimated until the window manager framed the window; once it shows framed (a frame still being
// built, smaller than the window, does not count), a window that still reaches off its screen is
// placed again.
//
// A window kept in the saved UI state has its place written there a moment after it was moved or
// resized (so a drag writes once) and when the program quits.
class WindowPlacer : public QObject {
    Q_OBJECT
public:
    // How long after the last move or resize the place is written.
    static constexpr int saveDelayMs = 1000;

    // The window owns its placer.
    explicit WindowPlacer(QWidget& window);

    // Reads the window's place from the state at its first showing and keeps it there; the state
    // outlives the window.
    void keepGeometryIn(SavedUIState& state, SavedWindow which);

    // Gives the window that geometry (inside its frame, as QWidget::geometry()), grown to the
    // window's minimum size, then shrunk and moved as little as needed for the window and its frame
    // to lie wholly on a screen.
    void place(const QRect& geometry);

    // The window manager's frame around the window: its own once framed, else another shown
    // window's, else a title bar's height above it.
    QMargins frameMargins() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeForShowing();
    void placeAgainOnceFramed();
    void remember();
    void writeToState();
    // The minimum size the window asks for, whatever the placer lowered it to.
    QSize ownMinimumSize() const;
    // Lets the window be as small as that (its own minimum, or less on a small screen).
    void allowMinimumSize(const QSize& allowed);

    QWidget& m_window;
    SavedUIState* m_state = nullptr;
    SavedWindow m_savedWindow = SavedWindow::main;
    // Where the window was while it was last shown.
    std::optional<QRect> m_lastGeometry;
    std::optional<QMargins> m_lastMargins;
    // Where the window was last placed, inside its frame.
    QPoint m_placedAt;
    bool m_checkOnceFramed = false;
    // The window's own minimum size while the placer holds it lowered.
    QSize m_ownMinimum;
    std::optional<QSize> m_loweredMinimum;
    QTimer m_saveTimer;
};
