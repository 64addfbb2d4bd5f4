#include "shell/base/CustomPopover.h"

#include "shell/base/PopoverContent.h"
#include "shell/kit/ThemeManager.h"

#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

CustomPopover::CustomPopover(PopoverContent* content, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), m_content(content)
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme.background());
    palette.setColor(QPalette::WindowText, theme.generalText());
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
    if (!view || !view->isVisible())
        return false;
    // The same popover opened again before its last closing was reported: report it first, so
    // the content always sees one disappearance before the next appearance.
    if (m_disappearancePending)
        reportDisappearance();
    if (m_content)
        m_content->viewWillAppear();
    adjustSize();
    const QRect anchor(view->mapToGlobal(rect.topLeft()), rect.size());
    const QScreen* screen = view->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(anchor.topLeft(), size());
    move(placement(anchor, size(), area, preferredEdge));
    show();
    return true;
}

QPoint CustomPopover::placement(const QRect& anchor, const QSize& size, const QRect& screen, Edge preferredEdge)
{
    const int belowY = anchor.bottom() + 1 + gap;
    const int aboveY = anchor.top() - gap - size.height();
    const bool fitsBelow = belowY + size.height() <= screen.bottom() + 1;
    const bool fitsAbove = aboveY >= screen.top();
    int y = preferredEdge == Edge::below ? (fitsBelow || !fitsAbove ? belowY : aboveY)
                                         : (fitsAbove || !fitsBelow ? aboveY : belowY);
    int x = anchor.x() + anchor.width() / 2 - size.width() / 2;
    x = qMax(screen.left(), qMin(x, screen.right() + 1 - size.width()));
    y = qMax(screen.top(), qMin(y, screen.bottom() + 1 - size.height()));
    return {x, y};
}

void CustomPopover::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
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
