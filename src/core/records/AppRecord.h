#pragma once

#include <QString>
#include <QtGlobal>

// One application the user has worked in: its identifier, display name, category and tracking flags.
class AppRecord {
public:
    AppRecord() = default;
    // A missing (null or empty) display name is kept as "<NO NAME>".
    AppRecord(int databaseId, const QString& bundleId, const QString& localizedName, int categoryId, bool trackWindows,
              bool showWindowsAsActivities, bool ignored);

    // Row id, or -1 while the record is not stored.
    int databaseId() const { return m_databaseId; }
    const QString& bundleId() const { return m_bundleId; }
    const QString& localizedName() const { return m_localizedName; }
    int categoryId() const { return m_categoryId; }
    // Window, document and page titles of the application are filed as activities of their own.
    bool trackWindows() const { return m_trackWindows; }
    // Those window activities are listed at the top level of reports instead of under the application.
    bool showWindowsAsActivities() const { return m_showWindowsAsActivities; }
    // Time in an ignored application counts in no productivity total.
    bool isIgnored() const { return m_isIgnored; }

    // Unix seconds of the application's last recorded use; 0 when unknown.
    qint64 latestUse() const { return m_latestUse; }
    void setLatestUse(qint64 latestUse) { m_latestUse = latestUse; }

    friend bool operator==(const AppRecord&, const AppRecord&) = default;

private:
    int m_databaseId = -1;
    QString m_bundleId;
    QString m_localizedName;
    int m_categoryId = 0;
    bool m_trackWindows = false;
    bool m_showWindowsAsActivities = false;
    bool m_isIgnored = false;
    qint64 m_latestUse = 0;
};
