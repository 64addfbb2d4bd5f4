#include "core/LogExcerpt.h"

namespace Log {

QString excerpt(const QString& outsideText)
{
    if (outsideText.size() <= excerptLength)
        return outsideText;
    // Never half of a character that takes two.
    const qsizetype kept = outsideText.at(excerptLength - 1).isHighSurrogate() ? excerptLength - 1 : excerptLength;
    return QStringLiteral("%1\u2026 [cut from %2 characters]")
        .arg(outsideText.first(kept), QString::number(outsideText.size()));
}

} // namespace Log
