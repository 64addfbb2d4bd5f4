#include "core/Title.h"

#include <QStringDecoder>
#include <QUrl>

namespace {

// Percent-decodes text as UTF-8; none when the bytes are not valid UTF-8 (Qt's decoders would
// quietly put U+FFFD in their place).
std::optional<QString> percentDecodedUtf8(const QString& text)
{
    const QByteArray bytes = QByteArray::fromPercentEncoding(text.toUtf8());
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

} // namespace

std::optional<Title> Title::titleWithText(const QString& text, int source)
{
    if (text.isEmpty())
        return std::nullopt;
    return Title(text, source);
}

QString Title::unicodeText() const
{
    if (m_unicodeText)
        return *m_unicodeText;
    if (m_source == TitleSource::webDomain) {
        const QString decoded = QUrl::fromAce(m_text.toLatin1(), QUrl::IgnoreIDNWhitelist);
        m_unicodeText = decoded.isEmpty() ? m_text : decoded;
        return *m_unicodeText;
    }
    if (m_source == TitleSource::windowTitle) {
        m_unicodeText = percentDecodedUtf8(m_text).value_or(QStringLiteral("<NO NAME>"));
        return *m_unicodeText;
    }
    return m_text;
}
