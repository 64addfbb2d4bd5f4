#include "shell/tray/StatusBarMenu.h"

#include "core/Clock.h"
#include "core/Localizer.h"
#include "core/NotificationCenter.h"
#include "core/Notifications.h"
#include "core/State.h"
#include "shell/tray/TrayIconPainter.h"
#include "tracking/Model.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace {

const char* const tagProperty = "tag";

PauseChoices pauseChoicesOf(const StatusBarMenuServices& services, const Clock& clock)
{
    if (services.pauseChoices.name && services.pauseChoices.minutes)
        return services.pauseChoices;
    return PauseChoices::standard(clock);
}

std::function<void()> quitOf(const StatusBarMenuServices& services)
{
    if (services.quit)
        return services.quit;
    return [] { QCoreApplication::quit(); };
}

} // namespace

StatusBarMenu::StatusBarMenu(Model& model, StatusBarMenuServices services, QObject* parent)
    : QObject(parent), m_model(model), m_center(model.notificationCenter()),
      m_darkPanel(services.darkPanel ? services.darkPanel : &StatusBarMenu::paletteIsDark),
      m_actions(model.state(), pauseChoicesOf(services, model.clock()), m_center, quitOf(services))
{
    m_menu.setTitle(QString());
    createMenu();
    connect(&m_menu, &QMenu::aboutToShow, this, [this] {
        updatePauseItem();
        m_menuIsOpen = true;
        updateProductivityValue();
    });
    connect(&m_menu, &QMenu::aboutToHide, this, [this] {
        m_menuIsOpen = false;
        updateProductivityValue();
    });
    updateStatusItem();
    observe();
}

StatusBarMenu::~StatusBarMenu()
{
    m_center.removeObserver(this);
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
    // The menu goes after this object's own part: it must no longer call back.
    disconnect(&m_menu, nullptr, this, nullptr);
}

void StatusBarMenu::observe()
{
    const auto redraw = [this](const Notification&) { updateProductivityValue(); };
    for (const QString& name : {Notifications::dynamicMenuBarColorStateChanged, Notifications::idleStateChanged,
                                Notifications::observingSettingsChanged, Notifications::todayTotalsUpdated})
        m_center.observe(name, this, redraw);
    // A pause also changes the menu's second entry.
    m_center.observe(Notifications::privateModeStateChanged, this, [this](const Notification&) {
        updatePauseItem();
        updateProductivityValue();
    });
    m_center.observe(Notifications::productivityDisplayStateChanged, this,
                     [this](const Notification&) { updateStatusItem(); });
    // The panel follows the desktop's light or dark look, which reaches the program as a new
    // application palette; only the application object itself hears of it whatever is shown.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

bool StatusBarMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance() &&
        (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::ThemeChange))
        onDarkModeChanged();
    return QObject::eventFilter(watched, event);
}

void StatusBarMenu::createMenu()
{
    using Kind = StatusMenuEntry::Kind;
    const auto item = [this](Kind kind, void (StatusBarMenu::*handler)()) {
        auto* made = new QAction(&m_menu);
        connect(made, &QAction::triggered, this, handler);
        m_items.insert(kind, made);
    };
    item(Kind::showWindow, &StatusBarMenu::onShowWindowOption);
    item(Kind::resume, &StatusBarMenu::onPauseStopOption);
    item(Kind::quit, &StatusBarMenu::onQuitOption);
    auto* separator = new QAction(&m_menu);
    separator->setSeparator(true);
    m_items.insert(Kind::separator, separator);

    m_pauseSubmenu = new QMenu(&m_menu);
    for (const PauseMenuEntry& entry : StatusBarMenuModel::pauseEntries(m_actions.choices())) {
        if (entry.isSeparator()) {
            m_pauseSubmenu->addSeparator();
            continue;
        }
        QAction* pause = m_pauseSubmenu->addAction(entry.title);
        pause->setProperty(tagProperty, entry.tag);
        connect(pause, &QAction::triggered, this, [this, tag = entry.tag] { onPauseStartOption(tag); });
    }
    m_items.insert(Kind::pause, m_pauseSubmenu->menuAction());
    updatePauseItem();
}

void StatusBarMenu::updatePauseItem()
{
    QList<QAction*> wanted;
    const State* state = m_model.state();
    for (const StatusMenuEntry& entry : StatusBarMenuModel::mainEntries(state && state->isInPrivateMode())) {
        QAction* action = m_items.value(entry.kind);
        if (!entry.titleKey.isEmpty())
            action->setText(Localizer::text(entry.titleKey));
        wanted.append(action);
    }
    if (m_menu.actions() == wanted)
        return;
    for (QAction* action : m_menu.actions())
        m_menu.removeAction(action);
    m_menu.addActions(wanted);
}

void StatusBarMenu::updateStatusItem()
{
    const bool creating = !m_statusItem;
    if (creating) {
        m_lookShown = false;
        m_statusItem = std::make_unique<QSystemTrayIcon>();
        m_statusItem->setContextMenu(&m_menu);
        connect(m_statusItem.get(), &QSystemTrayIcon::activated, this, &StatusBarMenu::onActivated);
    }
    updateProductivityValue();
    // Shown once it has its picture, so the host never gets an empty item.
    if (creating)
        m_statusItem->show();
}

StatusItemInputs StatusBarMenu::currentInputs() const
{
    StatusItemInputs inputs;
    inputs.values = TodayFigureValues::fromTotals(m_model.todayDynamicTotals().get());
    inputs.productivityRank = m_model.productivityRank();
    inputs.darkPanel = m_darkPanel();
    inputs.menuIsOpen = m_menuIsOpen;
    State* state = m_model.state();
    if (!state) {
        // Nothing is tracked without the settings store: the closed pictogram in the plain colour.
        inputs.canObserveThisDayAndTime = false;
        return inputs;
    }
    inputs.menuBarTextMode = state->menuBarTextMode();
    inputs.menuBarTextModeUsesPercents = state->menuBarTextModeUsesPercents();
    inputs.dynamicMenuBarColor = state->dynamicMenuBarColor();
    inputs.canObserveThisDayAndTime = state->canObserveThisDayAndTime();
    inputs.inPrivateMode = state->isInPrivateMode();
    inputs.idle = state->idle();
    inputs.hasCurrentRecord = state->currentRecord().has_value();
    return inputs;
}

void StatusBarMenu::updateProductivityValue()
{
    const StatusItemLook look = StatusItemLook::decide(currentInputs());
    // Every new picture makes the panel draw the item again: one that looks the same is not sent.
    const bool samePicture = m_lookShown && look.drawsLike(m_look);
    const bool sameToolTip = m_lookShown && look.toolTip == m_look.toolTip;
    m_look = look;
    if (!samePicture)
        m_icon = TrayIconPainter::icon(m_look);
    if (!m_statusItem)
        return;
    if (!samePicture)
        m_statusItem->setIcon(m_icon);
    if (!sameToolTip)
        m_statusItem->setToolTip(m_look.toolTip);
    m_lookShown = true;
}

void StatusBarMenu::onShowWindowOption()
{
    m_actions.onShowWindowOption();
}

void StatusBarMenu::onPauseStartOption(int tag)
{
    if (m_actions.onPauseStartOption(tag))
        updatePauseItem();
}

void StatusBarMenu::onPauseStopOption()
{
    if (m_actions.onPauseStopOption())
        updatePauseItem();
}

void StatusBarMenu::onQuitOption()
{
    m_actions.onQuitOption();
}

void StatusBarMenu::onActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason != QSystemTrayIcon::Trigger)
        return;
    const State* state = m_model.state();
    if (!state || state->menuBarItemOpensApp())
        onShowWindowOption();
    else
        m_menu.popup(QCursor::pos());
}

void StatusBarMenu::onDarkModeChanged()
{
    // The panel's own look changed: the picture is drawn afresh for it.
    m_lookShown = false;
    updateProductivityValue();
}

bool StatusBarMenu::paletteIsDark()
{
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

void StatusBarMenu::showMessage(const QString& title, const QString& text)
{
    m_statusItem->showMessage(title, text, m_icon);
    emit messageShown(title, text);
}
