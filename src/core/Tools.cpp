#include "core/Tools.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "core/TextCut.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

bool Tools::stringIsEqualToAny(const QString& text, const QStringList& candidates)
{
    return !text.isNull() && candidates.contains(text);
}

bool Tools::stringContainsAny(const QString& text, const QStringList& parts)
{
    if (text.isNull())
        return false;
    return std::any_of(parts.begin(), parts.end(),
                       [&text](const QString& part) { return !part.isEmpty() && text.contains(part); });
}

bool Tools::stringEndsWith(const QString& text, const QString& suffix)
{
    return !text.isNull() && !suffix.isNull() && text.endsWith(suffix);
}

double Tools::distanceBetween(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

qint64 Tools::getRandomIntegerFrom(qint64 from, qint64 to)
{
    if (to == from)
        return to;
    if (to < from)
        return from;
    // Unsigned so that spans wider than the signed range stay exact.
    const quint64 span = quint64(to) - quint64(from);
    return qint64(quint64(from) + QRandomGenerator::global()->bounded(span));
}

float Tools::round(float value, int decimals)
{
    const float scale = std::pow(10.0f, float(decimals));
    return std::trunc(value * scale) / scale;
}

bool Tools::directoryExistsOrCreated(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink()) {
        if (info.isDir())
            return true;
        Log::error(QStringLiteral("Got file instead of directory: %1").arg(path));
        return false;
    }
    if (QDir().mkpath(path))
        return true;
    Log::error(QStringLiteral("Error while creating directory: %1").arg(path));
    return false;
}

Alert Tools::createProtectiveAlert(const QString& message, const QString& description, const QString& actionText,
                                   const QString& cancelText)
{
    Alert alert;
    alert.message = message;
    alert.informativeText = description;
    alert.style = AlertStyle::critical;
    alert.buttonTitles = {actionText, cancelText};
    alert.returnButton = 1;
    alert.escapeButton = 1;
    return alert;
}

Alert Tools::createDeletionAlert(const QString& message, const QString& description)
{
    return createProtectiveAlert(message, description, Localizer::text(QStringLiteral("common.delete.alert.ok")),
                                 Localizer::text(QStringLiteral("common.alert.cancel")));
}

Alert Tools::createNoticeAlert(const QString& message, const QString& description, AlertStyle style)
{
    Alert alert;
    alert.message = message;
    alert.informativeText = description;
    alert.style = style;
    alert.buttonTitles = {Localizer::text(QStringLiteral("common.alert.close"))};
    alert.returnButton = 0;
    alert.escapeButton = 0;
    return alert;
}

Alert Tools::createSavingAlert(const QString& message, const QString& description)
{
    Alert alert;
    alert.message = message;
    alert.informativeText = description;
    alert.style = AlertStyle::informational;
    alert.buttonTitles = {Localizer::text(QStringLiteral("common.save.alert.save")),
                          Localizer::text(QStringLiteral("common.alert.cancel")),
                          Localizer::text(QStringLiteral("common.save.alert.dont-save"))};
    alert.returnButton = 0;
    alert.escapeButton = 1;
    return alert;
}

QString Tools::hexStringFromColor(const RgbaColor& color)
{
    // Components outside 0..1 (wide-gamut colours) are clamped so the text always has six digits.
    const auto byte = [](double component) { return std::clamp(std::lround(float(component) * 255.0f), 0L, 255L); };
    return QStringLiteral("#%1%2%3")
        .arg(byte(color.red), 2, 16, QLatin1Char('0'))
        .arg(byte(color.green), 2, 16, QLatin1Char('0'))
        .arg(byte(color.blue), 2, 16, QLatin1Char('0'))
        .toUpper();
}

RgbaColor Tools::colorWithHexString(const QString& text)
{
    const QString digits = QString(text).remove(QLatin1Char('#')).toUpper();
    if (digits.size() < 6) {
        Log::error(QStringLiteral("Colour text too short, using black: %1").arg(text));
        return RgbaColor{0, 0, 0, 1};
    }
    return RgbaColor{colorComponentFrom(digits, 0, 2), colorComponentFrom(digits, 2, 2),
                     colorComponentFrom(digits, 4, 2), 1};
}

double Tools::colorComponentFrom(const QString& text, int start, int length)
{
    QString part = text.mid(start, length);
    if (length != 2)
        part += part;
    bool ok = false;
    const uint value = part.toUInt(&ok, 16);
    return ok ? value / 255.0 : 0.0;
}

QString Tools::md5FromString(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

std::optional<QString> Tools::getSystemUUID()
{
    const QByteArray id = QSysInfo::machineUniqueId();
    if (id.isEmpty())
        return std::nullopt;
    return QString::fromLatin1(id);
}

bool Tools::isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

QStringList Tools::linesOf(const QString& text)
{
    QStringList lines;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isLineBreak(text[i]))
            continue;
        lines << text.mid(lineStart, i - lineStart);
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        lineStart = i + 1;
    }
    lines << text.mid(lineStart);
    return lines;
}

namespace {

// Without leading dots (which hide a file) and blanks, and without trailing dots and blanks.
QString trimmedForFileName(const QString& name)
{
    qsizetype first = 0;
    while (first < name.size() && (name[first] == QLatin1Char('.') || name[first].isSpace()))
        ++first;
    qsizetype end = name.size();
    while (end > first && (name[end - 1] == QLatin1Char('.') || name[end - 1].isSpace()))
        --end;
    return name.mid(first, end - first);
}

// Half of a pair that encodes one character, without its other half: no file name can hold it (Qt
// writes it as "?").
bool isUnpairedSurrogate(const QString& text, qsizetype position)
{
    const QChar character = text[position];
    if (character.isHighSurrogate())
        return position + 1 >= text.size() || !text[position + 1].isLowSurrogate();
    if (character.isLowSurrogate())
        return position == 0 || !text[position - 1].isHighSurrogate();
    return false;
}

} // namespace

QString Tools::fileNameFrom(const QString& text, const QString& fallback, const QString& extension)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString name;
    name.reserve(text.size());
    bool inRefusedRun = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text[i];
        const bool isRefused =
            refused.contains(character) || character.category() == QChar::Other_Control || isUnpairedSurrogate(text, i);
        if (isRefused && !inRefusedRun)
            name += QLatin1Char('-');
        else if (!isRefused)
            name += character;
        inRefusedRun = isRefused;
    }
    name = trimmedForFileName(name);
    // The bytes the file system counts are those of the whole name in UTF-8, the extension's included.
    const qsizetype budget = maxFileNameBytes - extension.toUtf8().size();
    if (name.toUtf8().size() > budget) {
        // A cut may leave a dot or a blank at the end.
        name = trimmedForFileName(name.left(TextCut::keptLength(name, budget, TextCut::Measure::utf8Bytes)));
    }
    return (name.isEmpty() ? fallback : name) + extension;
}

QString Tools::stringByTrimmingToLineCount(const QString& text, int count)
{
    const QStringList lines = linesOf(text);
    if (lines.size() <= count)
        return text;
    return lines.mid(0, qMax(count, 0)).join(QLatin1Char('\n'));
}
