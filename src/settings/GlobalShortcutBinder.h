#pragma once

#include <QObject>

#include <memory>

class Model;
class X11GlobalShortcut;

// Keeps the stored show-window shortcut grabbed: the one stored at start, then each one stored
// later. Pressing it, in any application, posts "showMainWindow".
class GlobalShortcutBinder : public QObject {
    Q_OBJECT
public:
    GlobalShortcutBinder(Model& model, std::unique_ptr<X11GlobalShortcut> shortcut, QObject* parent = nullptr);
    ~GlobalShortcutBinder() override;

    X11GlobalShortcut& shortcut() const { return *m_shortcut; }

private:
    void bindStored();

    Model& m_model;
    std::unique_ptr<X11GlobalShortcut> m_shortcut;
};
