/*
 * Shows the view model's manual activities as a one-column table. The row count is read from the
 * view model and cached, and reload() refreshes it only inside a model reset. Each row gives the
 * activity's title for display. Its decoration is a pixmap with a rounded swatch in the category's
 * productivity colour beside the manual-activity icon.
 */
#include "timesheet/ManualTimeTableModel.h"

#include "core/Localizer.h"
#include "timesheet/ManualTimeViewModel.h"

#include <QPainter>
#include <QPixmap>

namespace {

// The source passed to activityIconForSource for every row, so each row gets the same icon.
constexpr int manualSource = 999;
constexpr int swatchGap = 6;

} // namespace

ManualTimeTableModel::ManualTimeTableModel(ManualTimeViewModel& viewModel, QObject* parent)
    : QAbstractTableModel(parent), m_viewModel(viewModel), m_rows(viewModel.recordsCount())
{
}

void ManualTimeTableModel::reload()
{
    // The view model is re-read and the row count updated between the begin and the end of the
    // reset, so attached views never ask for rows against a stale count.
    beginResetModel();
    m_viewModel.reloadData();
    m_rows = m_viewModel.recordsCount();
    endResetModel();
}

int ManualTimeTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: an item with a valid parent has no children.
    return parent.isValid() ? 0 : m_rows;
}

int ManualTimeTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns;
}

QVariant ManualTimeTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const std::optional<ActivityRecord> record = m_viewModel.recordForRow(index.row());
    if (!record)
        return {};
    if (role == Qt::DisplayRole)
        return record->title().text();
    if (role == Qt::DecorationRole) {
        // The swatch, rounded, then the icon.
        QPixmap picture(swatchWidth + swatchGap + iconSize, iconSize);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // When the category or its colour is unknown, no swatch is drawn and the gap stays empty.
        if (const std::optional<QColor> color = m_viewModel.productivityColorForCategory(record->categoryId())) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(*color);
            // The swatch starts at y 1 and is 14 pixels high (16 - 2), with corners of radius 2.
            painter.drawRoundedRect(QRectF(0, 1, swatchWidth, iconSize - 2), 2, 2);
        }
        const QImage icon = m_viewModel.activityIconForSource(manualSource, QString());
        if (!icon.isNull()) {
            // The icon is scaled to fit 16 by 16 while keeping its aspect ratio, and it is placed
            // at x 10, after the swatch and the gap.
            painter.drawImage(QRect(swatchWidth + swatchGap, 0, iconSize, iconSize),
                              icon.scaled(iconSize, iconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
        return picture;
    }
    return {};
}

QVariant ManualTimeTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the horizontal display header of column 0 has a text.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section != 0)
        return {};
    return Localizer::text(QStringLiteral("manual-time.table.titles.activity"));
}
