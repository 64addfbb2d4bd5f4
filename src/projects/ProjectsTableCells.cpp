/*
 * Draws the projects list. The header cell shifts only the projects column's title. The row
 * delegate sizes and paints each row from the model's roles: a heading is one line of text, and a
 * project is a rounded colour swatch followed by a title over a subtitle. Heading rows are told
 * apart by CustomTableRow::GroupRowRole, which the model answers true only for rows without a
 * project. Stripes come from the model's background role rather than the delegate's own striping.
 */
#include "projects/ProjectsTableCells.h"

#include "projects/ProjectsTableModel.h"
#include "shell/kit/ThemeManager.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int regular = 3;
constexpr int semibold = 5;
constexpr double swatchRadius = 3;
constexpr int swatchGap = 8;

// If the theme yields no system font of that size and weight, a default-constructed QFont is used
// instead, so painting still goes on.
QFont themeFont(double size, int weight = regular)
{
    return ThemeManager::sharedInstance().systemFontOfSize(size, weight).value_or(QFont());
}

} // namespace

ProjectsTableHeaderCell::ProjectsTableHeaderCell(const QString& identifier)
    : CustomTableHeaderCell(identifier, QStringLiteral("projects.projects-table.titles."))
{
}

int ProjectsTableHeaderCell::determineShift() const
{
    return identifier() == QStringLiteral("projects") ? 15 : 0;
}

ProjectsTableCellDelegate::ProjectsTableCellDelegate(QObject* parent) : CustomTableRowDelegate(parent)
{
    // The model says which rows are striped.
    setStriped(false);
}

QSize ProjectsTableCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Headings are shorter, 27 pixels against 40 for a project row, which needs room for its two
    // text lines.
    const bool group = index.data(CustomTableRow::GroupRowRole).toBool();
    return {option.rect.width(), group ? groupRowHeight : projectRowHeight};
}

void ProjectsTableCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    // The save here is matched by a restore on both exit paths, so the pen, font and antialiasing
    // set below do not leak into the next row.
    painter->save();
    // When rowBackground yields nothing, no fill is made and the view's own background shows
    // through.
    if (const std::optional<QColor> background = rowBackground(option, index))
        painter->fillRect(option.rect, *background);
    // Text and swatch start textLeft (15) pixels in and stop 8 pixels short of the right edge.
    const QRect area = option.rect.adjusted(textLeft, 0, -8, 0);
    const QString title = index.data(Qt::DisplayRole).toString();
    if (index.data(CustomTableRow::GroupRowRole).toBool()) {
        painter->setFont(themeFont(11, semibold));
        painter->setPen(theme.tableHeaderText());
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, title);
        // The painter is restored before the early return as well, keeping the save above balanced
        // on the heading path.
        painter->restore();
        return;
    }
    painter->setRenderHint(QPainter::Antialiasing);
    // The swatch is centred on the row: for a 40-pixel row at y 0, QRect's centre y is (0 + 39) /
    // 2 = 19, so the swatch's top is 19 - 6 = 13.
    const QRectF swatch(area.left(), area.center().y() - swatchSize / 2.0, swatchSize, swatchSize);
    QPainterPath rounded;
    rounded.addRoundedRect(swatch, swatchRadius, swatchRadius);
    painter->fillPath(rounded, index.data(ProjectsTableModel::SwatchColorRole).value<QColor>());

    // The text band starts after the swatch and its 8-pixel gap and loses 4 pixels at the top and
    // bottom; for a row at y 0 of height 40 it runs from y 4 to 35, a height of 32.
    const QRect text = area.adjusted(swatchSize + swatchGap, 4, 0, -4);
    // The title takes half the band plus one pixel: 32 / 2 + 1 = 17 pixels, from y 4 to 20.
    const QRect titleRect(text.left(), text.top(), text.width(), text.height() / 2 + 1);
    // The subtitle starts on the title's bottom line and takes the rest, 35 - 20 = 15 pixels, so
    // the two rectangles share one row of pixels.
    const QRect subtitleRect(text.left(), titleRect.bottom(), text.width(), text.bottom() - titleRect.bottom());
    const QFont titleFont = themeFont(13);
    painter->setFont(titleFont);
    painter->setPen(theme.generalText());
    // Both lines are cut with an ellipsis at their rectangle's width instead of wrapping, so a
    // long title never runs into the subtitle.
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(titleFont).elidedText(title, Qt::ElideRight, titleRect.width()));
    const QFont subtitleFont = themeFont(11);
    painter->setFont(subtitleFont);
    painter->setPen(theme.secondaryText());
    painter->drawText(
        subtitleRect, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(subtitleFont)
            .elidedText(index.data(ProjectsTableModel::SubtitleRole).toString(), Qt::ElideRight, subtitleRect.width()));
    painter->restore();
}
