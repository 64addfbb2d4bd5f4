#include "shell/kit/HoursFormatter.h"

#include <QApplication>

namespace {

bool onlyDigitsAndColons(const QString& text)
{
    for (const QChar character : text) {
        if (!(character >= QLatin1Char('0') && character <= QLatin1Char('9')) && character != QLatin1Char(':'))
            return false;
    }
    return true;
}

QString completedLayout(const QString& text)
{
    const qsizetype length = text.size();
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        switch (length) {
        case 1:
            return QStringLiteral("0") + text + QStringLiteral(":00");
        case 2:
            return text + QStringLiteral(":00");
        case 3:
            return QStringLiteral("0") + text.left(1) + QStringLiteral(":") + text.mid(1);
        case 4:
            return text.left(2) + QStringLiteral(":") + text.mid(2);
        case 5:
            return text.left(3) + QStringLiteral(":") + text.mid(3);
        default:
            return HoursFormatter::defaultValue();
        }
    }
    if (length == 4 && colon == 1)
        return QStringLiteral("0") + text;
    // A second colon ("1:2:3") leaves the minutes unreadable.
    if (((length == 5 && colon == 2) || (length == 6 && colon == 3)) && text.count(QLatin1Char(':')) == 1)
        return text;
    return HoursFormatter::defaultValue();
}

} // namespace

HoursFormatter::HoursFormatter(QObject* parent) : QValidator(parent) {}

QString HoursFormatter::formatString(const QString& text)
{
    if (text.isEmpty() || !onlyDigitsAndColons(text))
        return defaultValue();
    QString result = completedLayout(text);
    if (result.right(2).toInt() > 59)
        result = result.left(result.size() - 2) + QStringLiteral("59");
    return result;
}

bool HoursFormatter::isPartialStringValid(const QString& partial)
{
    return partial.size() <= maxPartialLength;
}

QValidator::State HoursFormatter::validate(QString& input, int& position) const
{
    Q_UNUSED(position)
    if (!isPartialStringValid(input)) {
        QApplication::beep();
        return Invalid;
    }
    return formatString(input) == input ? Acceptable : Intermediate;
}

void HoursFormatter::fixup(QString& input) const
{
    input = formatString(input);
}
