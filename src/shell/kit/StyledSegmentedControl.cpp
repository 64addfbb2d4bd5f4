#include "shell/kit/StyledSegmentedControl.h"

#include "shell/kit/KitPainting.h"
#include "shell/kit/ThemeManager.h"

#include <QFontMetricsF>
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
    update();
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
    const int segment = segmentAt(m_widths, event->position().x());
    if (segment < 0)
        return;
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
            const double lineX = std::round(x) + 0.5;
            painter.setPen(QPen(theme.buttonBorder(), 1));
            painter.drawLine(QPointF(lineX, 0), QPointF(lineX, bounds.height()));
        }
        const double width = m_widths[static_cast<size_t>(segment)];
        const QString& text = m_labels.at(segment);
        const double labelWidth = metrics.horizontalAdvance(text);
        const double labelHeight = metrics.height();
        const QRectF labelRect(std::round((width - labelWidth) * 0.5 + x),
                               KitPainting::fromBottom(bounds.height(), bounds.height() - labelHeight - 4, labelHeight),
                               labelWidth + 1, labelHeight);
        painter.setPen(theme.generalText());
        painter.drawText(labelRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        if (segment == m_selectedSegment)
            painter.fillRect(selectionRect(m_widths, segment, bounds.height()), theme.tint());
        x += width;
    }
    painter.setClipping(false);
    KitPainting::drawInnerBorder(painter, bounds, layerRadius, theme.buttonBorder());
}
