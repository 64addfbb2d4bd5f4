#include "shell/kit/StyledCombobox.h"

#include "shell/kit/KitPainting.h"
#include "shell/kit/StyledList.h"
#include "shell/kit/ThemeManager.h"

#include <QLineEdit>
#include <QPainter>

namespace {

QImage arrowImage()
{
    return KitPainting::image(QStringLiteral("combobox-arrow"));
}

} // namespace

StyledCombobox::StyledCombobox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setFont(KitPainting::controlFont(titleSize));
    StyledList::style(*this);
    // Only the editor is see-through, over the frame this control paints: the box hands its own
    // palette on to the window of its list, which must stay opaque.
    QPalette editorPalette = this->palette();
    editorPalette.setColor(QPalette::Base, Qt::transparent);
    editorPalette.setColor(QPalette::Text, ThemeManager::sharedInstance().generalText());
    QLineEdit* editor = lineEdit();
    editor->setFrame(false);
    editor->setTextMargins(0, 0, 0, 0);
    editor->setPalette(editorPalette);
    editor->setAutoFillBackground(false);
    connect(editor, &QLineEdit::editingFinished, this, [this] {
        if (onComboboxTextChanged)
            onComboboxTextChanged();
    });
    placeEditor();
}

void StyledCombobox::showPopup()
{
    StyledList::styleWindow(*this);
    QComboBox::showPopup();
}

QRect StyledCombobox::textRect(const QSize& frame, int arrowWidth)
{
    // A frameless line edit keeps a 2-pixel margin of its own before the text.
    const int left = textLeft - 2;
    // One pixel off the top and bottom keeps the border visible around the editor.
    return {left, 1, qMax(0, frame.width() - left - arrowWidth - 12), qMax(0, frame.height() - 2)};
}

void StyledCombobox::placeEditor()
{
    if (QLineEdit* editor = lineEdit())
        editor->setGeometry(textRect(size(), arrowImage().width()));
}

void StyledCombobox::resizeEvent(QResizeEvent* event)
{
    QComboBox::resizeEvent(event);
    placeEditor();
}

void StyledCombobox::showEvent(QShowEvent* event)
{
    QComboBox::showEvent(event);
    placeEditor();
}

void StyledCombobox::changeEvent(QEvent* event)
{
    QComboBox::changeEvent(event);
    placeEditor();
}

QSize StyledCombobox::sizeHint() const
{
    const QFontMetrics metrics(font());
    int widest = metrics.horizontalAdvance(currentText());
    for (int index = 0; index < count(); ++index)
        widest = qMax(widest, metrics.horizontalAdvance(itemText(index)));
    return {textLeft + qMax(widest, 80) + arrowImage().width() + 16, defaultHeight};
}

QSize StyledCombobox::minimumSizeHint() const
{
    return {60, defaultHeight};
}

void StyledCombobox::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setOpacity(KitPainting::opacityFor(isEnabled()));
    const QRectF frame = rect();
    KitPainting::drawStyledFrame(painter, frame);
    const QImage arrow = arrowImage();
    if (!arrow.isNull())
        painter.drawImage(
            QPointF(frame.width() - arrow.width() - 6,
                    KitPainting::fromBottom(frame.height(), frame.height() - arrow.height() - 9, arrow.height())),
            arrow);
}
