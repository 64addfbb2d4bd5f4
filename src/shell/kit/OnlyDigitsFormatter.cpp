#include "shell/kit/OnlyDigitsFormatter.h"

#include "core/Localizer.h"

#include <QApplication>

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

qint64 OnlyDigitsFormatter::lengthLimit() const
{
    if (!m_lengthHoldsRange)
        return m_maxLength;
    const LocalizedNumberFormat::Style longest{m_maximumFractionDigits, m_maximumFractionDigits,
                                               Decimal::Rounding::AwayFromZero, m_usesGroupingSeparator};
    qint64 limit = m_maxLength;
    for (const qint64 bound : {m_minValue, m_maxValue}) {
        const QString shown = LocalizedNumberFormat::format(Decimal(bound), longest, m_numbers.locale());
        limit = qMax<qint64>(limit, LocalizedNumberFormat::withoutDirectionMarks(shown).size());
    }
    return limit;
}

bool OnlyDigitsFormatter::isPartialStringValid(const QString& partial) const
{
    const qint64 limit = lengthLimit();
    const qsizetype length = LocalizedNumberFormat::withoutDirectionMarks(partial).size();
    if (length > limit)
        return false;
    const std::optional<LocalizedNumberFormat::LeadingNumber> number = m_numbers.readLeading(partial);
    if (!number)
        return true;
    if (number->value > Decimal(m_maxValue))
        return false;
    if (number->value < Decimal(m_minValue))
        return number->wholeTextIsInteger && canGrowIntoRange(number->value, limit - length);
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

bool OnlyDigitsFormatter::contains(const Decimal& value) const
{
    return value >= Decimal(m_minValue) && value <= Decimal(m_maxValue);
}

OnlyDigitsFormatter::Reading OnlyDigitsFormatter::reading(const QString& text) const
{
    if (LocalizedNumberFormat::withoutDirectionMarks(text).trimmed().isEmpty())
        return Reading::empty;
    const std::optional<Decimal> value = decimalForString(text);
    if (!value)
        return Reading::noNumber;
    return contains(*value) ? Reading::inRange : Reading::outOfRange;
}

bool OnlyDigitsFormatter::isUsable(const QString& text) const
{
    const Reading read = reading(text);
    return read == Reading::empty || read == Reading::inRange;
}

QString OnlyDigitsFormatter::boundText(qint64 bound) const
{
    const LocalizedNumberFormat::Style whole{0, 0, Decimal::Rounding::AwayFromZero, m_usesGroupingSeparator};
    return LocalizedNumberFormat::format(Decimal(bound), whole, m_numbers.locale());
}

QString OnlyDigitsFormatter::refusal(const QString& text) const
{
    switch (reading(text)) {
    case Reading::noNumber:
        return Localizer::text(QStringLiteral("common.number-field.unreadable"));
    case Reading::outOfRange:
        return Localizer::text(QStringLiteral("common.number-field.out-of-range"))
            .arg(boundText(m_minValue), boundText(m_maxValue));
    default:
        return QString();
    }
}

QString OnlyDigitsFormatter::refusalNotice(const QString& fieldName, const QString& text) const
{
    return Localizer::text(QStringLiteral("common.number-field.alert.description")).arg(fieldName, text, refusal(text));
}

QValidator::State OnlyDigitsFormatter::validate(QString& input, int& position) const
{
    Q_UNUSED(position)
    if (!isPartialStringValid(input)) {
        QApplication::beep();
        return Invalid;
    }
    if (reading(input) == Reading::empty)
        return Acceptable;
    const std::optional<Decimal> value = decimalForString(input);
    if (!value || !contains(*value))
        return Intermediate;
    return stringForDecimal(*value) == input ? Acceptable : Intermediate;
}

void OnlyDigitsFormatter::fixup(QString& input) const
{
    const std::optional<Decimal> value = decimalForString(input);
    if (!value)
        return;
    if (contains(*value))
        input = stringForDecimal(*value);
    else if (m_minValue > 0 && *value >= Decimal(0) && *value < Decimal(m_minValue))
        input = stringForDecimal(Decimal(m_minValue));
}
