#pragma once

#include "shell/tray/StatusBarMenuModel.h"
#include "shell/tray/StatusItemLook.h"

#include <QHash>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>

class Model;
class NotificationCenter;

// The notifications are observed and posted on the Model's centre, and "now" (for a pause until the
// day ends) is the Model's clock.
struct StatusBarMenuServices {
    // Quits the program; QCoreApplication::quit when none.
    std::function<void()> quit;
    // Whether the panel behind the item is dark; read from the application palette when none.
    std::function<bool()> darkPanel;
    // The pause lengths; the program's own table when left empty.
    PauseChoices pauseChoices;
};

// The tray item: today's figure in the colour of the day drawn into the icon, a tool tip that sums up
// today, and a menu to show the main window, pause or resume tracking, and quit. It reads today's
// figures and the settings and changes nothing but the pause. A click opens the main window when the
// settings ask for it and the menu otherwise; the menu is always complete, since some hosts only ever
// open it.
class StatusBarMenu : public QObject {
    Q_OBJECT
public:
    // The Model must outlive the item.
    explicit StatusBarMenu(Model& model, StatusBarMenuServices services = {}, QObject* parent = nullptr);
    ~StatusBarMenu() override;

    // Creates the tray item on first use, then redraws.
    void updateStatusItem();
    // Redraws the icon and the tool tip from today's figures and the settings.
    void updateProductivityValue();
    // Lays the menu out for the pause state: the pause entry (no pause running) or the resume entry
    // (during a pause) second.
    void updatePauseItem();

    // Shows a message in a balloon from the tray item: how notifications reach the user where the
    // desktop has no notification service. A tray without a host shows nothing.
    void showMessage(const QString& title, const QString& text);

    QMenu& menu() { return m_menu; }
    QMenu& pauseSubmenu() { return *m_pauseSubmenu; }
    QSystemTrayIcon* statusItem() const { return m_statusItem.get(); }
    // What the item shows now.
    const StatusItemLook& look() const { return m_look; }
    const QIcon& icon() const { return m_icon; }
    bool menuIsOpen() const { return m_menuIsOpen; }

    // The menu's actions, also for the tray's own click handling.
    void onShowWindowOption();
    void onPauseStartOption(int tag);
    void onPauseStopOption();
    void onQuitOption();
    // A click (trigger) or another activation of the tray item.
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    void onDarkModeChanged();

signals:
    // A message went to the tray item's balloon.
    void messageShown(const QString& title, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenu();
    void observe();
    StatusItemInputs currentInputs() const;
    static bool paletteIsDark();

    Model& m_model;
    NotificationCenter& m_center;
    std::function<bool()> m_darkPanel;
    StatusBarMenuActions m_actions;
    QMenu m_menu;
    QPointer<QMenu> m_pauseSubmenu;
    // The main menu's entries by kind, owned by the menu; the pause entry carries the submenu.
    QHash<StatusMenuEntry::Kind, QAction*> m_items;
    std::unique_ptr<QSystemTrayIcon> m_statusItem;
    StatusItemLook m_look;
    // The item shows the picture of m_look; a look that draws the same is not painted again.
    bool m_lookShown = false;
    QIcon m_icon;
    bool m_menuIsOpen = false;
};
