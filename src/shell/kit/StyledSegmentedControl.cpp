#include "shell/kit/StyledSegmentedControl.h"

#include "shell/kit/KitPainting.h"
#include "shell/kit/ThemeManager.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <numeric>

namespace {

constexpr double layerRadius = 5;

} // namespace

StyledSegmentedControl::StyledSegmentedControl(QWidget* parent) : QWidget(parent)
{
    setFont(KitPainting::controlFont(titleSize));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // As a tab bar: Tab reaches it, a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

std::vector<double> StyledSegmentedControl::segmentWidths(const std::vector<double>& labelWidths)
{
    std::vector<double> widths;
    widths.reserve(labelWidths.size());
    for (const double width : labelWidths)
        widths.push_back(width + labelPadding);
    return widths;
}

QRectF StyledSegmentedControl::selectionRect(const std::vector<double>& widths, int segment, double height)
{
    if (segment < 0 || segment >= static_cast<int>(widths.size()))
        return {};
    const double x = std::accumulate(widths.begin(), widths.begin() + segment, 0.0);
    const bool last = segment == static_cast<int>(widths.size()) - 1;
    const double width = widths[static_cast<size_t>(segment)] + (last ? lastSegmentOverhang : 0.0) + 0.5;
    return {x, 0, width, height};
}

int StyledSegmentedControl::segmentAt(const std::vector<double>& widths, double x)
{
    double left = 0;
    for (size_t segment = 0; segment < widths.size(); ++segment) {
        left += widths[segment];
        if (x >= 0 && x < left)
            return static_cast<int>(segment);
    }
    return -1;
}

void StyledSegmentedControl::setLabels(const QStringList& labels)
{
    m_labels = labels;
    if (m_selectedSegment >= segmentCount())
        m_selectedSegment = -1;
    m_keySegment = std::min(m_keySegment, segmentCount() - 1);
    updateWidth();
}

void StyledSegmentedControl::setLabel(const QString& label, int segment)
{
    if (segment < 0)
        return;
    while (segment >= segmentCount())
        m_labels.append(QString());
    m_labels[segment] = label;
    updateWidth();
}

QString StyledSegmentedControl::label(int segment) const
{
    return m_labels.value(segment);
}

double StyledSegmentedControl::segmentWidth(int segment) const
{
    return segment >= 0 && segment < segmentCount() ? m_widths[static_cast<size_t>(segment)] : 0.0;
}

void StyledSegmentedControl::setSelectedSegment(int segment)
{
    m_selectedSegment = segment >= 0 && segment < segmentCount() ? segment : -1;
    // Chosen while the keys are elsewhere (from a popover), it is where they come back to.
    if (!hasFocus() && m_selectedSegment >= 0)
        m_keySegment = m_selectedSegment;
    update();
}

QRect StyledSegmentedControl::segmentArea(int segment) const
{
    if (segment < 0 || segment >= segmentCount())
        return {};
    const double start = std::accumulate(m_widths.begin(), m_widths.begin() + segment, 0.0);
    // From the divider before it to the one after it, each a pixel wide where it is drawn.
    const int from = segment == 0 ? 0 : static_cast<int>(std::round(start));
    const int to =
        segment == segmentCount() - 1 ? width() : static_cast<int>(std::round(start + m_widths[size_t(segment)])) + 1;
    return alongRow(from, std::max(to - from, 0), height()).toRect();
}

double StyledSegmentedControl::fromRowStart(double distance) const
{
    return layoutDirection() == Qt::RightToLeft ? width() - distance : distance;
}

QRectF StyledSegmentedControl::alongRow(double distance, double width, double height) const
{
    const double left = layoutDirection() == Qt::RightToLeft ? fromRowStart(distance) - width : distance;
    return {left, 0, width, height};
}

void StyledSegmentedControl::updateWidth()
{
    const QFontMetricsF metrics(font());
    std::vector<double> labelWidths;
    for (const QString& label : std::as_const(m_labels))
        labelWidths.push_back(metrics.horizontalAdvance(label));
    m_widths = segmentWidths(labelWidths);
    updateGeometry();
    update();
}

QSize StyledSegmentedControl::sizeHint() const
{
    return {static_cast<int>(std::ceil(std::accumulate(m_widths.begin(), m_widths.end(), 0.0))), defaultHeight};
}

void StyledSegmentedControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return QWidget::mousePressEvent(event);
    // A pixel's column counts from its edge nearer the row's start.
    const double x = event->position().x();
    const int segment = segmentAt(m_widths, layoutDirection() == Qt::RightToLeft ? width() - 1 - x : x);
    if (segment < 0)
        return;
    moveKeySegmentTo(segment);
    choose(segment);
}

void StyledSegmentedControl::keyPressEvent(QKeyEvent* event)
{
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || segmentCount() == 0)
        return QWidget::keyPressEvent(event);
    // The arrows go the way the row is shown.
    const int rightward = layoutDirection() == Qt::RightToLeft ? -1 : 1;
    switch (event->key()) {
    case Qt::Key_Left:
        moveKeySegmentTo(std::max(m_keySegment - rightward, 0));
        break;
    case Qt::Key_Right:
        moveKeySegmentTo(std::max(m_keySegment + rightward, 0));
        break;
    case Qt::Key_Home:
        moveKeySegmentTo(0);
        break;
    case Qt::Key_End:
        moveKeySegmentTo(segmentCount() - 1);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A key held down chooses once.
        if (!event->isAutoRepeat() && m_keySegment >= 0)
            choose(m_keySegment);
        break;
    default:
        return QWidget::keyPressEvent(event);
    }
    event->accept();
}

void StyledSegmentedControl::focusInEvent(QFocusEvent* event)
{
    // Back with its window or from a menu, the keys stay on the segment they were on; else they
    // start on the selected one.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        moveKeySegmentTo(m_selectedSegment >= 0 ? m_selectedSegment : 0);
    QWidget::focusInEvent(event);
}

void StyledSegmentedControl::moveKeySegmentTo(int segment)
{
    m_keySegment = std::min(segment, segmentCount() - 1);
    // The focus frame lies over the control and is drawn again with it.
    update();
}

void StyledSegmentedControl::choose(int segment)
{
    setSelectedSegment(segment);
    emit segmentClicked(segment);
}

void StyledSegmentedControl::paintEvent(QPaintEvent* /*event*/)
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    QPainter painter(this);
    painter.setOpacity(KitPainting::opacityFor(isEnabled()));
    const QRectF bounds = rect();
    KitPainting::clipToRoundedRect(painter, bounds, layerRadius);
    KitPainting::drawStyledFrame(painter, bounds);
    painter.setFont(font());
    const QFontMetricsF metrics(font());
    double x = 0;
    for (int segment = 0; segment < segmentCount(); ++segment) {
        if (segment > 0) {
            // On the pixel column where the divider falls, counted from the row's start.
            const double lineX = fromRowStart(std::round(x) + 0.5);
            painter.setPen(QPen(theme.buttonBorder(), 1));
            painter.drawLine(QPointF(lineX, 0), QPointF(lineX, bounds.height()));
        }
        const double width = m_widths[static_cast<size_t>(segment)];
        const QString& text = m_labels.at(segment);
        const double labelWidth = metrics.horizontalAdvance(text);
        const double labelHeight = metrics.height();
        const QRectF labelRect(std::round((width - labelWidth) * 0.5 + alongRow(x, width, 0).left()),
                               KitPainting::fromBottom(bounds.height(), bounds.height() - labelHeight - 4, labelHeight),
                               labelWidth + 1, labelHeight);
        painter.setPen(theme.generalText());
        painter.drawText(labelRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        if (segment == m_selectedSegment) {
            const QRectF selected = selectionRect(m_widths, segment, bounds.height());
            painter.fillRect(alongRow(selected.left(), selected.width(), selected.height()), theme.tint());
        }
        x += width;
    }
    painter.setClipping(false);
    KitPainting::drawInnerBorder(painter, bounds, layerRadius, theme.buttonBorder());
}
