#include "core/records/SingleHistoryRecord.h"

QString SingleHistoryRecord::description() const
{
    return QStringLiteral("<SingleHistoryRecord>: %1 // %2;")
        .arg(m_time ? m_time->description() : QStringLiteral("(no time)"), m_activityRecord.description());
}
