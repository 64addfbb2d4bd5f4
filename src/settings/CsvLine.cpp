/*
 * Collects fields in the order they are added and joins them with commas into a line ended by one
 * line feed; each field is wrapped in double quotes with any double quote inside doubled.
 */
#include "settings/CsvLine.h"

namespace {

bool wouldRunAsFormula(const QString& text)
{
    if (text.isEmpty())
        return false;
    switch (text.front().unicode()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return true;
    default:
        return false;
    }
}

} // namespace

CsvLine& CsvLine::text(const QString& text)
{
    m_fields.append(textField(text));
    return *this;
}

CsvLine& CsvLine::value(const QString& value)
{
    m_fields.append(quoted(value));
    return *this;
}

QString CsvLine::toString() const
{
    return m_fields.join(QLatin1Char(',')) + QLatin1Char('\n');
}

QString CsvLine::textField(const QString& text)
{
    // The apostrophe goes in before quoting, so =1+1 is written as "'=1+1", while an empty text
    // has no first character and stays "".
    return quoted(wouldRunAsFormula(text) ? QLatin1Char('\'') + text : text);
}

QString CsvLine::quoted(const QString& field)
{
    QString doubled = field;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}
