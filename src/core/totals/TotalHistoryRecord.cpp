#include "core/totals/TotalHistoryRecord.h"

QString TotalHistoryRecord::description() const
{
    return QStringLiteral("<TotalHistoryRecord> productive: %1; neutral: %2; distracting: %3; windows: %4 // %5")
        .arg(QString::number(m_time.productiveDuration()), QString::number(m_time.neutralDuration()),
             QString::number(m_time.distractiveDuration()), QString::number(m_windowRecords.size()),
             m_activityRecord.description());
}
