/*
 * Draws the project history table's header cells and its rows. Header titles are shifted right per
 * column. The button delegate draws, in one given column, a button for each row whose dayStartRole
 * data is valid. It turns a press followed by a release on that same button into openRequested
 * with the row's day start. The button's rectangle is computed from the title's width each time it
 * is needed, and the same rectangle is used for painting and for hit-testing.
 */
#include "projects/ProjectHistoryCells.h"

#include "core/Localizer.h"
#include "projects/ProjectHistoryOutlineModel.h"
#include "shell/kit/KitPainting.h"
#include "shell/kit/ThemeManager.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The same font size is used to measure the title and to draw it, so the drawn button and the
// clickable area agree.
constexpr double buttonTitleSize = 12;

} // namespace

ProjectHistoryTableHeaderCell::ProjectHistoryTableHeaderCell(const QString& identifier)
    : CustomTableHeaderCell(identifier, QStringLiteral("project.history-table.titles."))
{
}

int ProjectHistoryTableHeaderCell::determineShift() const
{
    // Shifts in pixels: 22 for the first column, 2 for the duration, 0 for any other.
    if (identifier() == QStringLiteral("date-or-category"))
        return 22;
    if (identifier() == QStringLiteral("duration"))
        return 2;
    return 0;
}

ProjectHistoryButtonDelegate::ProjectHistoryButtonDelegate(int buttonColumn, QObject* parent)
    : HeaderAlignedDelegate(parent), m_buttonColumn(buttonColumn)
{
}

QString ProjectHistoryButtonDelegate::buttonTitle()
{
    return Localizer::text(QStringLiteral("project.history-table.open.btn"));
}

QRect ProjectHistoryButtonDelegate::buttonRect(const QRect& cell)
{
    // The width is the title's advance plus 16. A title 40 pixels wide gives a button 56 wide, 6
    // pixels in from the cell's left edge. In a 24-pixel cell it is centred at y + 3.
    const int width =
        QFontMetrics(KitPainting::controlFont(buttonTitleSize)).horizontalAdvance(buttonTitle()) + buttonPadding;
    return {cell.x() + buttonInset, cell.y() + (cell.height() - buttonHeight) / 2, width, buttonHeight};
}

bool ProjectHistoryButtonDelegate::hasButton(const QModelIndex& index) const
{
    // Only rows that carry a day start, and only in the button column, get a button; other cells
    // are painted as usual.
    return index.column() == m_buttonColumn && index.data(ProjectHistoryOutlineModel::dayStartRole).isValid();
}

void ProjectHistoryButtonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    // The cell is painted first so the button is drawn over it.
    HeaderAlignedDelegate::paint(painter, option, index);
    if (!hasButton(index))
        return;
    const ThemeManager& theme = ThemeManager::sharedInstance();
    const QRectF bounds = buttonRect(option.rect);
    // save and restore keep the pen and font set for the button from leaking into later painting.
    painter->save();
    KitPainting::beginButtonFace(*painter, bounds, theme.uiItemBackground(), true);
    painter->setPen(theme.generalText());
    painter->setFont(KitPainting::controlFont(buttonTitleSize));
    painter->drawText(bounds, Qt::AlignCenter | Qt::TextSingleLine, buttonTitle());
    KitPainting::endButtonFace(*painter, bounds);
    painter->restore();
}

QSize ProjectHistoryButtonDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize size = HeaderAlignedDelegate::sizeHint(option, index);
    // Rows are at least 24 pixels tall so the 18-pixel button fits.
    return {size.width(), std::max(size.height(), rowHeight)};
}

bool ProjectHistoryButtonDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                               const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    // Cells without a button, and events other than a press or release, are handled by the base
    // delegate.
    if (!hasButton(index) || (!press && !release))
        return HeaderAlignedDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const bool onButton =
        mouse->button() == Qt::LeftButton && buttonRect(option.rect).contains(mouse->position().toPoint());
    // A double click counts as a press. A left press on the button records its cell and consumes
    // the event; any other press clears the record and passes through.
    if (press) {
        m_pressed = onButton ? QPersistentModelIndex(index) : QPersistentModelIndex();
        return onButton;
    }
    // Only a release on the button of the same cell that was pressed makes a click; pressing one
    // button and releasing over another does nothing. The record is cleared either way.
    const bool clicked = onButton && m_pressed == index;
    m_pressed = QPersistentModelIndex();
    if (clicked)
        emit openRequested(index.data(ProjectHistoryOutlineModel::dayStartRole).toLongLong());
    return clicked;
}
