#include "core/records/SingleTimeRecord.h"

QString SingleTimeRecord::description() const
{
    return QStringLiteral("<SingleTimeRecord> start: %1; duration: %2; end: %3;")
        .arg(m_start)
        .arg(m_duration)
        .arg(end());
}
