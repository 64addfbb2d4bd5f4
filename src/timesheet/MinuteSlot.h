#pragma once

#include <QColor>
#include <QtGlobal>

// One minute of an hour strip: how many of its seconds were productive, neutral or distracting,
// whether manual time is among them and which of the hour's history records touched it. Slots are
// filled by MinuteSlotWalk and then sealed by their subclass; once sealed, every mutator is ignored,
// so the colours never change.
class MinuteSlot {
public:
    static constexpr qint64 slotDuration = 60;
    static constexpr int slotsPerHour = 60;

    // Counters at 0, no record yet (start and end index -1).
    MinuteSlot(qint64 duration, qint64 number);

    // The slot's length (60) and its minute within the hour (0..59).
    qint64 duration() const { return m_duration; }
    qint64 number() const { return m_number; }
    // Seconds after the hour's start.
    qint64 startTime() const { return m_duration * m_number; }
    qint64 endTime() const { return m_duration * (m_number + 1); }

    // Indexes, in the hour's history list, of the first and the last record that touched the slot;
    // -1 while none has. A slot no record touched is idle.
    qint64 startIndex() const { return m_startIndex; }
    qint64 endIndex() const { return m_endIndex; }
    void setStartIndex(qint64 index);
    void setEndIndex(qint64 index);
    bool isTouched() const { return m_startIndex != -1; }

    // Seconds of a record in this minute. Below 1 second, or with a productivity other than 1, 0 or
    // -1, it is logged and no seconds are added (a manual flag still counts).
    void addActivityDuration(qint64 seconds, qint32 productivity, bool isManual);
    qint64 productiveSeconds() const { return m_productive; }
    qint64 neutralSeconds() const { return m_neutral; }
    qint64 distractingSeconds() const { return m_distractive; }
    bool hasManualTime() const { return m_hasManualTime; }

    bool isSealed() const { return m_sealed; }

    // The productivity colour a minute of those seconds gets: productive or distracting only when
    // it has strictly the most seconds; every tie, and no seconds at all, is neutral.
    static const QColor& productivityColor(qint64 productive, qint64 neutral, qint64 distractive);

protected:
    // Marks the slot sealed; false when it already was (the subclass then does nothing).
    bool markSealed();
    // This slot's productivity colour, or the border colour when no record touched it.
    const QColor& activityColorOnSealing() const;

private:
    qint64 m_duration;
    qint64 m_number;
    qint64 m_startIndex = -1;
    qint64 m_endIndex = -1;
    qint64 m_productive = 0;
    qint64 m_neutral = 0;
    qint64 m_distractive = 0;
    bool m_hasManualTime = false;
    bool m_sealed = false;
};
