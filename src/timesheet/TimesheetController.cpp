#include "timesheet/TimesheetController.h"

#include "core/TimeTools.h"
#include "shell/base/PlaceholderPane.h"

#include <QDateTime>
#include <QLocale>

TimesheetController::TimesheetController(const ScreenServices& /*services*/, QWidget* parent)
    : PlaceholderSection(QStringLiteral("toolbar.timesheet.btn"), QStringLiteral("timesheet-placeholder-view"),
                         QSize(1000, 660), parent)
{
}

void TimesheetController::refresh()
{
    emit refreshed();
}

void TimesheetController::switchToTimestamp(qint64 timestamp)
{
    constexpr qint64 customDayPeriod = 10;
    m_requestedRange =
        TimeRange{timestamp, timestamp + TimeTools::secondsPerDay, customDayPeriod, 0, TimeTools::secondsPerDay - 1};
    pane()->setDetail(QLocale().toString(QDateTime::fromSecsSinceEpoch(timestamp).date(), QLocale::LongFormat));
}
