#include "shell/kit/CustomTableHeader.h"

#include "core/Localizer.h"
#include "shell/kit/ThemeManager.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// The part of a header cell that holds the title, before any shift.
constexpr int textInset = 4;

} // namespace

CustomTableHeaderCell::CustomTableHeaderCell(QString identifier, const std::optional<QString>& localizationPrefix)
    : m_identifier(std::move(identifier))
{
    if (localizationPrefix)
        setText(Localizer::text(*localizationPrefix + m_identifier));
}

QFont CustomTableHeaderCell::titleFont()
{
    return ThemeManager::sharedInstance().systemFontOfSize(11, 5).value_or(QFont());
}

QRectF CustomTableHeaderCell::titleRect(const QRectF& bounds, double textHeight) const
{
    QRectF rect = bounds.adjusted(textInset, 0, -textInset, 0);
    rect.translate(determineShift(), 0);
    rect.moveTop(bounds.y() + (bounds.height() - textHeight) * 0.5);
    return rect;
}

void CustomTableHeaderCell::draw(QPainter& painter, const QRect& frame, bool /*highlighted*/) const
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    painter.save();
    painter.fillRect(frame, theme.tableHeaderBackground());
    const QFont font = titleFont();
    painter.setFont(font);
    painter.setPen(theme.tableHeaderText());
    const double textHeight = QFontMetricsF(font).height();
    painter.setClipRect(frame);
    painter.drawText(titleRect(frame, textHeight),
                     static_cast<int>(determineAlignment()) | Qt::AlignTop | Qt::TextSingleLine, m_text);
    painter.restore();
}

CustomTableHeaderView::CustomTableHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setFixedHeight(headerHeight);
    setHighlightSections(false);
    setSectionsClickable(true);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void CustomTableHeaderView::setHeaderCell(int logicalIndex, std::unique_ptr<CustomTableHeaderCell> cell)
{
    m_cells[logicalIndex] = std::move(cell);
    viewport()->update();
}

const CustomTableHeaderCell* CustomTableHeaderView::headerCell(int logicalIndex) const
{
    const auto found = m_cells.find(logicalIndex);
    return found == m_cells.end() ? nullptr : found->second.get();
}

CustomTableHeaderCell* CustomTableHeaderView::headerCell(int logicalIndex)
{
    const auto found = m_cells.find(logicalIndex);
    return found == m_cells.end() ? nullptr : found->second.get();
}

QSize CustomTableHeaderView::sizeHint() const
{
    return {QHeaderView::sizeHint().width(), headerHeight};
}

void CustomTableHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (const CustomTableHeaderCell* cell = headerCell(logicalIndex)) {
        cell->draw(*painter, rect);
    } else {
        CustomTableHeaderCell plain(QString::number(logicalIndex));
        if (model() != nullptr)
            plain.setText(model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString());
        plain.draw(*painter, rect);
    }
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex)
        drawSortIndicator(*painter, rect, sortIndicatorOrder());
}

QRectF CustomTableHeaderView::sortIndicatorRect(const QRect& section)
{
    return {section.right() - sortIndicatorInset - sortIndicatorWidth + 1.0,
            section.top() + (section.height() - sortIndicatorHeight) * 0.5, sortIndicatorWidth, sortIndicatorHeight};
}

void CustomTableHeaderView::drawSortIndicator(QPainter& painter, const QRect& section, Qt::SortOrder order)
{
    // A small chevron at the right end: pointing up for ascending, down for descending.
    const QRectF area = sortIndicatorRect(section);
    const double tipY = order == Qt::AscendingOrder ? area.top() : area.bottom();
    const double baseY = order == Qt::AscendingOrder ? area.bottom() : area.top();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(ThemeManager::sharedInstance().tableHeaderText(), 1.3);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    const QPointF points[] = {{area.left(), baseY}, {area.center().x(), tipY}, {area.right(), baseY}};
    painter.drawPolyline(points, 3);
    painter.restore();
}

void CustomTableHeaderView::paintEvent(QPaintEvent* event)
{
    QHeaderView::paintEvent(event);
    // The space right of the last column continues the header colour.
    const int end = length() - offset();
    if (end < viewport()->width()) {
        QPainter painter(viewport());
        painter.fillRect(QRect(end, 0, viewport()->width() - end, viewport()->height()),
                         ThemeManager::sharedInstance().tableHeaderBackground());
    }
}
