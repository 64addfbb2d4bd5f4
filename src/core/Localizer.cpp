#include "core/Localizer.h"

#include "core/Log.h"
#include "core/PluralRule.h"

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

// The form every counted text has. (A function: texts may be asked for during static initialisation.)
QString otherForm()
{
    return QStringLiteral("other");
}

struct Tables {
    QHash<QString, QString> texts;
    // The forms of the counted texts by plural category; their "other" forms are in texts too.
    QHash<QString, QHash<QString, QString>> countedTexts;
};

Tables loadTables()
{
    Tables tables;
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
        for (auto it = table.begin(); it != table.end(); ++it) {
            if (!it.value().isObject()) {
                tables.texts.insert(it.key(), it.value().toString());
                continue;
            }
            QHash<QString, QString> forms;
            const QJsonObject byCategory = it.value().toObject();
            for (auto form = byCategory.begin(); form != byCategory.end(); ++form)
                forms.insert(form.key(), form.value().toString());
            tables.texts.insert(it.key(), forms.value(otherForm()));
            tables.countedTexts.insert(it.key(), forms);
        }
    }
    return tables;
}

const Tables& tables()
{
    static const Tables loaded = [] {
        registerTextResources();
        return loadTables();
    }();
    return loaded;
}

} // namespace

QString Localizer::text(const QString& key)
{
    return tables().texts.value(key);
}

QString Localizer::plural(const QString& key, qint64 count)
{
    const auto counted = tables().countedTexts.constFind(key);
    if (counted == tables().countedTexts.cend())
        return text(key);
    static const PluralRule rule(QString::fromLatin1(tableLanguage));
    return counted->value(rule.category(count), counted->value(otherForm()));
}

QString Localizer::counted(const QString& key, qint64 count)
{
    return plural(key, count).arg(count);
}

bool Localizer::has(const QString& key)
{
    return tables().texts.contains(key);
}
