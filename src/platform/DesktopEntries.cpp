#include "platform/DesktopEntries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QSet>
#include <QStandardPaths>

namespace {

const QString desktopSuffix = QStringLiteral(".desktop");

// Values may carry the escapes \s \n \t \r and \\.
QString unescape(const QString& value)
{
    QString result;
    result.reserve(value.size());
    for (qsizetype index = 0; index < value.size(); ++index) {
        const QChar character = value[index];
        if (character != QLatin1Char('\\') || index + 1 == value.size()) {
            result += character;
            continue;
        }
        const QChar next = value[++index];
        switch (next.unicode()) {
        case 's':
            result += QLatin1Char(' ');
            break;
        case 'n':
            result += QLatin1Char('\n');
            break;
        case 't':
            result += QLatin1Char('\t');
            break;
        case 'r':
            result += QLatin1Char('\r');
            break;
        default:
            result += next;
            break;
        }
    }
    return result;
}

} // namespace

DesktopEntries DesktopEntries::fromStandardLocations()
{
    return DesktopEntries(QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation));
}

DesktopEntries::DesktopEntries(const QStringList& folders)
{
    QSet<QString> seenIds;
    for (const QString& folder : folders)
        readFolder(folder, seenIds);
}

void DesktopEntries::readFolder(const QString& folder, QSet<QString>& seenIds)
{
    const QDir base(folder);
    QStringList paths;
    QDirIterator files(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        paths.append(files.next());
    // The same answer on every run when two entries claim one window class: the first by file name.
    paths.sort();
    for (const QString& path : paths) {
        // The file id of a file in a subfolder joins the folders with "-".
        const QString id = base.relativeFilePath(path).replace(QLatin1Char('/'), QLatin1Char('-'));
        // A hidden entry still claims its id: it hides the entry of a later folder.
        if (seenIds.contains(id))
            continue;
        seenIds.insert(id);
        ++m_entryCount;
        const std::optional<Entry> entry = readEntry(path);
        if (!entry || entry->name.isEmpty())
            continue;
        m_namesByFileId.insert(id.chopped(desktopSuffix.size()).toLower(), entry->name);
        if (!entry->startupWmClass.isEmpty() && !m_namesByWmClass.contains(entry->startupWmClass.toLower()))
            m_namesByWmClass.insert(entry->startupWmClass.toLower(), entry->name);
    }
}

std::optional<DesktopEntries::Entry> DesktopEntries::readEntry(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    const QString locale = QLocale().name();                         // "de_DE"
    const QString language = locale.section(QLatin1Char('_'), 0, 0); // "de"
    QString name;
    QString languageName;
    QString localeName;
    Entry entry;
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = unescape(line.mid(equals + 1).trimmed());
        if (key == QLatin1String("Name"))
            name = value;
        else if (key == QStringLiteral("Name[%1]").arg(locale))
            localeName = value;
        else if (key == QStringLiteral("Name[%1]").arg(language))
            languageName = value;
        else if (key == QLatin1String("StartupWMClass"))
            entry.startupWmClass = value;
        else if (key == QLatin1String("Hidden") && value == QLatin1String("true"))
            return std::nullopt;
    }
    entry.name = !localeName.isEmpty() ? localeName : !languageName.isEmpty() ? languageName : name;
    return entry;
}

std::optional<QString> DesktopEntries::nameForWindowClass(const QString& instance, const QString& className) const
{
    const QString classKey = className.toLower();
    const QString instanceKey = instance.toLower();
    for (const QHash<QString, QString>* names : {&m_namesByWmClass, &m_namesByFileId}) {
        for (const QString& key : {classKey, instanceKey}) {
            if (key.isEmpty())
                continue;
            const auto found = names->constFind(key);
            if (found != names->cend())
                return *found;
        }
    }
    return std::nullopt;
}
