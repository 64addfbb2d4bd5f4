#pragma once

#include "timesheet/TimesheetSharedViewModel.h"

#include <QPointer>

// What the view model of every tab of the timesheet section carries besides its Model: the
// section's one shared day model, given by the section right after it made the view model. The
// section outlives its tabs, so the link holds for the view model's life; it is null only for a
// view model made outside a section.
class TimesheetTab {
public:
    virtual ~TimesheetTab() = default;

    TimesheetSharedViewModel* shared() const { return m_shared.data(); }
    void setShared(TimesheetSharedViewModel* shared) { m_shared = shared; }

private:
    QPointer<TimesheetSharedViewModel> m_shared;
};
