#pragma once

#include "core/money/Decimal.h"
#include "shell/kit/StyledTextField.h"

#include <optional>

class OnlyDigitsFormatter;

// A text field for a number, checked and shown by the OnlyDigitsFormatter that is its validator.
// Text that holds no number, or a number outside the formatter's range, stays as it is. Once its edit
// ends (the field loses the focus, or Return), or as soon as it is set from outside, the field says
// so: frame and text in the theme's warning colour and a tool tip that tells why, until the text is
// mended. Nothing is taken from such text: the field's value stays the one it held before the edit.
class NumberTextField : public StyledTextField {
    Q_OBJECT
public:
    explicit NumberTextField(QWidget* parent = nullptr);

    // The value of the text; none for an empty field; the value held before the edit while the text
    // is not usable. Never a value outside the formatter's range.
    std::optional<Decimal> value() const;
    // The number the text shows, whether or not the range holds it; the value held before the edit
    // while the text holds no number. For showing it again in another form.
    std::optional<Decimal> shownValue() const;
    // The value's whole part, for fields of whole numbers.
    std::optional<qint64> wholeValue() const;
    // Shows a value as the formatter writes it; none empties the field.
    void setValue(const std::optional<Decimal>& value);
    // Shows a value as setValue does, but text that holds no number stays in view: the value is
    // held behind it instead.
    void replaceValue(const Decimal& value);
    // The text holds no number, or one outside the range (the look says so once the edit has ended).
    bool holdsUnusableText() const;
    bool showsUnusable() const { return m_showsUnusable; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const OnlyDigitsFormatter* formatter() const;
    std::optional<Decimal> readValue() const;
    bool holdsNoNumber() const;
    // The value if the formatter's range holds it.
    std::optional<Decimal> inRange(const std::optional<Decimal>& value) const;
    void onTextChanged();
    void onEditEnded();
    // Told while the text is not usable, from the end of an edit on; untold once it is.
    void updateLook();
    void showUnusable(bool shown);

    std::optional<Decimal> m_heldValue;
    bool m_showsUnusable = false;
};
