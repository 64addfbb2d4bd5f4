#include "core/records/AlertRecord.h"

AlertRecord AlertRecord::productivityAlert(int databaseId, qint64 thresholdSec, quint64 periodType, int productivity,
                                           const QString& daysMask)
{
    return AlertRecord(databaseId, thresholdSec, periodType, false, productivity, 0, daysMask);
}

AlertRecord AlertRecord::categoryAlert(int databaseId, qint64 thresholdSec, quint64 periodType, int categoryId,
                                       const QString& daysMask)
{
    return AlertRecord(databaseId, thresholdSec, periodType, true, 0, categoryId, daysMask);
}
