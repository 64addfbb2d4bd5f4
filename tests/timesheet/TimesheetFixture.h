#pragma once

#include "ModelBuilder.h"
#include "ModelFixture.h"
#include "TestSupport.h"

#include "core/State.h"
#include "core/TimeRange.h"
#include "timesheet/ProjectManagerViewModel.h"
#include "timesheet/TimesheetSharedViewModel.h"

#include <gtest/gtest.h>

// A real Model over a temporary database (now: Tuesday 10 March 2026, 11:00 in Berlin; the user's
// day starts at 05:00), a builder for its history and the section's shared day model.
class TimesheetFixture : public ::testing::Test, public ModelFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(model->startupProblem(), Model::StartupProblem::none);
        editor = build.activity(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("plan.txt"), 111,
                                QStringLiteral("development"));
        browser = build.activity(QStringLiteral("org.mozilla.firefox"), QStringLiteral("news.example"), 222,
                                 QStringLiteral("news"));
        mail = build.activity(QStringLiteral("org.gnome.Evolution"), QStringLiteral("Inbox"), 111,
                              QStringLiteral("email"));
        ASSERT_TRUE(editor && browser && mail);
    }

    State& state() const { return *model->state(); }

    // Unix seconds of a wall-clock time in Berlin.
    static qint64 at(int month, int day, int hour, int minute = 0, int second = 0)
    {
        return TestSupport::localTime(2026, month, day, hour, minute, second);
    }
    // The user's day of 10 March 2026 (today), 05:00 on.
    static qint64 todayStart() { return at(3, 10, 5); }
    // A day of 24 hours from the start, ending at its last second as the period selector makes it.
    static TimeRange dayFrom(qint64 start)
    {
        return TimeRange{start, start + 86399, DisplayPeriod::customDay, 0, 86399};
    }

    // The seconds a project manager list shows (-1: unassigned time).
    static qint64 listSeconds(ProjectManagerViewModel& manager, int projectId)
    {
        qint64 seconds = 0;
        for (const TotalHistoryRecord& row : manager.sortedTotalsForProject(projectId))
            seconds += row.time().durationWithoutChildrenForProject(projectId);
        return seconds;
    }

    ModelBuilder build{start()};
    std::optional<ActivityRecord> editor;
    std::optional<ActivityRecord> browser;
    std::optional<ActivityRecord> mail;
    TimesheetSharedViewModel shared{*model};
};
