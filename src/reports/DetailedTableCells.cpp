/*
 * Draws and hit-tests the detailed history table's cells. Header cells choose their shift and
 * alignment by identifier. The row delegate paints the total time column shifted like its header,
 * and for rows whose UseLinkRole is set it paints the title followed by an open-link button.
 * Painting and editorEvent compute the button's place the same way, from the laid-out title width,
 * so a left click hits where the button was drawn. linkUrlForText accepts a title as an http link
 * only when the whole title survives as the URL's host.
 */
#include "reports/DetailedTableCells.h"

#include "reports/DetailedHistoryTableModel.h"
#include "reports/DetailedHistoryViewModel.h"
#include "shell/kit/ThemeManager.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

// Header identifiers other than the four known ones get no shift.
int DetailedTableHeaderCell::determineShift() const
{
    if (identifier() == QLatin1String("percent"))
        return 6;
    if (identifier() == QLatin1String("total-time"))
        return totalTimeShift;
    if (identifier() == QLatin1String("activity") || identifier() == QLatin1String("category"))
        return 11;
    return 0;
}

Qt::Alignment DetailedTableHeaderCell::determineAlignment() const
{
    if (identifier() == QLatin1String("percent"))
        return Qt::AlignHCenter;
    if (identifier() == QLatin1String("total-time"))
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

QRect DetailedTableLinkedActivityCell::linkButtonRect(const QRect& cell, int titleEnd)
{
    // The button sits one margin after the title's last pixel but is clamped to stay a margin
    // inside the cell's right edge. With titleEnd 95 and a cell ending at 200, it is placed at
    // min(96 + margin, 201 − margin − size), so long titles push it no further than the edge.
    const int left = std::min(titleEnd + 1 + buttonMargin, cell.right() - buttonMargin - buttonSize + 1);
    return {left, cell.top() + (cell.height() - buttonSize) / 2, buttonSize, buttonSize};
}

std::optional<QUrl> DetailedTableLinkedActivityCell::linkUrlForText(const QString& text)
{
    // Texts of three characters or fewer are never taken for a domain.
    if (text.size() <= 3)
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    // Strict mode leaves the URL invalid for hosts with disallowed characters instead of repairing
    // them.
    url.setHost(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    // The host must be the whole text: nothing may have been dropped or read as another part.
    const QString host = QUrl::fromAce(url.host(QUrl::FullyEncoded).toLatin1(), QUrl::IgnoreIDNWhitelist)
                             .normalized(QString::NormalizationForm_C);
    // QUrl lowercases hosts, so the comparison ignores case.
    if (host.compare(text.normalized(QString::NormalizationForm_C), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return url;
}

DetailedTableCellDelegate::DetailedTableCellDelegate(QObject* parent) : CustomTableRowDelegate(parent) {}

bool DetailedTableCellDelegate::usesLink(const QModelIndex& index)
{
    return index.data(DetailedHistoryTableModel::UseLinkRole).toBool();
}

void DetailedTableCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    if (index.column() == DetailedHistoryViewModel::totalTimeColumn) {
        // The time ends under the end of its title, which the header moves left; the row's
        // background (translucent where striped) is filled once on each side of that end.
        QStyleOptionViewItem timeOption = option;
        timeOption.rect.setRight(option.rect.right() + DetailedTableHeaderCell::totalTimeShift);
        if (const std::optional<QColor> background = rowBackground(option, index))
            painter->fillRect(QRect(QPoint(timeOption.rect.right() + 1, option.rect.top()), option.rect.bottomRight()),
                              *background);
        CustomTableRowDelegate::paint(painter, timeOption, index);
        // The total time column never carries a link, so the link path below is skipped.
        return;
    }
    if (!usesLink(index)) {
        CustomTableRowDelegate::paint(painter, option, index);
        return;
    }
    // The title stops before the button; the row's background reaches under the button too.
    const QRect button = linkButtonRect(option, index);
    if (const std::optional<QColor> background = rowBackground(option, index))
        painter->fillRect(
            QRect(QPoint(button.left() - DetailedTableLinkedActivityCell::buttonMargin, option.rect.top()),
                  option.rect.bottomRight()),
            *background);
    QStyleOptionViewItem titleOption = option;
    // One pixel short of the gap, so the base paint elides the title before the button instead of
    // drawing under it.
    titleOption.rect.setRight(button.left() - DetailedTableLinkedActivityCell::buttonMargin - 1);
    CustomTableRowDelegate::paint(painter, titleOption, index);
    const ThemeManager& theme = ThemeManager::sharedInstance();
    // The pen and antialiasing are restored afterwards so they do not leak into later painting
    // with this painter.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // An arrow leaving a box: the usual mark of a link that opens elsewhere.
    const QRectF box = QRectF(button).adjusted(2.5, 2.5, -2.5, -2.5);
    QPen pen(theme.secondaryText(), 1.4);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter->setPen(pen);
    // An open frame from the top middle round the left, bottom and right sides up to the right
    // side's middle. The top-right quarter stays open for the arrow.
    QPainterPath frame;
    frame.moveTo(box.center().x(), box.top());
    frame.lineTo(box.left(), box.top());
    frame.lineTo(box.left(), box.bottom());
    frame.lineTo(box.right(), box.bottom());
    frame.lineTo(box.right(), box.center().y());
    painter->drawPath(frame);
    // The tip lies just outside the frame's top-right corner, and two 4-pixel strokes from it form
    // the arrowhead.
    const QPointF tip(box.right() + 1, box.top() - 1);
    painter->drawLine(QPointF(box.center().x() - 0.5, box.center().y() + 0.5), tip);
    painter->drawLine(tip, tip + QPointF(-4, 0));
    painter->drawLine(tip, tip + QPointF(0, 4));
    painter->restore();
}

void DetailedTableCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    CustomTableRowDelegate::initStyleOption(option, index);
    const bool iconColumn = index.column() == DetailedHistoryViewModel::activityColumn ||
                            index.column() == DetailedHistoryViewModel::categoryColumn;
    // Reserving the decoration space even when a row has no icon starts every title at the same x.
    if (iconColumn && !option->features.testFlag(QStyleOptionViewItem::HasDecoration)) {
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationSize =
            QSize(DetailedTableLinkedActivityCell::buttonSize, DetailedTableLinkedActivityCell::buttonSize);
    }
}

QRect DetailedTableCellDelegate::linkButtonRect(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    // The text rect depends on the decoration space initStyleOption adds, so the option is
    // initialized before measuring.
    initStyleOption(&item, index);
    const QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
    // The style keeps a small margin on each side of the text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, item.widget) + 1;
    // The laid-out title may be a fraction wider than its whole-pixel advance: one pixel more keeps
    // it from being cut.
    const int titleWidth = static_cast<int>(std::ceil(QFontMetricsF(item.font).horizontalAdvance(item.text))) + 1;
    // Example: a text rect at x 40, a margin of 2 and an advance of 50.3 give a width of 52 and an
    // end of 40 + 4 + 52 − 1 = 95.
    const int titleEnd = text.left() + 2 * margin + titleWidth - 1;
    return DetailedTableLinkedActivityCell::linkButtonRect(option.rect, titleEnd);
}

QRect DetailedTableCellDelegate::linkButtonRect(const QAbstractItemView& view, const QModelIndex& index) const
{
    // Rebuilds the option the view would paint this index with, from its font, icon size and
    // visual rect, so the rect matches the painted button.
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.widget = &view;
    option.font = view.font();
    option.fontMetrics = QFontMetrics(view.font());
    option.decorationSize = view.iconSize();
    option.rect = view.visualRect(index);
    return linkButtonRect(option, index);
}

bool DetailedTableCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                            const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonRelease && usesLink(index)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && linkButtonRect(option, index).contains(mouse->position().toPoint())) {
            if (m_onLinkClicked)
                m_onLinkClicked(index);
            // A click on the button is consumed even without a callback, so it does not reach the
            // base class.
            return true;
        }
    }
    return CustomTableRowDelegate::editorEvent(event, model, option, index);
}
