#include "shell/kit/StyledPopUpButton.h"

#include "shell/kit/KitPainting.h"
#include "shell/kit/ThemeManager.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Draws a title whose first character may have its own colour.
void drawTitle(QPainter& painter, const QRectF& rect, const QString& title, const QColor& firstColor)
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

// The list that opens keeps each item's coloured first character.
class PopUpItemDelegate : public QStyledItemDelegate {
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
        const QRectF textRect = QRectF(option.rect).adjusted(StyledPopUpButton::titleLeft, 0, -4, 0);
        const QRectF lineRect(textRect.x(), textRect.y() + (textRect.height() - metrics.height()) * 0.5,
                              textRect.width(), metrics.height());
        drawTitle(*painter, lineRect, index.data(Qt::DisplayRole).toString(),
                  index.data(StyledPopUpButton::FirstCharacterColorRole).value<QColor>());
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

StyledPopUpButton::StyledPopUpButton(QWidget* parent) : QComboBox(parent)
{
    setFont(KitPainting::controlFont(titleSize));
    setItemDelegate(new PopUpItemDelegate(this));
}

void StyledPopUpButton::addItemWithTag(const QString& title, qint64 tag, const QColor& firstCharacterColor)
{
    addItem(title, tag);
    if (firstCharacterColor.isValid())
        setItemData(count() - 1, firstCharacterColor, FirstCharacterColorRole);
}

bool StyledPopUpButton::selectItemWithTag(qint64 tag)
{
    const int index = findData(tag, TagRole);
    if (index < 0)
        return false;
    setCurrentIndex(index);
    return true;
}

std::optional<qint64> StyledPopUpButton::selectedTag() const
{
    if (currentIndex() < 0)
        return std::nullopt;
    return currentData(TagRole).toLongLong();
}

void StyledPopUpButton::setCopyFirstColor(bool copy)
{
    m_copyFirstColor = copy;
    update();
}

double StyledPopUpButton::titleWidth(double textWidth, double frameWidth, double arrowsWidth)
{
    return qMin(textWidth, frameWidth - arrowsWidth - 16);
}

QSize StyledPopUpButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (int index = 0; index < count(); ++index)
        widest = qMax(widest, metrics.horizontalAdvance(itemText(index)));
    const int arrowsWidth = KitPainting::image(QStringLiteral("popup-arrows")).width();
    return {static_cast<int>(titleLeft) + widest + arrowsWidth + 16, defaultHeight};
}

QSize StyledPopUpButton::minimumSizeHint() const
{
    return {60, defaultHeight};
}

void StyledPopUpButton::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setOpacity(KitPainting::opacityFor(isEnabled()));
    const QRectF frame = rect();
    KitPainting::drawStyledFrame(painter, frame);

    const QImage arrows = KitPainting::image(QStringLiteral("popup-arrows"));
    painter.setFont(font());
    const QFontMetricsF metrics(font());
    const QString title = currentText();
    const double width = titleWidth(metrics.horizontalAdvance(title), frame.width(), arrows.width());
    const double height = metrics.height();
    const QColor firstColor = m_copyFirstColor ? currentData(FirstCharacterColorRole).value<QColor>() : QColor();
    drawTitle(painter,
              QRectF(titleLeft, KitPainting::fromBottom(frame.height(), frame.height() - height - 4, height),
                     qMax(0.0, width), height),
              title, firstColor);
    if (!arrows.isNull())
        painter.drawImage(
            QPointF(frame.width() - arrows.width() - 6,
                    KitPainting::fromBottom(frame.height(), frame.height() - arrows.height() - 4, arrows.height())),
            arrows);
}
