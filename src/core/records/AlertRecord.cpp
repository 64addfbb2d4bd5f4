#include "core/records/AlertRecord.h"

AlertRecord AlertRecord::productivityAlert(int databaseId, qint64 thresholdSec, quint64 periodType, int productivity,
                                           const QString& daysMask)
{
    AlertRecord alert;
    alert.m_databaseId = databaseId;
    alert.m_thresholdSec = thresholdSec;
    alert.m_periodType = periodType;
    alert.m_productivity = productivity;
    alert.m_daysMask = daysMask;
    return alert;
}

AlertRecord AlertRecord::categoryAlert(int databaseId, qint64 thresholdSec, quint64 periodType, int categoryId,
                                       const QString& daysMask)
{
    AlertRecord alert;
    alert.m_databaseId = databaseId;
    alert.m_thresholdSec = thresholdSec;
    alert.m_periodType = periodType;
    alert.m_isSpecificCategory = true;
    alert.m_categoryId = categoryId;
    alert.m_daysMask = daysMask;
    return alert;
}
