#pragma once

#include <QString>

class QLocale;

// The texts that tell the user the clock went back name two moments: the present time and the start of
// the latest span stored, written the same way wherever they appear (the warning in the main window and
// the desktop notification sent while the window is out of sight).
namespace TimeJumpMessage {

// The localized format filled with now (%1) and the latest stored start (%2), both in the system time zone
// and the locale's clock style ("yyyy-MM-dd HH:mm", or "yyyy-MM-dd h:mm AP" on a 12-hour locale).
QString filled(const QString& format, qint64 now, qint64 latestStoredStart, const QLocale& locale);

} // namespace TimeJumpMessage
