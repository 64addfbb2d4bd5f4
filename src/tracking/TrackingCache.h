#pragma once

#include "core/Title.h"
#include "core/records/ActivityRecord.h"
#include "core/records/AppRecord.h"
#include "core/records/ProjectRecord.h"
#include "core/records/RuleRecord.h"
#include "core/records/SingleHistoryRecord.h"

#include <QList>
#include <QString>

#include <optional>

// What the tracking pass needs of the history buffer and its lookup caches: somewhere to put the
// credited seconds, and the catalogue rows it looks up on every pass.
class TrackingCache {
public:
    virtual ~TrackingCache() = default;

    virtual void addToHistory(const SingleHistoryRecord& record, qint64 seconds) = 0;
    virtual std::optional<AppRecord> findApp(const QString& bundleId, const QString& appLocalizedName) = 0;
    virtual std::optional<ActivityRecord> findActivity(const Title& title, const AppRecord& app) = 0;
    virtual std::optional<ActivityRecord> findContainerActivity(int activityId) = 0;
    // An active (not archived) project.
    virtual std::optional<ProjectRecord> findProject(int projectId) = 0;
    // The classification rules in evaluation order.
    virtual QList<RuleRecord> rules() = 0;
};

// Passes every call on to a history buffer that offers the same operations. The buffer is borrowed
// and must outlive the adapter.
template <typename Buffer> class TrackingCacheAdapter final : public TrackingCache {
public:
    explicit TrackingCacheAdapter(Buffer& buffer) : m_buffer(buffer) {}

    void addToHistory(const SingleHistoryRecord& record, qint64 seconds) override
    {
        m_buffer.addToHistory(record, seconds);
    }
    std::optional<AppRecord> findApp(const QString& bundleId, const QString& appLocalizedName) override
    {
        return m_buffer.findApp(bundleId, appLocalizedName);
    }
    std::optional<ActivityRecord> findActivity(const Title& title, const AppRecord& app) override
    {
        return m_buffer.findActivity(title, app);
    }
    std::optional<ActivityRecord> findContainerActivity(int activityId) override
    {
        return m_buffer.findContainerActivity(activityId);
    }
    std::optional<ProjectRecord> findProject(int projectId) override { return m_buffer.findProject(projectId); }
    QList<RuleRecord> rules() override { return m_buffer.rules(); }

private:
    Buffer& m_buffer;
};
