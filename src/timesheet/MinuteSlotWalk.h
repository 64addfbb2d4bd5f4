#pragma once

#include "core/Title.h"
#include "core/records/SingleHistoryRecord.h"
#include "timesheet/MinuteSlot.h"

#include <QList>

#include <vector>

// Fills the 60 one-minute slots of an hour from the hour's history records (in start order). Each
// record is split among the minutes it spans: a minute shared by several records receives each
// one's part, a record that begins before the hour counts from minute 0 and one that runs past the
// hour is cut at its end. Records that overlap (a clock set back, manual time over tracked time)
// are each counted in full, so no record hides the ones after it.
class MinuteSlotWalk {
public:
    // One record's part of one minute: the record's index in the list and its seconds there (0
    // for a record of no length, which still touches its minute).
    struct Touch {
        int minute = 0;
        int recordIndex = 0;
        qint64 seconds = 0;

        friend bool operator==(const Touch&, const Touch&) = default;
    };

    // Every touch, record after record, each record's minutes in order. Records without a time,
    // records wholly before the hour and records starting after it touch nothing.
    static QList<Touch> touches(const QList<SingleHistoryRecord>& records, qint64 hourStart);

    // The 60 slots of the hour: each touch sets the slot's first and last record index and adds the
    // record's seconds by productivity (manual activities flagged); a record with a project is
    // handed with its seconds to addProject(slot, record, seconds). Each slot is then sealed with
    // seal(slot).
    template <typename Slot, typename AddProject, typename Seal>
    static std::vector<Slot> fill(const QList<SingleHistoryRecord>& records, qint64 hourStart, AddProject addProject,
                                  Seal seal)
    {
        std::vector<Slot> minutes;
        minutes.reserve(MinuteSlot::slotsPerHour);
        for (int minute = 0; minute < MinuteSlot::slotsPerHour; ++minute)
            minutes.emplace_back(MinuteSlot::slotDuration, minute);
        for (const Touch& touch : touches(records, hourStart)) {
            Slot& slot = minutes[touch.minute];
            const SingleHistoryRecord& record = records.at(touch.recordIndex);
            if (slot.startIndex() == -1)
                slot.setStartIndex(touch.recordIndex);
            slot.setEndIndex(touch.recordIndex);
            slot.addActivityDuration(touch.seconds, record.time()->productivity(),
                                     record.activityRecord().title().source() == TitleSource::manualActivity);
            if (record.projectDatabaseId() != -1)
                addProject(slot, record, touch.seconds);
        }
        for (Slot& slot : minutes)
            seal(slot);
        return minutes;
    }
};
