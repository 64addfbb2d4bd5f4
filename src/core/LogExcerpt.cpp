#include "core/LogExcerpt.h"

#include "core/TextCut.h"
#include "core/Tools.h"

namespace {

// Each line break (a "\r\n" is one) shown as the mark.
QString onOneLine(const QString& text)
{
    return Tools::linesOf(text).join(QChar(Log::lineBreakMark));
}

} // namespace

namespace Log {

QString excerpt(const QString& outsideText)
{
    if (outsideText.size() <= excerptLength)
        return onOneLine(outsideText);
    const qsizetype kept = TextCut::keptLength(outsideText, excerptLength, TextCut::Measure::utf16Units);
    return QStringLiteral("%1\u2026 [cut from %2 characters]")
        .arg(onOneLine(outsideText.first(kept)), QString::number(outsideText.size()));
}

} // namespace Log
