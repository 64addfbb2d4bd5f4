#pragma once

#include "core/Title.h"
#include "core/records/AppRecord.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// One thing the user spent time on: a title of some source, inside an application, filed under a category.
class ActivityRecord {
public:
    // An application-level title (source 101) always takes the application's current display name, so the
    // activity that stands for an application never shows a stale name.
    ActivityRecord(int databaseId, const Title& title, const std::optional<AppRecord>& app, int categoryId,
                   bool ignored);

    // Row id, or -1 while not stored (also for the stand-in of an application without its own activity row).
    int databaseId() const { return m_databaseId; }
    const Title& title() const { return m_title; }
    // The owning application; containers and manual activities belong to their wrapper applications.
    const std::optional<AppRecord>& app() const { return m_app; }
    int categoryId() const { return m_categoryId; }
    // An ignored activity counts in no productivity total.
    bool isIgnored() const { return m_isIgnored; }

    // Unix seconds of the activity's last recorded use; 0 when unknown.
    qint64 latestUse() const { return m_latestUse; }
    void setLatestUse(qint64 latestUse) { m_latestUse = latestUse; }

    // Same title text, same source and same application identifier, all exact. Row id, category and the
    // ignored flag do not count: this is the test that decides whether a new sample continues a span.
    bool isEqualToActivity(const ActivityRecord& other) const;

    // Localized name of an activity source code; none (and an error line) for an unknown code.
    static std::optional<QString> activitySourceDisplayName(int source);

    // Debug text.
    QString description() const;

private:
    int m_databaseId = -1;
    Title m_title;
    std::optional<AppRecord> m_app;
    int m_categoryId = 0;
    bool m_isIgnored = false;
    qint64 m_latestUse = 0;
};
