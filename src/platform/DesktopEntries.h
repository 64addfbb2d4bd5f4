#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The installed applications' desktop entries (*.desktop files), read once, for their display names.
class DesktopEntries {
public:
    // Reads the "applications" folders of XDG_DATA_HOME and XDG_DATA_DIRS, in that order of precedence.
    static DesktopEntries fromStandardLocations();
    // Reads the given folders; an entry in an earlier folder hides one of the same file id in a later one.
    explicit DesktopEntries(const QStringList& folders);

    // The display name (Name, localized where the entry has one) of the entry that belongs to a window
    // with this class hint: the entry whose StartupWMClass equals the class or the instance, else the
    // entry whose file name (without ".desktop") does; letter case does not matter. None when no entry fits.
    std::optional<QString> nameForWindowClass(const QString& instance, const QString& className) const;

    qsizetype size() const { return m_entryCount; }

private:
    struct Entry {
        QString name;
        QString startupWmClass;
    };
    void readFolder(const QString& folder, QSet<QString>& seenIds);
    static std::optional<Entry> readEntry(const QString& filePath);

    // Lower-cased StartupWMClass, respectively lower-cased file id without ".desktop", to the name.
    QHash<QString, QString> m_namesByWmClass;
    QHash<QString, QString> m_namesByFileId;
    qsizetype m_entryCount = 0;
};
