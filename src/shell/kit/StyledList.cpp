#include "shell/kit/StyledList.h"

#include "shell/kit/KitPainting.h"
#include "shell/kit/ThemeManager.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr double titleLeft = 8;

class StyledListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const ThemeManager& theme = ThemeManager::sharedInstance();
        painter->save();
        painter->fillRect(option.rect, (option.state & QStyle::State_Selected) ? theme.tableRowSelection()
                                                                               : theme.uiItemBackground());
        // An item may carry its own font (a menu that sets some entries in bold).
        const QVariant itemFont = index.data(Qt::FontRole);
        const QFont font = itemFont.isValid() ? itemFont.value<QFont>() : option.font;
        painter->setFont(font);
        const QFontMetricsF metrics(font);
        const QRectF textRect = QRectF(option.rect).adjusted(titleLeft, 0, -4, 0);
        const QRectF lineRect(textRect.x(), textRect.y() + (textRect.height() - metrics.height()) * 0.5,
                              textRect.width(), metrics.height());
        StyledList::drawTitle(*painter, lineRect, index.data(Qt::DisplayRole).toString(),
                              index.data(StyledList::firstCharacterColorRole).value<QColor>());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QVariant itemFont = index.data(Qt::FontRole);
        const QFontMetrics metrics(itemFont.isValid() ? itemFont.value<QFont>() : option.font);
        return {metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 24, metrics.height() + 6};
    }
};

} // namespace

void StyledList::style(QComboBox& box)
{
    box.setItemDelegate(new StyledListDelegate(&box));
    QAbstractItemView* list = box.view();
    list->setPalette(KitPainting::controlPalette(list->palette()));
    list->setAutoFillBackground(true);
}

void StyledList::styleWindow(QComboBox& box)
{
    if (QWidget* window = box.view()->window(); window && window != box.window())
        window->setPalette(KitPainting::controlPalette(window->palette()));
}

void StyledList::drawTitle(QPainter& painter, const QRectF& rect, const QString& title, const QColor& firstColor)
{
    const QFontMetricsF metrics(painter.font());
    const QString shown = metrics.elidedText(title, Qt::ElideRight, rect.width() + 0.5);
    const ThemeManager& theme = ThemeManager::sharedInstance();
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    if (!firstColor.isValid() || shown.isEmpty()) {
        painter.setPen(theme.generalText());
        painter.drawText(rect, flags, shown);
        return;
    }
    const QString first = shown.left(1);
    painter.setPen(firstColor);
    painter.drawText(rect, flags, first);
    const double firstWidth = metrics.horizontalAdvance(first);
    painter.setPen(theme.generalText());
    painter.drawText(rect.adjusted(firstWidth, 0, 0, 0), flags, shown.mid(1));
}
