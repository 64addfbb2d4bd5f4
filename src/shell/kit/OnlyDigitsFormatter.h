#pragma once

#include <QLocale>
#include <QValidator>

#include <limits>
#include <optional>

// A number field's formatter: bounds what may be typed (length and value range; refused keystrokes
// beep) and converts between the field's text and an exact decimal value. Values travel as decimal
// text ("-1234.5": '.' as point, no grouping), never as floating point, so money stays exact.
// Display text uses the locale's point (and its grouping when asked), rounds away from zero to the
// maximum fraction digits and pads to the minimum fraction digits.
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
    QLocale locale() const { return m_locale; }
    void setLocale(const QLocale& locale) { m_locale = locale; }

    // The keystroke check: too long, or a leading number outside the range, is refused. A positive
    // whole number below the minimum is still let through while more digits could lift it into
    // the range, so a minimum of 10 or more can be typed at all. Text that holds no number yet is
    // left to the conversion at the end.
    bool isPartialStringValid(const QString& partial) const;

    // Display text of a decimal value text; empty for text that is not a decimal number.
    QString stringForDecimal(const QString& decimal) const;
    // The exact decimal value of a display text, rounded like the display; none when unreadable.
    std::optional<QString> decimalForString(const QString& text) const;

    State validate(QString& input, int& position) const override;
    // Ends an edit: readable text is pulled into the range and shown in display form; unreadable
    // text is cleared.
    void fixup(QString& input) const override;

private:
    bool canGrowIntoRange(double value, qsizetype digitsLeft) const;

    qint64 m_maxLength = std::numeric_limits<qint32>::max();
    qint64 m_minValue = 0;
    qint64 m_maxValue = std::numeric_limits<qint32>::max();
    bool m_generatesDecimalNumbers = false;
    bool m_usesGroupingSeparator = false;
    int m_minimumFractionDigits = 0;
    int m_maximumFractionDigits = 0;
    QLocale m_locale;
};
