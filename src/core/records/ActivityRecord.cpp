#include "core/records/ActivityRecord.h"

#include "core/Localizer.h"
#include "core/Log.h"

namespace {

Title titleForApplication(const Title& title, const std::optional<AppRecord>& app)
{
    if (title.source() != TitleSource::applicationName || !app || app->localizedName() == title.text())
        return title;
    return Title::titleWithText(app->localizedName(), TitleSource::applicationName).value_or(title);
}

QString sourceNameKey(int source)
{
    switch (source) {
    case TitleSource::applicationName:
        return QStringLiteral("activity.source.app");
    case TitleSource::windowTitle:
        return QStringLiteral("activity.source.window");
    case TitleSource::webDomain:
        return QStringLiteral("activity.source.domain");
    case TitleSource::youtubeVideo:
        return QStringLiteral("activity.source.youtube");
    case TitleSource::redditPage:
        return QStringLiteral("activity.source.reddit");
    case TitleSource::skypeChat:
        return QStringLiteral("activity.source.skype");
    case TitleSource::slackChannel:
        return QStringLiteral("activity.source.slack");
    case TitleSource::telegramChat:
        return QStringLiteral("activity.source.telegram");
    case TitleSource::container:
        return QStringLiteral("activity.source.container");
    case TitleSource::manualActivity:
        return QStringLiteral("activity.source.manual");
    default:
        return {};
    }
}

std::optional<QString> bundleIdOf(const std::optional<AppRecord>& app)
{
    if (!app)
        return std::nullopt;
    return app->bundleId();
}

} // namespace

ActivityRecord::ActivityRecord(int databaseId, const Title& title, const std::optional<AppRecord>& app, int categoryId,
                               bool ignored)
    : m_databaseId(databaseId), m_title(titleForApplication(title, app)), m_app(app), m_categoryId(categoryId),
      m_isIgnored(ignored)
{
}

bool ActivityRecord::isEqualToActivity(const ActivityRecord& other) const
{
    return m_title.text() == other.m_title.text() && m_title.source() == other.m_title.source() &&
           bundleIdOf(m_app) == bundleIdOf(other.m_app);
}

std::optional<QString> ActivityRecord::activitySourceDisplayName(int source)
{
    const QString key = sourceNameKey(source);
    if (key.isEmpty()) {
        Log::error(QStringLiteral("Wrong activity source - can't find name: %1").arg(source));
        return std::nullopt;
    }
    return Localizer::text(key);
}

QString ActivityRecord::description() const
{
    // One multi-argument pass, so a "%1" inside a title is not substituted again.
    return QStringLiteral("<ActivityRecord> id: %1; title: %2; source: %3; category: %4; app: %5; ignored: %6")
        .arg(QString::number(m_databaseId), m_title.text(), QString::number(m_title.source()),
             QString::number(m_categoryId), m_app ? m_app->bundleId() : QString(),
             QString::number(m_isIgnored ? 1 : 0));
}
