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
// Text that holds no number is never replaced: the field keeps it, and its owner tells the user.
class OnlyDigitsFormatter : public QValidator {
    Q_OBJECT
public:
    explicit OnlyDigitsFormatter(QObject* parent = nullptr);

    qint64 maxLength() const { return m_maxLength; }
    void setMaxLength(qint64 maxLength) { m_maxLength = maxLength; }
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

    // The keystroke check: too long, or a leading number outside the range, is refused. A positive
    // whole number below the minimum is still let through while more digits could lift it into
    // the range, so a minimum of 10 or more can be typed at all. Text that holds no number yet is
    // left to the end of the edit. Marks that only set the writing direction do not count.
    bool isPartialStringValid(const QString& partial) const;

    // The value as the field shows it.
    QString stringForDecimal(const Decimal& value) const;
    // The exact value of a text, rounded like the display; none for an empty or unreadable text.
    std::optional<Decimal> decimalForString(const QString& text) const;
    // An empty text, or one that holds a number.
    bool isReadable(const QString& text) const;

    State validate(QString& input, int& position) const override;
    // Ends an edit: readable text is pulled into the range and shown in display form; text that
    // holds no number stays as it is.
    void fixup(QString& input) const override;

private:
    bool canGrowIntoRange(const Decimal& value, qsizetype digitsLeft) const;

    qint64 m_maxLength = std::numeric_limits<qint32>::max();
    qint64 m_minValue = 0;
    qint64 m_maxValue = std::numeric_limits<qint32>::max();
    bool m_generatesDecimalNumbers = false;
    bool m_usesGroupingSeparator = false;
    int m_minimumFractionDigits = 0;
    int m_maximumFractionDigits = 0;
    LocalizedNumberFormat m_numbers;
};
