#pragma once

#include "shell/base/CommonViewModel.h"

#include <QHash>
#include <QImage>

#include <optional>

class CategoryRecord;

// The base of every view model that fills a table: the icons of activities and categories, each
// picture loaded once per view model, and the names of the productivity values.
class CommonTableViewModel : public CommonViewModel {
    Q_OBJECT
public:
    explicit CommonTableViewModel(Model& model, QObject* parent = nullptr);

    // The cached picture of that name, loaded on first use; a null image when there is none.
    QImage iconForName(const QString& name);
    // Loads the picture, keeps it under its name and returns it; a name without a picture leaves
    // nothing in the cache.
    QImage createIcon(const QString& name);
    bool hasCachedIcon(const QString& name) const { return m_icons.contains(name); }

    QImage activityIconForSource(qint32 source, const QString& appBundleId);
    QImage categoryIconForRecord(const std::optional<CategoryRecord>& category);

    // Picture names by activity source and by category; none (and a log line) for an unknown value.
    static std::optional<QString> activityIconNameForSource(qint32 source, const QString& appBundleId);
    static std::optional<QString> categoryIconNameForRecord(const std::optional<CategoryRecord>& category);
    // Whether the application is a file manager, whose activities get the file-manager picture.
    static bool isFileManager(const QString& appBundleId);

    // The localized name of productivity 1, 0 or -1; none (and a log line) for any other value.
    static std::optional<QString> productivityNameForType(qint32 productivity);

private:
    QHash<QString, QImage> m_icons;
};
