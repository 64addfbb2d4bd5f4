#include "shell/kit/NumberTextField.h"

#include "shell/kit/KitPainting.h"
#include "shell/kit/OnlyDigitsFormatter.h"
#include "shell/kit/ThemeManager.h"

#include <QKeyEvent>
#include <QPainter>

NumberTextField::NumberTextField(QWidget* parent) : StyledTextField(parent)
{
    connect(this, &QLineEdit::textChanged, this, &NumberTextField::onTextChanged);
    // Readable text is in its final form once the edit has ended: that is the value held from then on.
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (!holdsUnusableText())
            m_heldValue = readValue();
    });
}

const OnlyDigitsFormatter* NumberTextField::formatter() const
{
    return qobject_cast<const OnlyDigitsFormatter*>(validator());
}

std::optional<Decimal> NumberTextField::readValue() const
{
    const OnlyDigitsFormatter* numbers = formatter();
    return numbers ? numbers->decimalForString(text()) : std::nullopt;
}

std::optional<Decimal> NumberTextField::inRange(const std::optional<Decimal>& value) const
{
    const OnlyDigitsFormatter* numbers = formatter();
    return value && numbers && numbers->contains(*value) ? value : std::nullopt;
}

std::optional<Decimal> NumberTextField::value() const
{
    return holdsUnusableText() ? m_heldValue : readValue();
}

std::optional<Decimal> NumberTextField::shownValue() const
{
    return holdsNoNumber() ? m_heldValue : readValue();
}

std::optional<qint64> NumberTextField::wholeValue() const
{
    const std::optional<Decimal> number = value();
    if (!number)
        return std::nullopt;
    bool ok = false;
    const qint64 whole = number->integerPart().toString().toLongLong(&ok);
    return ok ? std::optional<qint64>(whole) : std::nullopt;
}

void NumberTextField::setValue(const std::optional<Decimal>& value)
{
    const OnlyDigitsFormatter* numbers = formatter();
    // A value outside the range is shown, to be seen refused, and is never held.
    m_heldValue = inRange(value);
    setText(value && numbers ? numbers->stringForDecimal(*value) : QString());
    // The same text may now be judged by another range.
    updateLook();
}

void NumberTextField::replaceValue(const Decimal& value)
{
    if (holdsNoNumber())
        m_heldValue = inRange(value);
    else
        setValue(value);
}

bool NumberTextField::holdsNoNumber() const
{
    const OnlyDigitsFormatter* numbers = formatter();
    return numbers && numbers->reading(text()) == OnlyDigitsFormatter::Reading::noNumber;
}

bool NumberTextField::holdsUnusableText() const
{
    const OnlyDigitsFormatter* numbers = formatter();
    return numbers && !numbers->isUsable(text());
}

void NumberTextField::onTextChanged()
{
    // A value set from outside the edit becomes the one held.
    if (!holdsUnusableText() && !hasFocus())
        m_heldValue = readValue();
    updateLook();
}

void NumberTextField::updateLook()
{
    if (!holdsUnusableText())
        showUnusable(false);
    else if (!hasFocus())
        showUnusable(true);
}

void NumberTextField::onEditEnded()
{
    if (holdsUnusableText())
        showUnusable(true);
}

void NumberTextField::focusInEvent(QFocusEvent* event)
{
    if (!holdsUnusableText())
        m_heldValue = readValue();
    StyledTextField::focusInEvent(event);
}

void NumberTextField::focusOutEvent(QFocusEvent* event)
{
    StyledTextField::focusOutEvent(event);
    onEditEnded();
}

void NumberTextField::keyPressEvent(QKeyEvent* event)
{
    StyledTextField::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        onEditEnded();
}

void NumberTextField::showUnusable(bool shown)
{
    const OnlyDigitsFormatter* numbers = formatter();
    setToolTip(shown && numbers ? numbers->refusal(text()) : QString());
    if (shown == m_showsUnusable)
        return;
    m_showsUnusable = shown;
    const ThemeManager& theme = ThemeManager::sharedInstance();
    QPalette colours = palette();
    colours.setColor(QPalette::Text, shown ? theme.warningText() : theme.generalText());
    setPalette(colours);
    update();
}

void NumberTextField::paintEvent(QPaintEvent* event)
{
    StyledTextField::paintEvent(event);
    if (!m_showsUnusable)
        return;
    QPainter painter(this);
    KitPainting::drawInnerBorder(painter, rect(), KitPainting::frameRadius,
                                 ThemeManager::sharedInstance().warningText());
}
