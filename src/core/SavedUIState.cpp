#include "core/SavedUIState.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString timesheetLeftListsTagKey = QStringLiteral("timesheetLeftListsTag");
const QString timesheetRightListsTagKey = QStringLiteral("timesheetRightListsTag");
const QString timesheetProjectsLeftListsTagKey = QStringLiteral("timesheetProjectsLeftListsTag");
const QString timesheetProjectsRightListsTagKey = QStringLiteral("timesheetProjectsRightListsTag");
const QString browserExtensionSuggestedKey = QStringLiteral("browserExtensionSuggested");
const QString projectsListSortingModeKey = QStringLiteral("projectsListSortingMode");
const QString scheduledExportPathKey = QStringLiteral("scheduledExportPath");

QString desktopFolder()
{
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::DesktopLocation);
    return folders.isEmpty() ? QString() : QDir::cleanPath(folders.first());
}

} // namespace

SavedUIState::SavedUIState(QSettings& settings) : m_settings(settings)
{
    const auto readInt = [&](const QString& key, qint64 fallback) {
        return settings.contains(key) ? settings.value(key).toLongLong() : fallback;
    };
    m_timesheetLeftListsTag = readInt(timesheetLeftListsTagKey, 0);
    m_timesheetRightListsTag = readInt(timesheetRightListsTagKey, 0);
    m_timesheetProjectsLeftListsTag = readInt(timesheetProjectsLeftListsTagKey, 0);
    m_timesheetProjectsRightListsTag = readInt(timesheetProjectsRightListsTagKey, 0);
    m_browserExtensionSuggested =
        settings.contains(browserExtensionSuggestedKey) && settings.value(browserExtensionSuggestedKey).toBool();
    m_projectsListSortingMode = static_cast<quint64>(readInt(projectsListSortingModeKey, 1));
    m_scheduledExportPath =
        settings.contains(scheduledExportPathKey) ? settings.value(scheduledExportPathKey).toString() : desktopFolder();
}

void SavedUIState::write(const QString& key, const QVariant& value)
{
    m_settings.setValue(key, value);
    m_settings.sync();
}

void SavedUIState::setTimesheetLeftListsTag(qint64 tag)
{
    m_timesheetLeftListsTag = tag;
    write(timesheetLeftListsTagKey, tag);
}

void SavedUIState::setTimesheetRightListsTag(qint64 tag)
{
    m_timesheetRightListsTag = tag;
    write(timesheetRightListsTagKey, tag);
}

void SavedUIState::setTimesheetProjectsLeftListsTag(qint64 tag)
{
    m_timesheetProjectsLeftListsTag = tag;
    write(timesheetProjectsLeftListsTagKey, tag);
}

void SavedUIState::setTimesheetProjectsRightListsTag(qint64 tag)
{
    m_timesheetProjectsRightListsTag = tag;
    write(timesheetProjectsRightListsTagKey, tag);
}

void SavedUIState::setBrowserExtensionSuggested(bool suggested)
{
    m_browserExtensionSuggested = suggested;
    write(browserExtensionSuggestedKey, suggested);
}

void SavedUIState::setProjectsListSortingMode(quint64 mode)
{
    m_projectsListSortingMode = mode;
    write(projectsListSortingModeKey, mode);
}
