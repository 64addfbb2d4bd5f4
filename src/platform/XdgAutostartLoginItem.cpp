#include "platform/XdgAutostartLoginItem.h"

#include "core/Log.h"
#include "core/database/FilePermissions.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>

namespace {

const QString entryFileName = QStringLiteral("zentalo.desktop");

QString defaultAutostartFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

} // namespace

XdgAutostartLoginItem::XdgAutostartLoginItem(QString executablePath, QString autostartFolder)
    : m_executablePath(executablePath.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(executablePath)),
      m_autostartFolder(autostartFolder.isEmpty() ? defaultAutostartFolder() : std::move(autostartFolder))
{
}

QString XdgAutostartLoginItem::entryPath() const
{
    return m_autostartFolder + QLatin1Char('/') + entryFileName;
}

// Desktop entries take the executable as a quoted argument: inside double quotes the characters
// '"', '`', '$' and '\' are escaped with a backslash, and a literal '%' is written "%%" everywhere.
QString XdgAutostartLoginItem::execValue(const QString& executablePath)
{
    QString quoted;
    for (const QChar c : executablePath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    QString value = QLatin1Char('"') + quoted + QLatin1Char('"');
    // The entry format reads backslashes in values as escapes of their own, and a line break would end
    // the value (and could start another key), so both are escaped once more.
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    value.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    value.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return value;
}

bool XdgAutostartLoginItem::isActive() const
{
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // A desktop that hides the entry ("Hidden=true") has it switched off.
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith("Hidden=") && line.mid(7).trimmed() == "true")
            return false;
    }
    return true;
}

// The entry runs at every login, so only its user may change it: the folders made for it are 0700 and
// the entry 0600 whatever the umask, and it is replaced whole, never rewritten in place.
bool XdgAutostartLoginItem::activate()
{
    if (!FilePermissions::createMissingFoldersOwnerOnly(m_autostartFolder)) {
        const QString reason = qt_error_string(errno);
        Log::error(QStringLiteral("Can't create autostart folder: %1 (%2)").arg(m_autostartFolder, reason));
        return false;
    }
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Zentalo\n"
                                         "Comment=Records how you spend time at the computer\n"
                                         "Exec=%1\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(execValue(m_executablePath));
    if (!FilePermissions::replaceOwnerOnlyFile(entryPath(), entry.toUtf8())) {
        const QString reason = qt_error_string(errno);
        Log::error(QStringLiteral("Can't write autostart entry: %1 (%2)").arg(entryPath(), reason));
        return false;
    }
    return true;
}

bool XdgAutostartLoginItem::deactivate()
{
    QFile file(entryPath());
    if (!file.exists())
        return true;
    if (!file.remove()) {
        Log::error(QStringLiteral("Can't remove autostart entry: %1 (%2)").arg(entryPath(), file.errorString()));
        return false;
    }
    return true;
}
