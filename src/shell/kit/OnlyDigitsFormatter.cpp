#include "shell/kit/OnlyDigitsFormatter.h"

#include <QApplication>

#include <algorithm>

OnlyDigitsFormatter::OnlyDigitsFormatter(QObject* parent) : QValidator(parent) {}

void OnlyDigitsFormatter::setMinimumFractionDigits(int digits)
{
    m_minimumFractionDigits = qMax(0, digits);
    m_maximumFractionDigits = qMax(m_maximumFractionDigits, m_minimumFractionDigits);
}

void OnlyDigitsFormatter::setMaximumFractionDigits(int digits)
{
    m_maximumFractionDigits = qMax(0, digits);
    m_minimumFractionDigits = qMin(m_minimumFractionDigits, m_maximumFractionDigits);
}

bool OnlyDigitsFormatter::canGrowIntoRange(const Decimal& value, qsizetype digitsLeft) const
{
    if (value <= Decimal(0))
        return false;
    // Appending k digits turns v into a number from v * 10^k to v * 10^k + 10^k - 1.
    Decimal scale(1);
    for (qsizetype k = 1; k <= qMin<qsizetype>(digitsLeft, 18); ++k) {
        scale *= Decimal(10);
        const Decimal lowest = value * scale;
        const Decimal highest = lowest + scale - Decimal(1);
        if (lowest > Decimal(m_maxValue))
            return false;
        if (highest >= Decimal(m_minValue))
            return true;
    }
    return false;
}

bool OnlyDigitsFormatter::isPartialStringValid(const QString& partial) const
{
    if (LocalizedNumberFormat::withoutDirectionMarks(partial).size() > m_maxLength)
        return false;
    const std::optional<LocalizedNumberFormat::LeadingNumber> number = m_numbers.readLeading(partial);
    if (!number)
        return true;
    if (number->value > Decimal(m_maxValue))
        return false;
    if (number->value < Decimal(m_minValue)) {
        const qsizetype length = LocalizedNumberFormat::withoutDirectionMarks(partial).size();
        return number->wholeTextIsInteger && canGrowIntoRange(number->value, m_maxLength - length);
    }
    return true;
}

QString OnlyDigitsFormatter::stringForDecimal(const Decimal& value) const
{
    const LocalizedNumberFormat::Style style{m_minimumFractionDigits, m_maximumFractionDigits,
                                             Decimal::Rounding::AwayFromZero, m_usesGroupingSeparator};
    return LocalizedNumberFormat::format(value, style, m_numbers.locale());
}

std::optional<Decimal> OnlyDigitsFormatter::decimalForString(const QString& text) const
{
    const std::optional<Decimal> value = m_numbers.read(text);
    if (!value)
        return std::nullopt;
    return value->rounded(m_maximumFractionDigits, Decimal::Rounding::AwayFromZero);
}

bool OnlyDigitsFormatter::isReadable(const QString& text) const
{
    return LocalizedNumberFormat::withoutDirectionMarks(text).trimmed().isEmpty() || decimalForString(text);
}

QValidator::State OnlyDigitsFormatter::validate(QString& input, int& position) const
{
    Q_UNUSED(position)
    if (!isPartialStringValid(input)) {
        QApplication::beep();
        return Invalid;
    }
    if (input.trimmed().isEmpty())
        return Acceptable;
    const std::optional<Decimal> value = decimalForString(input);
    if (!value || *value < Decimal(m_minValue) || *value > Decimal(m_maxValue))
        return Intermediate;
    return stringForDecimal(*value) == input ? Acceptable : Intermediate;
}

void OnlyDigitsFormatter::fixup(QString& input) const
{
    const std::optional<Decimal> value = decimalForString(input);
    if (!value)
        return;
    input = stringForDecimal(std::clamp(*value, Decimal(m_minValue), Decimal(m_maxValue)));
}
