#pragma once

#include "core/records/SingleHistoryRecord.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// One item of the journal outline: a wrapper (a 10-minute block or a minute of the day) or an
// activity item (the part of one history span that falls into one minute). Items are recycled
// between rebuilds, so every setup resets all of an item's fields. The texts that summarise an
// item are made when the item is sealed, which the screen does the first time it shows it.
class JournalOutlineItemViewModel {
public:
    // A piece of a text; secondary pieces are drawn in the quieter colour.
    struct TextPart {
        QString text;
        bool secondary = false;
        friend bool operator==(const TextPart&, const TextPart&) = default;
    };

    static constexpr qint64 tenMinutes = 600;
    static constexpr qint64 oneMinute = 60;
    static constexpr int summaryEntries = 3;

    // A wrapper of that length (600 or 60 s), its start aligned down to a multiple of the length.
    void setupWithStartTime(qint64 time, qint64 length);
    // The part of the span that lies in the minute starting at minuteStart.
    void setupWithRecord(const SingleHistoryRecord& span, qint64 minuteStart);
    // Appends a child; a sealed item takes none.
    void addChild(const std::shared_ptr<JournalOutlineItemViewModel>& child);
    // Once only: an activity gets its time text, a wrapper with children its summary and project
    // seconds (a wrapper without children stays as it is).
    void seal();

    bool isWrapper() const { return m_isWrapper; }
    bool isSealed() const { return m_sealed; }
    qint64 startTime() const { return m_startTime; }
    qint64 endTime() const { return m_endTime; }
    qint64 duration() const { return m_endTime - m_startTime; }
    qint64 trackedDuration() const { return m_trackedDuration; }
    void setTrackedDuration(qint64 seconds) { m_trackedDuration = seconds; }
    // Names the item across rebuilds: its start and end written one after the other.
    const QString& key() const { return m_key; }
    const QString& timeString() const { return m_timeString; }
    // The plain text of the activity's name or of a wrapper's summary.
    QString activityName() const;
    const QList<TextPart>& activityNameParts() const { return m_activityNameParts; }
    // Title and application name for a window title that differs from its application's name.
    const std::optional<QString>& activityLongName() const { return m_activityLongName; }
    const QList<std::shared_ptr<JournalOutlineItemViewModel>>& children() const { return m_children; }
    // The wrapper holding this item; none for a 10-minute item or an item not in an outline.
    JournalOutlineItemViewModel* parent() const { return m_parent; }
    // -1 for no project and for every wrapper.
    int projectId() const { return m_projectId; }
    const std::optional<QHash<int, qint64>>& projectDurations() const { return m_projectDurations; }

    // A wrapper's start as a clock text, as every other tab shows one ("14:00" or "2:00 PM").
    static QString clockText(qint64 time);

private:
    void reset();
    void sealActivity();
    void sealWrapper();

    bool m_isWrapper = false;
    bool m_sealed = false;
    qint64 m_startTime = 0;
    qint64 m_endTime = 0;
    qint64 m_trackedDuration = 0;
    QString m_key;
    QString m_timeString;
    QList<TextPart> m_activityNameParts;
    std::optional<QString> m_activityLongName;
    QList<std::shared_ptr<JournalOutlineItemViewModel>> m_children;
    JournalOutlineItemViewModel* m_parent = nullptr;
    int m_projectId = -1;
    std::optional<QHash<int, qint64>> m_projectDurations;
};
