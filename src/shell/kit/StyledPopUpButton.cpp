#include "shell/kit/StyledPopUpButton.h"

#include "shell/kit/KitPainting.h"
#include "shell/kit/PassingWheel.h"
#include "shell/kit/StyledList.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QWheelEvent>

StyledPopUpButton::StyledPopUpButton(QWidget* parent) : QComboBox(parent)
{
    setFont(KitPainting::controlFont(titleSize));
    StyledList::style(*this);
    PassingWheel::letPass(*this);
}

void StyledPopUpButton::wheelEvent(QWheelEvent* event)
{
    if (PassingWheel::isTakenBy(*this, *event))
        QComboBox::wheelEvent(event);
}

void StyledPopUpButton::showPopup()
{
    StyledList::styleWindow(*this);
    QComboBox::showPopup();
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
    StyledList::drawTitle(painter,
                          QRectF(titleLeft,
                                 KitPainting::fromBottom(frame.height(), frame.height() - height - 4, height),
                                 qMax(0.0, width), height),
                          title, firstColor);
    if (!arrows.isNull())
        painter.drawImage(
            QPointF(frame.width() - arrows.width() - 6,
                    KitPainting::fromBottom(frame.height(), frame.height() - arrows.height() - 4, arrows.height())),
            arrows);
}
