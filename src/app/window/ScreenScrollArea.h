#pragma once

#include <QScrollArea>

// Holds one screen of the main window. The screen takes the whole area, and never less than it
// needs: in a window smaller than what the screen holds it scrolls, by the wheel or its scroll
// bars, so every part of it can be reached; with room there is no scroll bar and the screen looks
// as it would on its own. The area paints nothing itself: the window's background shows through.
class ScreenScrollArea : public QScrollArea {
    Q_OBJECT
public:
    // Takes the screen as its content, at the size the screen has now.
    explicit ScreenScrollArea(QWidget& screen, QWidget* parent = nullptr);

    QWidget& screen() const { return m_screen; }

private:
    QWidget& m_screen;
};
