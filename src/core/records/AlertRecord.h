#pragma once

#include "core/records/AlertEvents.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// An alert that fires when the time of one productivity level, or of one category, reaches a threshold
// today or within the last 60 minutes.
class AlertRecord {
public:
    static constexpr quint64 periodToday = 0;
    static constexpr quint64 periodLastSixtyMinutes = 1;

    AlertRecord() = default;
    // A productivity alert (no category).
    static AlertRecord productivityAlert(int databaseId, qint64 thresholdSec, quint64 periodType, int productivity,
                                         const QString& daysMask);
    // A category alert (productivity 0).
    static AlertRecord categoryAlert(int databaseId, qint64 thresholdSec, quint64 periodType, int categoryId,
                                     const QString& daysMask);

    int databaseId() const { return m_databaseId; }
    // Seconds at which the alert fires.
    qint64 thresholdSec() const { return m_thresholdSec; }
    // 0 today, 1 the last 60 minutes.
    quint64 periodType() const { return m_periodType; }
    // True when the alert watches one category, false when it watches a productivity level.
    bool isSpecificCategory() const { return m_isSpecificCategory; }
    int productivity() const { return m_productivity; }
    int categoryId() const { return m_categoryId; }
    // Seven "0"/"1" characters in the locale's week order.
    const QString& daysMask() const { return m_daysMask; }
    const std::optional<AlertWebhook>& webhook() const { return m_webhook; }
    const std::optional<AlertScript>& script() const { return m_script; }

    // Replaces both events at once.
    void setupWebhook(const std::optional<AlertWebhook>& webhook, const std::optional<AlertScript>& script)
    {
        m_webhook = webhook;
        m_script = script;
    }

    // A webhook with an address or a script with text.
    bool hasEvents() const
    {
        return (m_webhook && !m_webhook->url().isEmpty()) || (m_script && !m_script->text().isEmpty());
    }

    friend bool operator==(const AlertRecord&, const AlertRecord&) = default;

private:
    AlertRecord(int databaseId, qint64 thresholdSec, quint64 periodType, bool isSpecificCategory, int productivity,
                int categoryId, const QString& daysMask)
        : m_databaseId(databaseId), m_thresholdSec(thresholdSec), m_periodType(periodType),
          m_isSpecificCategory(isSpecificCategory), m_productivity(productivity), m_categoryId(categoryId),
          m_daysMask(daysMask)
    {
    }

    int m_databaseId = -1;
    qint64 m_thresholdSec = 0;
    quint64 m_periodType = periodToday;
    bool m_isSpecificCategory = false;
    int m_productivity = 0;
    int m_categoryId = 0;
    QString m_daysMask;
    std::optional<AlertWebhook> m_webhook;
    std::optional<AlertScript> m_script;
};
