#pragma once

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

// A settings file in a temporary folder; reopen() reads it afresh as a restarted program would.
class SettingsFile {
public:
    SettingsFile() : m_settings(std::make_unique<QSettings>(path(), QSettings::IniFormat)) {}

    QString path() const { return m_dir.filePath(QStringLiteral("Zentalo.conf")); }
    QSettings& settings() { return *m_settings; }
    QSettings& reopen()
    {
        m_settings->sync();
        m_settings = std::make_unique<QSettings>(path(), QSettings::IniFormat);
        return *m_settings;
    }
    // What another reader of the file sees right now.
    QVariant onDisk(const QString& key) const { return QSettings(path(), QSettings::IniFormat).value(key); }
    bool onDiskContains(const QString& key) const { return QSettings(path(), QSettings::IniFormat).contains(key); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QSettings> m_settings;
};
