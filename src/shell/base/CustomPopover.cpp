#include "shell/base/CustomPopover.h"

#include "shell/base/PopoverContent.h"
#include "shell/kit/KitPainting.h"
#include "shell/kit/ThemeManager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <utility>

CustomPopover::CustomPopover(PopoverContent* content, QWidget* parent, Presentation presentation)
    : QWidget(parent, presentation == Presentation::popup ? Qt::Popup | Qt::FramelessWindowHint : Qt::Widget),
      m_content(content), m_presentation(presentation)
{
    // A notice waits, hidden, until the program has something to say.
    if (m_presentation == Presentation::insideWindow)
        hide();
    // The theme's colours for everything inside, so its fields read alike on light and dark desktops.
    QPalette palette = KitPainting::controlPalette(this->palette());
    palette.setColor(QPalette::Window, ThemeManager::sharedInstance().background());
    setPalette(palette);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(borderWidth, borderWidth, borderWidth, borderWidth);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (m_content) {
        layout->addWidget(m_content);
        m_content->setPopover(this);
    }
}

CustomPopover::~CustomPopover() = default;

bool CustomPopover::showRelativeToRect(const QRect& rect, QWidget* view, Edge preferredEdge)
{
    if (!view || !view->isVisible() || view->window()->isMinimized())
        return false;
    const bool inside = m_presentation == Presentation::insideWindow;
    if (inside && !isInParent(*view))
        return false;
    // The same popover opened again before its last closing was reported: report it first, so
    // the content always sees one disappearance before the next appearance.
    if (m_disappearancePending)
        reportDisappearance();
    if (m_content)
        m_content->viewWillAppear();
    adjustSize();
    m_anchor = QRect(view->mapToGlobal(rect.topLeft()), rect.size());
    m_anchorView = view;
    m_anchorRect = rect;
    m_anchorIsWholeView = rect == view->rect();
    m_preferredEdge = preferredEdge;
    const QScreen* screen = QGuiApplication::screenAt(m_anchor.center());
    if (!screen)
        screen = view->screen();
    m_screenArea = screen ? screen->availableGeometry() : QRect(m_anchor.topLeft(), size());
    place();
    // Over the window's other children.
    if (inside)
        raise();
    show();
    if (m_content)
        m_content->viewDidAppear();
    return true;
}

bool CustomPopover::isInParent(const QWidget& view) const
{
    const QWidget* window = parentWidget();
    return window && (&view == window || window->isAncestorOf(&view));
}

void CustomPopover::place()
{
    if (m_presentation == Presentation::popup) {
        move(placement(m_anchor, size(), m_screenArea, m_preferredEdge));
        return;
    }
    const QWidget* window = parentWidget();
    if (!m_anchorView || !isInParent(*m_anchorView))
        return;
    // Anchored to a whole view, it follows the view's size.
    const QRect rect = m_anchorIsWholeView ? m_anchorView->rect() : m_anchorRect;
    const QRect anchor(m_anchorView->mapTo(window, rect.topLeft()), rect.size());
    move(placement(anchor, size(), window->rect(), m_preferredEdge));
}

void CustomPopover::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Content that grows or shrinks while shown (a row that appears) keeps the popover at its anchor.
    if (isVisible())
        place();
}

namespace {

// One axis of an anchor, a popover and the screen area: where each starts and how long it is.
struct Span {
    int start;
    int length;
};

// Where the popover starts on the axis it leaves the anchor along: after the anchor or before it,
// the preferred way unless only the other one fits.
int beside(Span anchor, int length, Span screen, bool preferAfter)
{
    const int after = anchor.start + anchor.length + CustomPopover::gap;
    const int before = anchor.start - CustomPopover::gap - length;
    const bool fitsAfter = after + length <= screen.start + screen.length;
    const bool fitsBefore = before >= screen.start;
    if (preferAfter)
        return fitsAfter || !fitsBefore ? after : before;
    return fitsBefore || !fitsAfter ? before : after;
}

// Where a popover below or above the anchor starts horizontally: centred on it.
int centred(Span anchor, int length)
{
    return anchor.start + anchor.length / 2 - length / 2;
}

int keptInside(int start, int length, Span screen)
{
    return qMax(screen.start, qMin(start, screen.start + screen.length - length));
}

} // namespace

QPoint CustomPopover::placement(const QRect& anchor, const QSize& size, const QRect& screen, Edge preferredEdge)
{
    const Span anchorX{anchor.x(), anchor.width()};
    const Span anchorY{anchor.y(), anchor.height()};
    const Span screenX{screen.x(), screen.width()};
    const Span screenY{screen.y(), screen.height()};
    const bool sideways = preferredEdge == Edge::left || preferredEdge == Edge::right;
    const int x = sideways ? beside(anchorX, size.width(), screenX, preferredEdge == Edge::right)
                           : centred(anchorX, size.width());
    // Beside the anchor, level with its top.
    const int y = sideways ? anchorY.start : beside(anchorY, size.height(), screenY, preferredEdge == Edge::below);
    return {keptInside(x, size.width(), screenX), keptInside(y, size.height(), screenY)};
}

void CustomPopover::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_escapeMeantForAList = false;
    qApp->installEventFilter(this);
}

bool CustomPopover::eventFilter(QObject* watched, QEvent* event)
{
    if (m_presentation == Presentation::insideWindow)
        return closesNoticeOn(watched, event) || QWidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const bool escape = static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel);
    const QWidget* openPopup = QApplication::activePopupWidget();
    if (type == QEvent::ShortcutOverride) {
        if (escape && openPopup && openPopup != this)
            m_escapeMeantForAList = true;
        return QWidget::eventFilter(watched, event);
    }
    // A combo box's list closes as Escape is first offered to it, and the key press itself then
    // comes to the popover as if nothing had been open: it is dropped, so only the list closes.
    // A list still open takes the key press itself.
    const bool meantForAList = std::exchange(m_escapeMeantForAList, false);
    if (escape && meantForAList && openPopup == this) {
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool CustomPopover::closesNoticeOn(QObject* watched, QEvent* event)
{
    const QWidget* widget = qobject_cast<const QWidget*>(watched);
    const bool inWindow = widget && widget->window() == window();
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
        // The window or the anchor changed: the notice stays next to the anchor and inside the window.
        // The window hears of its new size before it lays out its children, the anchor after.
        if (watched == parentWidget() || watched == m_anchorView)
            place();
        return false;
    case QEvent::MouseButtonPress: {
        // The press goes on to what it was meant for: a click on a toolbar button both closes the
        // notice and switches the screen. A press inside the notice, passed on to the window behind
        // it, is still inside.
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (inWindow && !rect().contains(mapFromGlobal(at)))
            close();
        return false;
    }
    case QEvent::KeyPress:
        if (inWindow && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
            close();
            event->accept();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void CustomPopover::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
    // A notice hidden with its window comes back with it: it has not closed.
    if (m_presentation == Presentation::insideWindow && !isHidden())
        return;
    if (m_disappearancePending)
        return;
    m_disappearancePending = true;
    QMetaObject::invokeMethod(this, &CustomPopover::reportDisappearance, Qt::QueuedConnection);
}

void CustomPopover::reportDisappearance()
{
    if (!m_disappearancePending)
        return;
    m_disappearancePending = false;
    if (m_content) {
        m_content->viewWillDisappear();
        m_content->viewDidDisappear();
    }
    emit disappeared();
}

void CustomPopover::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setPen(QPen(ThemeManager::sharedInstance().buttonBorder(), borderWidth));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
