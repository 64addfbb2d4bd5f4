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
        return;
    }
    CustomTableHeaderCell plain(QString::number(logicalIndex));
    if (model() != nullptr)
        plain.setText(model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString());
    plain.draw(*painter, rect);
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
