#pragma once

#include "core/TimeRange.h"

#include <QMap>
#include <QRect>
#include <QString>

#include <array>
#include <optional>

class QSettings;

// The windows whose place and size are kept from one launch to the next.
enum class SavedWindow { main, invoice, console };

// UI choices that are not settings. The list tags, the project sort mode, the extension hint and the
// places of the main, invoice and console windows are kept in the settings file; the export folder,
// the report period and the last category picks live in memory until the program quits.
class SavedUIState {
public:
    // Reads the persisted fields; a key that is absent gives its default.
    explicit SavedUIState(QSettings& settings);

    qint64 timesheetLeftListsTag() const { return m_timesheetLeftListsTag; }
    void setTimesheetLeftListsTag(qint64 tag);
    qint64 timesheetRightListsTag() const { return m_timesheetRightListsTag; }
    void setTimesheetRightListsTag(qint64 tag);
    qint64 timesheetProjectsLeftListsTag() const { return m_timesheetProjectsLeftListsTag; }
    void setTimesheetProjectsLeftListsTag(qint64 tag);
    qint64 timesheetProjectsRightListsTag() const { return m_timesheetProjectsRightListsTag; }
    void setTimesheetProjectsRightListsTag(qint64 tag);
    bool browserExtensionSuggested() const { return m_browserExtensionSuggested; }
    void setBrowserExtensionSuggested(bool suggested);
    // Whether the settings file holds the flag at all (a version that never stored it did not).
    bool isBrowserExtensionSuggestedStored() const;
    // 1 keeps the projects' stored order, 2 sorts them by title.
    quint64 projectsListSortingMode() const { return m_projectsListSortingMode; }
    void setProjectsListSortingMode(quint64 mode);

    // Where the window was last: its place and size inside the window manager's frame, as
    // QWidget::geometry() gives them; none when it was never kept or the stored value is unusable.
    std::optional<QRect> windowGeometry(SavedWindow window) const;
    void setWindowGeometry(SavedWindow window, const QRect& geometry);

    // The folder offered for scheduled exports: the stored one, else the Desktop folder, else empty.
    // The setter keeps the new folder for this run only.
    QString scheduledExportPath() const { return m_scheduledExportPath; }
    void setScheduledExportPath(const QString& path) { m_scheduledExportPath = path; }

    // The report period shared by the report screens; all fields zero until a screen sets it.
    TimeRange timeRange() const { return m_timeRange; }
    void setTimeRange(const TimeRange& range) { m_timeRange = range; }
    qint32 lastUsedProductivity() const { return m_lastUsedProductivity; }
    void setLastUsedProductivity(qint32 productivity) { m_lastUsedProductivity = productivity; }
    // Productivity -> id of the category last picked for it.
    QMap<qint32, qint32> lastUsedCategoryIds() const { return m_lastUsedCategoryIds; }
    void setLastUsedCategoryIds(const QMap<qint32, qint32>& ids) { m_lastUsedCategoryIds = ids; }
    // When the manual-time window was last offered after idle time (Unix seconds).
    qint64 lastManualTimeWindowDisplay() const { return m_lastManualTimeWindowDisplay; }
    void setLastManualTimeWindowDisplay(qint64 time) { m_lastManualTimeWindowDisplay = time; }

private:
    void write(const QString& key, const QVariant& value);

    QSettings& m_settings;
    qint64 m_timesheetLeftListsTag = 0;
    qint64 m_timesheetRightListsTag = 0;
    qint64 m_timesheetProjectsLeftListsTag = 0;
    qint64 m_timesheetProjectsRightListsTag = 0;
    bool m_browserExtensionSuggested = false;
    quint64 m_projectsListSortingMode = 1;
    std::array<std::optional<QRect>, 3> m_windowGeometries;
    QString m_scheduledExportPath;
    TimeRange m_timeRange{0, 0, 0, 0, 0};
    qint32 m_lastUsedProductivity = 0;
    QMap<qint32, qint32> m_lastUsedCategoryIds;
    qint64 m_lastManualTimeWindowDisplay = 0;
};
