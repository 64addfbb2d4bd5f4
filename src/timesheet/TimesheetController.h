#pragma once

#include "core/TimeRange.h"
#include "shell/window/sections/PlaceholderSection.h"

#include <optional>

// The timesheet section. It can be asked to show the day that starts at a given time.
class TimesheetController : public PlaceholderSection {
    Q_OBJECT
public:
    explicit TimesheetController(QWidget* parent = nullptr);

    void refresh();
    // Shows the day that starts at the time: start t, end t + 86400, a custom day over all hours.
    void switchToTimestamp(qint64 timestamp);
    // The day last asked for, none before the first request.
    std::optional<TimeRange> requestedRange() const { return m_requestedRange; }

private:
    std::optional<TimeRange> m_requestedRange;
};
