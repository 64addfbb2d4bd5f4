#pragma once

#include "core/money/Decimal.h"
#include "core/money/LocalizedNumberFormat.h"

#include <QLocale>
#include <QValidator>

#include <limits>
#include <optional>

// A number field's formatter: bounds what may be typed (length and value range; refused keystrokes
// beep) and converts between the field's text and an exact decimal value, never through floating
// point, so money stays exact.
// Text is read as the locale writes numbers and as keyboards type them (LocalizedNumberFormat: the
// locale's digits, point and separators, and ASCII digits with '.'), and shown as the locale writes
// it, grouped as money labels are when grouping is on. The shown value is rounded away from zero to
// the maximum fraction digits and padded to the minimum.
// A field whose range must win over its length limit (an invoice's amounts, whose limits are shorter
// than their largest values shown with groups, sign and fraction digits) has the limit lengthened to
// the longest text a value of the range is shown as.
// Text that holds no number, or a number outside the range, is never replaced: the field keeps it,
// and its owner tells the user and takes nothing from it.
class OnlyDigitsFormatter : public QValidator {
    Q_OBJECT
public:
    explicit OnlyDigitsFormatter(QObject* parent = nullptr);

    qint64 maxLength() const { return m_maxLength; }
    void setMaxLength(qint64 maxLength) { m_maxLength = maxLength; }
    // Whether every value of the range, as the field shows it, is taken whatever maxLength says.
    bool lengthHoldsRange() const { return m_lengthHoldsRange; }
    void setLengthHoldsRange(bool holds) { m_lengthHoldsRange = holds; }
    qint64 minValue() const { return m_minValue; }
    void setMinValue(qint64 minValue) { m_minValue = minValue; }
    qint64 maxValue() const { return m_maxValue; }
    void setMaxValue(qint64 maxValue) { m_maxValue = maxValue; }

    bool generatesDecimalNumbers() const { return m_generatesDecimalNumbers; }
    void setGeneratesDecimalNumbers(bool generates) { m_generatesDecimalNumbers = generates; }
    bool usesGroupingSeparator() const { return m_usesGroupingSeparator; }
    void setUsesGroupingSeparator(bool uses) { m_usesGroupingSeparator = uses; }
    int minimumFractionDigits() const { return m_minimumFractionDigits; }
    void setMinimumFractionDigits(int digits);
    int maximumFractionDigits() const { return m_maximumFractionDigits; }
    void setMaximumFractionDigits(int digits);
    const QLocale& locale() const { return m_numbers.locale(); }
    void setLocale(const QLocale& locale) { m_numbers = LocalizedNumberFormat(locale); }

    // What a text gives the field.
    enum class Reading {
        empty,      // no value, and no fault
        inRange,    // a number the field takes
        outOfRange, // a number outside the range: not taken
        noNumber,   // not taken
    };

    // The keystroke check: too long, or a leading number outside the range, is refused. A positive
    // whole number below the minimum is still let through while more digits could lift it into
    // the range, so a minimum of 10 or more can be typed at all. Text that holds no number yet is
    // left to the end of the edit. Marks that only set the writing direction do not count.
    bool isPartialStringValid(const QString& partial) const;
    // The longest text accepted: maxLength, or, where the length holds the range, the longest text a
    // value of the range is shown as when that is longer.
    qint64 lengthLimit() const;

    // The value as the field shows it.
    QString stringForDecimal(const Decimal& value) const;
    // The exact value of a text, rounded like the display; none for an empty or unreadable text.
    std::optional<Decimal> decimalForString(const QString& text) const;
    Reading reading(const QString& text) const;
    // An empty text, or one that holds a number of the range.
    bool isUsable(const QString& text) const;
    bool contains(const Decimal& value) const;
    // Why a text that is not usable gives no value, in words for the user.
    QString refusal(const QString& text) const;
    // What to tell a user whose action needs a field that holds such a text: the field's name, its
    // text and why it is not used.
    QString refusalNotice(const QString& fieldName, const QString& text) const;

    State validate(QString& input, int& position) const override;
    // Ends an edit: a number of the range is shown in display form, and a positive number below a
    // positive minimum (typed on the way to it) is lifted to the minimum. Any other number outside
    // the range, and text that holds no number, stay as they are, to be seen refused.
    void fixup(QString& input) const override;

private:
    bool canGrowIntoRange(const Decimal& value, qsizetype digitsLeft) const;
    // A bound as the user reads it in a message: whole, grouped as the field groups.
    QString boundText(qint64 bound) const;

    qint64 m_maxLength = std::numeric_limits<qint32>::max();
    qint64 m_minValue = 0;
    qint64 m_maxValue = std::numeric_limits<qint32>::max();
    bool m_lengthHoldsRange = false;
    bool m_generatesDecimalNumbers = false;
    bool m_usesGroupingSeparator = false;
    int m_minimumFractionDigits = 0;
    int m_maximumFractionDigits = 0;
    LocalizedNumberFormat m_numbers;
};
