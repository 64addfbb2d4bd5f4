#include "core/database/DatabaseFiles.h"

#include "core/Log.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/vfs.h>

namespace {

bool renameFile(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

namespace DatabaseFiles {

QStringList companionSuffixes()
{
    return {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
}

QString datedPath(const QString& folder, const QString& baseName, const QDateTime& stamp, const QString& suffix)
{
    const QString dated = baseName + QLatin1Char('_') + stamp.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    const QDir dir(folder);
    QString path = dir.filePath(dated + suffix);
    for (int number = 2; QFileInfo::exists(path); ++number)
        path = dir.filePath(QStringLiteral("%1_%2%3").arg(dated).arg(number).arg(suffix));
    return path;
}

bool moveWithCompanions(const QString& from, const QString& to)
{
    if (QFileInfo::exists(to)) {
        Log::error(QStringLiteral("Can't move %1 to %2: a file is there").arg(from, to));
        return false;
    }
    if (!renameFile(from, to)) {
        Log::error(QStringLiteral("Can't move %1 to %2: %3").arg(from, to, systemError()));
        return false;
    }
    for (const QString& suffix : companionSuffixes()) {
        if (QFileInfo::exists(from + suffix) && !renameFile(from + suffix, to + suffix))
            Log::error(QStringLiteral("Can't move %1 to %2: %3").arg(from + suffix, to + suffix, systemError()));
    }
    return true;
}

bool copyDatabase(const QString& sourcePath, const QString& destinationPath, QString* failure)
{
    const auto fail = [failure](const QString& reason) {
        if (failure)
            *failure = reason;
        return false;
    };
    DatabaseConnection source(sourcePath, DatabaseConnection::OpenMode::ReadOnly);
    if (!source.open())
        return fail(source.lastErrorMessage());
    const QString temporary = destinationPath + QStringLiteral("_copy_temp");
    QFile::remove(temporary);
    const int code = DatabaseTools::copyDatabase(source.handle(), temporary);
    if (code != SQLITE_OK) {
        QFile::remove(temporary);
        return fail(QString::fromUtf8(sqlite3_errstr(code)));
    }
    if (!renameFile(temporary, destinationPath)) {
        const QString reason = systemError();
        QFile::remove(temporary);
        return fail(reason);
    }
    return true;
}

bool isOnLocalFileSystem(const QString& path)
{
    struct statfs info {};
    if (::statfs(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969:     // NFS
    case 0x517B:     // SMB
    case 0xFF534D42: // CIFS
    case 0xFE534D42: // SMB2
    case 0x65735546: // FUSE (sshfs and others)
    case 0x00C36400: // Ceph
    case 0x5346414F: // AFS
    case 0x73757245: // Coda
    case 0x01021997: // 9p
        return false;
    default:
        return true;
    }
}

QList<BackupFile> backupFiles(const QStringList& folders)
{
    QList<BackupFile> found;
    QSet<QString> seen;
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        const QDir dir(folder);
        for (const QFileInfo& file :
             dir.entryInfoList({QStringLiteral("Backup.sqlite"), QStringLiteral("Backup_*.sqlite")}, QDir::Files)) {
            const QString path = file.canonicalFilePath();
            if (file.fileName().endsWith(QStringLiteral("_temp.sqlite")) || seen.contains(path))
                continue;
            seen.insert(path);
            found.append({path, file.lastModified().toSecsSinceEpoch()});
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const BackupFile& a, const BackupFile& b) { return a.modified > b.modified; });
    return found;
}

} // namespace DatabaseFiles
