#pragma once

#include "core/money/Decimal.h"
#include "shell/kit/StyledTextField.h"

#include <optional>

class OnlyDigitsFormatter;

// A text field for a number, checked and shown by the OnlyDigitsFormatter that is its validator.
// Text that holds no number stays as it was typed. Once its edit ends (the field loses the focus, or
// Return), the field says so: frame and text in the theme's warning colour and a tool tip, until the
// text reads as a number again. Nothing is taken from such text: the field's value stays the one it
// held before the edit.
class NumberTextField : public StyledTextField {
    Q_OBJECT
public:
    explicit NumberTextField(QWidget* parent = nullptr);

    // The value of the text; none for an empty field; the value held before the edit while the text
    // holds no number.
    std::optional<Decimal> value() const;
    // The value's whole part, for fields of whole numbers.
    std::optional<qint64> wholeValue() const;
    // Shows a value as the formatter writes it; none empties the field.
    void setValue(const std::optional<Decimal>& value);
    // Shows a value as setValue does, but text that holds no number stays in view: the value is
    // held behind it instead.
    void replaceValue(const Decimal& value);
    // The text holds no number (the look says so once the edit has ended).
    bool holdsUnreadableText() const;
    bool showsUnreadable() const { return m_showsUnreadable; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const OnlyDigitsFormatter* formatter() const;
    std::optional<Decimal> readValue() const;
    void onTextChanged();
    void onEditEnded();
    void showUnreadable(bool shown);

    std::optional<Decimal> m_heldValue;
    bool m_showsUnreadable = false;
};
