#pragma once

#include "FileSizeLimit.h"
#include "StorageFaults.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <optional>
#include <utility>

// Ways a folder stops taking files, each undone by mend: the drive it lies on goes away (a regular
// file stands where the folder's parent was), the folder becomes read-only, the disk is full (the
// process may write no more than a few bytes into any file). Only the read-only folder may be out of
// reach (the superuser's immutable flag on a file system without it).
enum class Breakage { driveGone, readOnly, full };

class BrokenFolder {
public:
    // The folder lies in drive.
    BrokenFolder(Breakage how, QString drive, QString folder)
        : m_how(how), m_drive(std::move(drive)), m_folder(std::move(folder))
    {
    }

    bool apply()
    {
        switch (m_how) {
        case Breakage::driveGone: {
            if (!QDir().rename(m_drive, away()))
                return false;
            QFile standIn(m_drive);
            return standIn.open(QIODevice::WriteOnly) && standIn.write("not a folder") > 0;
        }
        case Breakage::readOnly:
            return m_readOnly.emplace(m_folder).isReadOnly();
        case Breakage::full:
            m_limit.emplace(16);
            return true;
        }
        return false;
    }
    bool mend()
    {
        switch (m_how) {
        case Breakage::driveGone:
            return QFile::remove(m_drive) && QDir().rename(away(), m_drive);
        case Breakage::readOnly:
            m_readOnly.reset();
            return true;
        case Breakage::full:
            m_limit.reset();
            return true;
        }
        return false;
    }

private:
    QString away() const { return m_drive + QStringLiteral(".away"); }

    Breakage m_how;
    QString m_drive;
    QString m_folder;
    std::optional<StorageFaults::ReadOnlyFolder> m_readOnly;
    std::optional<FileSizeLimit> m_limit;
};
