#include "core/records/ProjectRecord.h"

#include "core/Tools.h"

ProjectRecord::ProjectRecord(int databaseId, const QString& title, const QString& hexColor, bool isArchived,
                             int position)
    : m_databaseId(databaseId), m_title(title), m_hexColor(hexColor), m_color(Tools::colorWithHexString(hexColor)),
      m_isArchived(isArchived), m_position(position)
{
}
