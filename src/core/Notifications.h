#pragma once

#include <QString>

// Names of the notifications the parts of the program post to one another, verbatim.
namespace Notifications {

inline const QString todayTotalsUpdated = QStringLiteral("todayTotalsUpdated");
inline const QString showMainWindow = QStringLiteral("showMainWindow");
inline const QString showConsoleWindow = QStringLiteral("showConsoleWindow");
inline const QString showTimesheet = QStringLiteral("showTimesheet");
inline const QString privateModeStateChanged = QStringLiteral("privateModeStateChanged");
inline const QString idleStateChanged = QStringLiteral("idleStateChanged");
inline const QString observingSettingsChanged = QStringLiteral("observingSettingsChanged");
inline const QString dynamicDockIconColorStateChanged = QStringLiteral("dynamicDockIconColorStateChanged");
inline const QString dynamicMenuBarColorStateChanged = QStringLiteral("dynamicMenuBarColorStateChanged");
// The trailing blank is part of the name: observers match it exactly.
inline const QString productivityDisplayStateChanged = QStringLiteral("productivityDisplayStateChanged ");
inline const QString timeJumpNotification = QStringLiteral("timeJumpNotification");
inline const QString updateViews = QStringLiteral("updateViews");

// User-info keys.
inline const QString timestampKey = QStringLiteral("timestamp");

} // namespace Notifications
