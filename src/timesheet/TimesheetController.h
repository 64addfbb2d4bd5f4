#pragma once

#include "core/TimeRange.h"
#include "shell/base/PlaceholderSection.h"
#include "shell/base/ScreenServices.h"

#include <optional>

// The timesheet section. Not built yet: one placeholder tab; it can be asked to show the day that
// starts at a given time. Its tabs will make their view models over the root view model's Model.
class TimesheetController : public PlaceholderSection {
    Q_OBJECT
public:
    explicit TimesheetController(const ScreenServices& services, QWidget* parent = nullptr);

    void refresh();
    // Shows the day that starts at the time: start t, end t + 86400, a custom day over all hours.
    void switchToTimestamp(qint64 timestamp);
    // The day last asked for, none before the first request.
    std::optional<TimeRange> requestedRange() const { return m_requestedRange; }

private:
    std::optional<TimeRange> m_requestedRange;
};
