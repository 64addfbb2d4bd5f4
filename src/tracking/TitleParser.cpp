#include "tracking/TitleParser.h"

#include "core/Tools.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QRegularExpression::PatternOptions linePatternOptions =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption;

// ASCII punctuation without the backslash: nothing may begin or end a domain with one of these.
const QString& edgeCharacters()
{
    static const QString characters = QStringLiteral("!#$%&'()*+,-./:;<=>?@[]^_{|}~\"`");
    return characters;
}

// The edge characters a host name (with its port) may still hold inside.
const QString& innerCharacters()
{
    static const QString characters = QStringLiteral("!#$%&'()*+,/;<=>?@[]^{|}~\"`");
    return characters;
}

bool containsAnyOf(const QString& text, const QString& characters)
{
    return std::any_of(text.begin(), text.end(), [&characters](QChar c) { return characters.contains(c); });
}

bool isOnSite(const QString& domain, const QString& site)
{
    return domain == site || domain.contains(QLatin1Char('.') + site);
}

// The part before the first occurrence of a separator (the whole text without one).
QString firstPart(const QString& text, const QString& separator)
{
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? text : text.left(at);
}

bool isBlankOrTab(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

} // namespace

std::optional<QString> TitleParser::domainFromURL(const QString& url)
{
    static const QStringList rejectedPrefixes{QStringLiteral("chrome-extension://"), QStringLiteral("chrome://"),
                                              QStringLiteral("safari://"), QStringLiteral("safari-extension://"),
                                              QStringLiteral("opera://")};
    static const QRegularExpression scheme(QStringLiteral("^[-:a-z]+://"), linePatternOptions);
    static const QRegularExpression fromFirstSlash(QStringLiteral("/(.+)?$"), linePatternOptions);

    QString text = url.toLower();
    for (const QString& prefix : rejectedPrefixes) {
        if (text.startsWith(prefix))
            return std::nullopt;
    }
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace() || Tools::isLineBreak(c); }))
        return std::nullopt;
    text.remove(scheme);
    if (text.size() < 3 || edgeCharacters().contains(text.front()))
        return std::nullopt;
    text.remove(fromFirstSlash);
    if (text.size() < 3 || edgeCharacters().contains(text.back()))
        return std::nullopt;
    if (containsAnyOf(text, innerCharacters()))
        return std::nullopt;
    if (text.contains(QLatin1String(".-")) || text.contains(QLatin1String("-.")))
        return std::nullopt;
    if (text.startsWith(QLatin1String("www.")))
        text.remove(0, 4);
    return text;
}

std::optional<Title> TitleParser::titleFromUrl(const QString& url, bool extractSubreddit, bool extractYoutube)
{
    static const QRegularExpression subforum(QStringLiteral("\\.com/r/[A-Za-z0-9_-]+"));

    if (url.size() < 3)
        return std::nullopt;
    const std::optional<QString> domain = domainFromURL(url);
    if (!domain || domain->size() < 3)
        return std::nullopt;
    if (extractSubreddit && isOnSite(*domain, QLatin1String(forumDomain))) {
        const QRegularExpressionMatch match = subforum.match(url);
        if (match.hasMatch())
            return Title::titleWithText(match.captured().mid(4), TitleSource::redditPage);
    } else if (extractYoutube && isOnSite(*domain, QLatin1String(videoDomain))) {
        return Title::titleWithText(*domain, TitleSource::youtubeVideo);
    }
    return Title::titleWithText(*domain, TitleSource::webDomain);
}

std::optional<Title> TitleParser::titleFromUrl(const QString& url)
{
    return titleFromUrl(url, false, false);
}

std::optional<Title> TitleParser::titleFromWindowName(const QString& windowName)
{
    // Greedy: from the first character to the end of the last "." followed by word characters.
    static const QRegularExpression upToLastFileName(QStringLiteral(".+\\.\\w+"),
                                                     QRegularExpression::UseUnicodePropertiesOption);

    QString text = Tools::linesOf(windowName).constFirst();
    const QRegularExpressionMatch match = upToLastFileName.match(text);
    if (match.hasMatch())
        text = match.captured();
    text = firstPart(text, QStringLiteral(" @ "));
    text = firstPart(text, QStringLiteral(" \u25B8 "));
    text = firstPart(text, QStringLiteral(" \u2014 "));
    if (text.size() >= 3 && text.endsWith(QLatin1Char('*')))
        text.chop(1);
    if (text.size() >= 3 && text.startsWith(QLatin1Char('*')))
        text.remove(0, 1);
    return Title::titleWithText(text, TitleSource::windowTitle);
}

std::optional<Title> TitleParser::titleFromExecutablePath(const QString& path)
{
    const QStringList steamParts = path.split(QStringLiteral("steamapps/common/"));
    if (steamParts.size() == 2) {
        const QStringList pieces = steamParts[1].split(QLatin1Char('/'));
        if (pieces.size() < 2)
            return std::nullopt;
        const QString game = pieces[0] == QLatin1String("dota 2 beta") ? QStringLiteral("Dota 2") : pieces[0];
        return Title::titleWithText(game, TitleSource::applicationName);
    }
    if (Tools::stringContainsAny(path, {QStringLiteral("android-sdk/"), QStringLiteral("Android/sdk/")}))
        return Title::titleWithText(QStringLiteral("Android Emulator"), TitleSource::applicationName);
    if (Tools::stringEndsWith(path, QStringLiteral("bin/wine")))
        return Title::titleWithText(QStringLiteral("Wine"), TitleSource::applicationName);
    if (Tools::stringEndsWith(path, QStringLiteral("Multiphysics/bin/maci64/comsollauncher")))
        return Title::titleWithText(QStringLiteral("COMSOL Multiphysics"), TitleSource::applicationName);
    return std::nullopt;
}

QString TitleParser::cleanYouTubeTitle(const QString& title)
{
    QString text = title;
    // A one-digit notification count such as "(3) "; longer counts stay.
    if (text.size() > 5 && text.startsWith(QLatin1Char('(')) && text.mid(2, 2) == QLatin1String(") "))
        text.remove(0, 4);
    text = firstPart(text, QStringLiteral(" - YouTube - "));
    for (char32_t speaker : {U'\U0001F507', U'\U0001F508', U'\U0001F509', U'\U0001F50A'})
        text.remove(QString::fromUcs4(&speaker, 1));
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlankOrTab(text[first]))
        ++first;
    while (last > first && isBlankOrTab(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

std::optional<QString> TitleParser::cleanSlackTitle(const QString& title, bool preserveChannel)
{
    const QStringList parts = title.split(QStringLiteral(" | "));
    if (parts.size() < 3)
        return std::nullopt;
    if (preserveChannel)
        return QStringLiteral("%1 (%2)").arg(parts[1], parts[2]);
    return parts[2];
}

std::optional<QString> TitleParser::cleanSafariDevToolsTitle(const QString& title)
{
    const QString separator = QStringLiteral(" \u2014 ");
    const QStringList parts = title.split(separator);
    if (title.contains(QLatin1String(": ")))
        return parts[0];
    if (parts.size() == 2)
        return title;
    if (parts.size() >= 3)
        return parts[0] + separator + parts[1];
    return std::nullopt;
}
