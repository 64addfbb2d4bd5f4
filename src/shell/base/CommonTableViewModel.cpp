/*
 * Gives table view models their icon pictures and productivity names. Static switches turn an
 * activity source or a category into a picture name. iconForName then loads the picture from the
 * Qt resource ":/images/<name>.png" and caches it per instance in m_icons. An unknown source or
 * productivity is logged and yields no name, which the picture methods turn into a null QImage.
 */
#include "shell/base/CommonTableViewModel.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "core/Title.h"
#include "core/records/CategoryRecord.h"

#include <QSet>

CommonTableViewModel::CommonTableViewModel(Model& model, QObject* parent) : CommonViewModel(model, parent) {}

QImage CommonTableViewModel::iconForName(const QString& name)
{
    // On a cache hit, the stored picture is returned without touching the resources.
    const auto cached = m_icons.constFind(name);
    if (cached != m_icons.constEnd())
        return *cached;
    return createIcon(name);
}

QImage CommonTableViewModel::createIcon(const QString& name)
{
    // Example: the name "category-neutral-icon" loads ":/images/category-neutral-icon.png".
    const QImage image(QStringLiteral(":/images/%1.png").arg(name));
    // A null image is not cached, so a name without a picture is loaded again on every request.
    if (!image.isNull())
        m_icons.insert(name, image);
    return image;
}

QImage CommonTableViewModel::activityIconForSource(qint32 source, const QString& appBundleId)
{
    const std::optional<QString> name = activityIconNameForSource(source, appBundleId);
    // No name, from an unknown source, gives a null image.
    return name ? iconForName(*name) : QImage();
}

QImage CommonTableViewModel::categoryIconForRecord(const std::optional<CategoryRecord>& category)
{
    const std::optional<QString> name = categoryIconNameForRecord(category);
    return name ? iconForName(*name) : QImage();
}

bool CommonTableViewModel::isFileManager(const QString& appBundleId)
{
    // The identities the desktop's common file managers are tracked under.
    static const QSet<QString> fileManagers{QStringLiteral("org.gnome.nautilus"),
                                            QStringLiteral("nautilus"),
                                            QStringLiteral("dolphin"),
                                            QStringLiteral("thunar"),
                                            QStringLiteral("nemo"),
                                            QStringLiteral("caja"),
                                            QStringLiteral("pcmanfm"),
                                            QStringLiteral("pcmanfm-qt")};
    // Matches the whole identity exactly and case-sensitively: "Dolphin" would not count.
    return fileManagers.contains(appBundleId);
}

std::optional<QString> CommonTableViewModel::activityIconNameForSource(qint32 source, const QString& appBundleId)
{
    switch (source) {
    // Application-name and window-title activities of a file manager share the file-manager
    // picture; all other sources ignore the application.
    case TitleSource::applicationName:
        return isFileManager(appBundleId) ? QStringLiteral("activity-finder-icon")
                                          : QStringLiteral("activity-app-icon");
    case TitleSource::windowTitle:
        return isFileManager(appBundleId) ? QStringLiteral("activity-finder-icon")
                                          : QStringLiteral("activity-window-icon");
    case TitleSource::webDomain:
        return QStringLiteral("activity-domain-icon");
    case TitleSource::youtubeVideo:
        return QStringLiteral("activity-youtube-icon");
    case TitleSource::redditPage:
        return QStringLiteral("activity-reddit-icon");
    case TitleSource::skypeChat:
        return QStringLiteral("activity-skype-icon");
    case TitleSource::slackChannel:
        return QStringLiteral("activity-slack-icon");
    case TitleSource::telegramChat:
        return QStringLiteral("activity-telegram-icon");
    case TitleSource::container:
        return QStringLiteral("activity-container-icon");
    case TitleSource::manualActivity:
        return QStringLiteral("activity-manual-time-icon");
    default:
        // The log line carries the unknown source number.
        Log::error(QStringLiteral("Wrong activity source - can't find icon: %1").arg(source));
        return std::nullopt;
    }
}

std::optional<QString> CommonTableViewModel::categoryIconNameForRecord(const std::optional<CategoryRecord>& category)
{
    // Checked before the productivity, so an "uncategorized" category gets its own picture
    // whatever its productivity is.
    if (category && category->name() == QLatin1String("uncategorized"))
        return QStringLiteral("category-uncategorized-icon");
    // No category counts as neutral.
    switch (category ? category->productivity() : 0) {
    case 1:
        return QStringLiteral("category-productive-icon");
    case 0:
        return QStringLiteral("category-neutral-icon");
    case -1:
        return QStringLiteral("category-distractive-icon");
    // Reached only for a category whose productivity is outside -1..1.
    default:
        Log::error(QStringLiteral("Wrong category type - can't find icon!"));
        return std::nullopt;
    }
}

// The picker builds its segment labels from these names, in its 1, 0, -1 order.
std::optional<QString> CommonTableViewModel::productivityNameForType(qint32 productivity)
{
    switch (productivity) {
    case 1:
        return Localizer::text(QStringLiteral("detailed-history.table.productive"));
    case 0:
        return Localizer::text(QStringLiteral("detailed-history.table.neutral"));
    case -1:
        return Localizer::text(QStringLiteral("detailed-history.table.distractive"));
    default:
        Log::error(QStringLiteral("Wrong productivity type - can't find name!"));
        return std::nullopt;
    }
}
