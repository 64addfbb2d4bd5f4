#include "core/Localizer.h"

#include "core/Log.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

// Registers the tables even when a text is asked for during static initialisation, before the
// resource's own initialiser has run. Outside any namespace, as the resource macro requires.
static void registerTextResources()
{
    Q_INIT_RESOURCE(zentalo_strings);
}

namespace {

QHash<QString, QString> loadTables()
{
    QHash<QString, QString> texts;
    const QDir folder(QStringLiteral(":/strings"));
    const QStringList files = folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString& fileName : files) {
        QFile file(folder.filePath(fileName));
        if (!file.open(QIODevice::ReadOnly)) {
            Log::error(QStringLiteral("Could not open the text table %1").arg(fileName));
            continue;
        }
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
        if (!document.isObject()) {
            Log::error(
                QStringLiteral("Text table %1 is not a JSON object: %2").arg(fileName, parseError.errorString()));
            continue;
        }
        const QJsonObject table = document.object();
        for (auto it = table.begin(); it != table.end(); ++it)
            texts.insert(it.key(), it.value().toString());
    }
    return texts;
}

const QHash<QString, QString>& tables()
{
    static const QHash<QString, QString> texts = [] {
        registerTextResources();
        return loadTables();
    }();
    return texts;
}

} // namespace

QString Localizer::text(const QString& key)
{
    return tables().value(key);
}

bool Localizer::has(const QString& key)
{
    return tables().contains(key);
}
