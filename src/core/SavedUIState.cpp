#include "core/SavedUIState.h"

#include "core/SettingsValues.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <limits>

namespace {

const QString timesheetLeftListsTagKey = QStringLiteral("timesheetLeftListsTag");
const QString timesheetRightListsTagKey = QStringLiteral("timesheetRightListsTag");
const QString timesheetProjectsLeftListsTagKey = QStringLiteral("timesheetProjectsLeftListsTag");
const QString timesheetProjectsRightListsTagKey = QStringLiteral("timesheetProjectsRightListsTag");
const QString browserExtensionSuggestedKey = QStringLiteral("browserExtensionSuggested");
const QString projectsListSortingModeKey = QStringLiteral("projectsListSortingMode");
const QString scheduledExportPathKey = QStringLiteral("scheduledExportPath");

QString windowGeometryKey(SavedWindow window)
{
    switch (window) {
    case SavedWindow::main:
        return QStringLiteral("mainWindowGeometry");
    case SavedWindow::invoice:
        return QStringLiteral("invoiceWindowGeometry");
    case SavedWindow::console:
        return QStringLiteral("consoleWindowGeometry");
    }
    return {};
}

constexpr std::array<SavedWindow, 3> savedWindows{SavedWindow::main, SavedWindow::invoice, SavedWindow::console};

std::size_t slot(SavedWindow window)
{
    return static_cast<std::size_t>(window);
}

QString desktopFolder()
{
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::DesktopLocation);
    return folders.isEmpty() ? QString() : QDir::cleanPath(folders.first());
}

} // namespace

SavedUIState::SavedUIState(QSettings& settings) : m_settings(settings)
{
    const auto readTag = [&](const QString& key) {
        return SettingsValues::readInteger(settings, key, 0, std::numeric_limits<qint64>::min(),
                                           std::numeric_limits<qint64>::max());
    };
    m_timesheetLeftListsTag = readTag(timesheetLeftListsTagKey);
    m_timesheetRightListsTag = readTag(timesheetRightListsTagKey);
    m_timesheetProjectsLeftListsTag = readTag(timesheetProjectsLeftListsTagKey);
    m_timesheetProjectsRightListsTag = readTag(timesheetProjectsRightListsTagKey);
    m_browserExtensionSuggested = SettingsValues::readBool(settings, browserExtensionSuggestedKey, false);
    m_projectsListSortingMode =
        static_cast<quint64>(SettingsValues::readInteger(settings, projectsListSortingModeKey, 1, 1, 2));
    const QString exportPath = SettingsValues::readAbsolutePath(settings, scheduledExportPathKey);
    m_scheduledExportPath = exportPath.isEmpty() ? desktopFolder() : exportPath;
    for (const SavedWindow window : savedWindows)
        m_windowGeometries[slot(window)] = SettingsValues::readRect(settings, windowGeometryKey(window));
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

bool SavedUIState::isBrowserExtensionSuggestedStored() const
{
    return m_settings.contains(browserExtensionSuggestedKey);
}

void SavedUIState::setProjectsListSortingMode(quint64 mode)
{
    m_projectsListSortingMode = mode;
    write(projectsListSortingModeKey, mode);
}

std::optional<QRect> SavedUIState::windowGeometry(SavedWindow window) const
{
    return m_windowGeometries[slot(window)];
}

void SavedUIState::setWindowGeometry(SavedWindow window, const QRect& geometry)
{
    // A window without a size has nowhere to come back to.
    if (geometry.isEmpty() || m_windowGeometries[slot(window)] == geometry)
        return;
    m_windowGeometries[slot(window)] = geometry;
    write(windowGeometryKey(window), geometry);
}
