#include "app/OwnLookKeeper.h"

#include "app/ToolTipStyle.h"
#include "core/Log.h"

#include <QApplication>
#include <QEvent>
#include <QStyle>
#include <QWidget>

#include <utility>

OwnLookKeeper::OwnLookKeeper()
{
    applyOwnStyle();
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

OwnLookKeeper::~OwnLookKeeper()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

void OwnLookKeeper::applyOwnStyle()
{
    QStyle* current = QApplication::style();
    if (!current || current->styleHint(QStyle::SH_ToolTip_WakeUpDelay) == ToolTipStyle::wakeUpDelayMs)
        return;
    // The proxy takes the current style over, so the application does not delete it when the proxy
    // takes its place.
    QApplication::setStyle(new ToolTipStyle(current));
}

bool OwnLookKeeper::eventFilter(QObject* watched, QEvent* event)
{
    // A theme change reaches each widget before anything the theme sets on it afterwards in the same
    // turn of the event loop: what the widget shows then is its own look.
    if (event->type() == QEvent::ThemeChange && watched->isWidgetType())
        rememberPalette(*static_cast<QWidget*>(watched));
    else if (event->type() == QEvent::StyleChange && watched->isWidgetType())
        queueStyleCheck();
    return QObject::eventFilter(watched, event);
}

void OwnLookKeeper::rememberPalette(QWidget& widget)
{
    const auto known = m_palettesBefore.constFind(&widget);
    if (known != m_palettesBefore.constEnd() && known->widget)
        return;
    if (m_palettesBefore.isEmpty())
        QMetaObject::invokeMethod(this, &OwnLookKeeper::restorePalettes, Qt::QueuedConnection);
    // The palette keeps which colours the widget set itself; only those are put back, the others
    // follow the desktop's palette again.
    m_palettesBefore.insert(&widget, {&widget, widget.palette()});
}

void OwnLookKeeper::restorePalettes()
{
    const QHash<const QWidget*, PaletteBefore> before = std::exchange(m_palettesBefore, {});
    int restored = 0;
    for (const PaletteBefore& each : before) {
        if (!each.widget)
            continue;
        const QPalette now = each.widget->palette();
        if (now == each.palette && now.resolveMask() == each.palette.resolveMask())
            continue;
        each.widget->setPalette(each.palette);
        ++restored;
    }
    if (restored > 0)
        Log::info(QStringLiteral("The desktop's theme set its colours on %1 widgets; they keep the program's own")
                      .arg(restored));
}

void OwnLookKeeper::queueStyleCheck()
{
    if (m_styleCheckQueued)
        return;
    m_styleCheckQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_styleCheckQueued = false;
            // A style sheet the desktop set wraps the style in one of Qt's own; the program leaves it be.
            if (qApp->styleSheet().isEmpty())
                applyOwnStyle();
        },
        Qt::QueuedConnection);
}
