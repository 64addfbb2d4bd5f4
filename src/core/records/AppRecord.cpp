#include "core/records/AppRecord.h"

#include "core/records/RecordTexts.h"

AppRecord::AppRecord(int databaseId, const QString& bundleId, const QString& localizedName, int categoryId,
                     bool trackWindows, bool showWindowsAsActivities, bool ignored)
    : m_databaseId(databaseId), m_bundleId(bundleId),
      m_localizedName(localizedName.isEmpty() ? noNameText() : localizedName), m_categoryId(categoryId),
      m_trackWindows(trackWindows), m_showWindowsAsActivities(showWindowsAsActivities), m_isIgnored(ignored)
{
}
