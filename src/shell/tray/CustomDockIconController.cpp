#include "shell/tray/CustomDockIconController.h"

#include "core/NotificationCenter.h"
#include "core/Notifications.h"
#include "core/State.h"
#include "shell/Brand.h"
#include "shell/tray/DockIconComposer.h"
#include "shell/tray/TrackingStatus.h"
#include "tracking/Model.h"

#include <QGuiApplication>
#include <QPixmap>

DockIconPictures DockIconPictures::standard()
{
    // The centres are the brand picture, drawn at the ring's size so the ring frames it.
    const QImage border(QStringLiteral(":/images/dock-icon-border.png"));
    return {border, Brand::picture(border.size(), false), Brand::picture(border.size(), true)};
}

CustomDockIconController::CustomDockIconController(Model& model, DockIconPictures pictures,
                                                   CustomDockIconServices services, QObject* parent)
    : QObject(parent), m_model(model), m_pictures(std::move(pictures)), m_center(model.notificationCenter()),
      m_setApplicationIcon(services.setApplicationIcon
                               ? std::move(services.setApplicationIcon)
                               : [](const QIcon& icon) { QGuiApplication::setWindowIcon(icon); }),
      m_ordinaryIcon(services.ordinaryIcon.isNull() ? QGuiApplication::windowIcon() : services.ordinaryIcon)
{
    for (const QString& name : {Notifications::dynamicDockIconColorStateChanged, Notifications::privateModeStateChanged,
                                Notifications::idleStateChanged, Notifications::observingSettingsChanged,
                                Notifications::productivityDisplayStateChanged, Notifications::todayTotalsUpdated})
        m_center.observe(name, this, [this](const Notification&) { updateIcon(); });
    updateIcon();
}

CustomDockIconController::~CustomDockIconController()
{
    m_center.removeObserver(this);
}

void CustomDockIconController::updateIcon()
{
    State* state = m_model.state();
    // Nothing is tracked without the settings store: the closed centre in a green ring.
    const bool canObserveNow = state && state->canObserveThisDayAndTime();
    const bool trackingOff = !state || TrackingStatus::isTrackingOff(state->isInPrivateMode(), canObserveNow,
                                                                     state->idle(), state->currentRecord().has_value());
    const DockIconLook look = DockIconLook::decide(trackingOff, state && state->dynamicDockIconColor(), canObserveNow,
                                                   m_model.productivityRank());
    // Every new icon makes the desktop draw it again: the same look keeps the icon it has.
    if (m_lookShown && look == m_look)
        return;
    m_look = look;
    m_lookShown = false;
    if (m_look.centre == DockIconLook::Centre::ordinaryIcon) {
        apply(m_ordinaryIcon);
        return;
    }
    const QImage& centre =
        m_look.centre == DockIconLook::Centre::closed ? m_pictures.closedTemplate : m_pictures.openTemplate;
    const QImage ring = DockIconComposer::createColoredBorder(m_pictures.borderTemplate, m_look.ringColor);
    // A missing picture leaves the icon as it is.
    if (const std::optional<QImage> combined = DockIconComposer::combineCenter(centre, ring))
        apply(QIcon(QPixmap::fromImage(*combined)));
}

void CustomDockIconController::apply(const QIcon& icon)
{
    m_icon = icon;
    m_lookShown = true;
    m_setApplicationIcon(icon);
}
