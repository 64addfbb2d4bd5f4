#pragma once

#include <QHash>
#include <QObject>
#include <QPalette>
#include <QPointer>

class QWidget;

// Keeps the program's own look while the desktop's look changes under it. The program paints its
// light theme itself and gives many widgets colours of their own; the desktop's palette, style and
// theme may change at any time (a colour scheme applied in a settings tool, a switch to a dark mode).
// - Colours a widget set itself stay through a theme change: some desktop theme plugins (qt6ct among
//   them) hand every widget the whole desktop palette when their settings are applied, which would
//   put a dark theme's light text on the program's white cards. What a widget takes from the desktop
//   (fields, menus, the tray's panel) follows the desktop's new palette as before.
// - The application's style keeps its quick tool tips when the desktop replaces it.
// Lives as long as the application's windows; one per process.
class OwnLookKeeper : public QObject {
public:
    // Puts the program's style over the desktop's current one and starts keeping the look.
    OwnLookKeeper();
    ~OwnLookKeeper() override;
    OwnLookKeeper(const OwnLookKeeper&) = delete;
    OwnLookKeeper& operator=(const OwnLookKeeper&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PaletteBefore {
        QPointer<QWidget> widget;
        QPalette palette;
    };

    // The program's style over the application's current style, unless that already is it.
    static void applyOwnStyle();
    void rememberPalette(QWidget& widget);
    void restorePalettes();
    void queueStyleCheck();

    QHash<const QWidget*, PaletteBefore> m_palettesBefore;
    bool m_styleCheckQueued = false;
};
