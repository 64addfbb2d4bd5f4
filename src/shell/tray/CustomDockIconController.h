#pragma once

#include "shell/tray/DockIconLook.h"

#include <QIcon>
#include <QImage>
#include <QObject>

#include <functional>

class Model;
class NotificationCenter;

struct DockIconPictures {
    QImage borderTemplate;
    QImage openTemplate;
    QImage closedTemplate;

    // The ring "dock-icon-border" from the program's images, around the brand picture (open or closed).
    static DockIconPictures standard();
};

// The notifications are observed on the Model's centre.
struct CustomDockIconServices {
    // Sets the program's icon; QGuiApplication::setWindowIcon when none.
    std::function<void(const QIcon&)> setApplicationIcon;
    // The program's ordinary icon, shown while tracking runs with the dynamic colour off; when none is
    // given, the application icon set before the controller was made.
    QIcon ordinaryIcon;
};

// The program's window icon tells whether tracking runs and how the day goes: an open or closed centre
// inside a ring tinted by the day's rank. With the dynamic colour off the ordinary icon stands while
// tracking runs. It reads today's figures and the settings from the Model only.
class CustomDockIconController : public QObject {
    Q_OBJECT
public:
    // The Model must outlive the controller.
    CustomDockIconController(Model& model, DockIconPictures pictures, CustomDockIconServices services = {},
                             QObject* parent = nullptr);
    ~CustomDockIconController() override;

    // Decides and sets the icon from scratch.
    void updateIcon();

    // What was decided last.
    const DockIconLook& look() const { return m_look; }
    // The last icon set; null while none was set.
    const QIcon& icon() const { return m_icon; }

private:
    void apply(const QIcon& icon);

    Model& m_model;
    DockIconPictures m_pictures;
    NotificationCenter& m_center;
    std::function<void(const QIcon&)> m_setApplicationIcon;
    QIcon m_ordinaryIcon;
    DockIconLook m_look;
    // The icon shows the picture of m_look; the same look is not composed and set again.
    bool m_lookShown = false;
    QIcon m_icon;
};
