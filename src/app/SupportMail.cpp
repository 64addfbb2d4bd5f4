/*
 * Composes the support mail: a fixed subject, a body that ends in the version, system and tracking
 * settings, and a mailto URL built from both. mailUrl first checks the recipient against a strict
 * pattern. It then percent-encodes each part, so the subject and body can hold any characters
 * without adding fields to the URL.
 */
#include "app/SupportMail.h"

#include "core/Localizer.h"
#include "core/State.h"

#include "core/BuildInfo.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSysInfo>

QString SupportMail::subject()
{
    return QStringLiteral("Zentalo Support and Feedback");
}

QUrl SupportMail::contactPage()
{
    return QUrl(QStringLiteral("https://www.pelinor.com/zentalo/support"));
}

QString SupportMail::daysToObserveFlagString(const State& state)
{
    // Weekdays are looked up by their number as a string key, "1" to "7"; a missing or false entry
    // gives "0". For example, only "2" and "3" set to true gives "0110000".
    const QVariantMap days = state.daysToObserve();
    QString flags;
    for (int weekday = 1; weekday <= 7; ++weekday) {
        const QVariant flag = days.value(QString::number(weekday));
        flags += flag.isValid() && flag.toBool() ? QLatin1Char('1') : QLatin1Char('0');
    }
    return flags;
}

QString SupportMail::body(const State* state, bool accessibilityTrusted)
{
    // Each on/off setting is written as 1 or 0.
    const auto flag = [](bool on) { return QString::number(on ? 1 : 0); };
    // Blank lines and a marker line leave room above it for the user's own text.
    QString text = QStringLiteral("\n\n########\n%1").arg(Localizer::text(QStringLiteral("settings.feedback.please")));
    text += QStringLiteral("\nApp: %1 / %2").arg(BuildInfo::version(), BuildInfo::buildNumber());
    text += QStringLiteral("\nOS: %1").arg(QSysInfo::prettyProductName());
    text += QStringLiteral("\nLanguage: %1").arg(QLocale().name());
    text += QStringLiteral("\nAccessibility access: %1").arg(flag(accessibilityTrusted));
    // Without a settings store, the body ends after the general lines.
    if (!state)
        return text;
    text += QStringLiteral("\nIcon mode: %1").arg(state->iconMode());
    text += QStringLiteral("\nMinutes until idle: %1").arg(state->minutesUntilIdle());
    text += QStringLiteral("\nAdvanced idle detection: %1").arg(flag(state->mouseKeyboardMode()));
    text += QStringLiteral("\nDay start time: %1").arg(state->dayStartTime());
    text += QStringLiteral("\nDays to observe (flags): %1").arg(daysToObserveFlagString(*state));
    const TimeRange hours = state->hoursToObserve();
    // The start and end are written as the stored numbers, without conversion.
    text += QStringLiteral("\nHours to observe (in seconds): from %1 to %2").arg(hours.start).arg(hours.end);
    text += QStringLiteral("\nTrack URLs: %1").arg(flag(state->trackUrls()));
    text += QStringLiteral("\nTrack YouTube: %1").arg(flag(state->trackYoutube()));
    text += QStringLiteral("\nTrack Reddit: %1").arg(flag(state->trackReddit()));
    // The setting is stored as ignoring private browsers, so it is inverted to report whether they
    // are tracked.
    text += QStringLiteral("\nTrack private tabs: %1").arg(flag(!state->ignorePrivateBrowsers()));
    text += QStringLiteral("\nTrack chats: %1").arg(flag(state->trackChats()));
    return text;
}

bool SupportMail::isUsableAddress(const QString& address)
{
    // One "@" between a local part and a dotted domain; nothing that ends the address, starts its
    // query or adds recipients.
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9._%+\\-]+@[A-Za-z0-9\\-]+(\\.[A-Za-z0-9\\-]+)+$"));
    return pattern.match(address).hasMatch();
}

std::optional<QUrl> SupportMail::mailUrl(const QString& address, const QString& subject, const QString& body)
{
    if (!isUsableAddress(address))
        return std::nullopt;
    // Only "@" is left unencoded in the address. The subject and body have every reserved
    // character encoded, so an "&" or "?" in them cannot start a new field.
    const QByteArray encoded = "mailto:" + QUrl::toPercentEncoding(address, "@") +
                               "?subject=" + QUrl::toPercentEncoding(subject) +
                               "&body=" + QUrl::toPercentEncoding(body);
    // StrictMode takes the encoded bytes as they are and yields an invalid URL for bad escapes
    // instead of correcting them.
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}
