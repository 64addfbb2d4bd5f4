#include "shell/kit/StyledCombobox.h"

#include "shell/kit/KitPainting.h"
#include "shell/kit/PassingWheel.h"
#include "shell/kit/StyledList.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QWheelEvent>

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
    QLineEdit* editor = lineEdit();
    editor->setFrame(false);
    editor->setTextMargins(0, 0, 0, 0);
    editor->setAutoFillBackground(false);
    styleEditor();
    connect(editor, &QLineEdit::editingFinished, this, [this] {
        if (onComboboxTextChanged)
            onComboboxTextChanged();
    });
    placeEditor();
    PassingWheel::letPass(*this);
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

void StyledCombobox::styleEditor()
{
    // Only the editor is see-through, over the frame this control paints: the box hands its own
    // palette on to the window of its list, which must stay opaque.
    QPalette editorPalette = KitPainting::controlPalette(palette());
    editorPalette.setColor(QPalette::Base, Qt::transparent);
    if (QLineEdit* editor = lineEdit())
        editor->setPalette(editorPalette);
}

void StyledCombobox::changeEvent(QEvent* event)
{
    QComboBox::changeEvent(event);
    // The box gives the editor its own palette whenever its palette changes (as when it is put
    // into a window): the desktop's, dark on a dark theme.
    if (event->type() == QEvent::PaletteChange)
        styleEditor();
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

void StyledCombobox::wheelEvent(QWheelEvent* event)
{
    if (PassingWheel::isTakenBy(*this, *event))
        QComboBox::wheelEvent(event);
}
