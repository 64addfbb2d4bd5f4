#include "shell/kit/NumberTextField.h"

#include "core/Localizer.h"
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
        if (!holdsUnreadableText())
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

std::optional<Decimal> NumberTextField::value() const
{
    return holdsUnreadableText() ? m_heldValue : readValue();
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
    m_heldValue = value;
    setText(value && numbers ? numbers->stringForDecimal(*value) : QString());
}

void NumberTextField::replaceValue(const Decimal& value)
{
    if (holdsUnreadableText())
        m_heldValue = value;
    else
        setValue(value);
}

bool NumberTextField::holdsUnreadableText() const
{
    const OnlyDigitsFormatter* numbers = formatter();
    return numbers && !numbers->isReadable(text());
}

void NumberTextField::onTextChanged()
{
    if (!holdsUnreadableText()) {
        // A value set from outside the edit becomes the one held.
        if (!hasFocus())
            m_heldValue = readValue();
        showUnreadable(false);
    } else if (!hasFocus()) {
        showUnreadable(true);
    }
}

void NumberTextField::onEditEnded()
{
    if (holdsUnreadableText())
        showUnreadable(true);
}

void NumberTextField::focusInEvent(QFocusEvent* event)
{
    if (!holdsUnreadableText())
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

void NumberTextField::showUnreadable(bool shown)
{
    if (shown == m_showsUnreadable)
        return;
    m_showsUnreadable = shown;
    const ThemeManager& theme = ThemeManager::sharedInstance();
    QPalette colours = palette();
    colours.setColor(QPalette::Text, shown ? theme.warningText() : theme.generalText());
    setPalette(colours);
    setToolTip(shown ? Localizer::text(QStringLiteral("common.number-field.unreadable")) : QString());
    update();
}

void NumberTextField::paintEvent(QPaintEvent* event)
{
    StyledTextField::paintEvent(event);
    if (!m_showsUnreadable)
        return;
    QPainter painter(this);
    KitPainting::drawInnerBorder(painter, rect(), KitPainting::frameRadius,
                                 ThemeManager::sharedInstance().warningText());
}
