#pragma once

#include "core/database/ManualTimeBooking.h"
#include "core/records/SingleHistoryRecord.h"

#include <QList>

class Clock;
class DatabaseConnection;
class DatabaseHistory;
class DatabaseHistoryTables;

// Time the user enters by hand for a manual activity: stored as ordinary history, cut at every minute
// boundary, and only where no recorded span lies.
class DatabaseManualTime {
public:
    // The application every manual activity belongs to.
    static constexpr const char* manualActivityWrapperBundle = "com.pelinor.zentalo.manualactivitywrapper";

    DatabaseManualTime(DatabaseConnection& userDatabase, DatabaseHistoryTables& historyTables, DatabaseHistory& history,
                       const Clock& clock);

    // Stores the entry as a manual batch; true when it was written. Refused (false): an activity that
    // is not a manual one, no time or a length below 1 s, an entry that ends after now, and an entry
    // overlapping any stored span (one starting inside it or one running into it from before; a span
    // ending exactly where the entry starts does not overlap).
    bool recordManualTime(const SingleHistoryRecord& entry)
    {
        return bookManualTime(entry) == ManualTimeBooking::booked;
    }
    // The same, answering why an entry was refused.
    ManualTimeBooking bookManualTime(const SingleHistoryRecord& entry);

    // The entry cut at every minute boundary, each piece with the entry's activity and project.
    static QList<SingleHistoryRecord> minutePieces(const SingleHistoryRecord& entry);

private:
    bool isManualActivity(const SingleHistoryRecord& entry) const;
    bool overlapsStoredHistory(qint64 start, qint64 end);

    DatabaseConnection& m_database;
    DatabaseHistoryTables& m_historyTables;
    DatabaseHistory& m_history;
    const Clock& m_clock;
};
