#pragma once

#include "ModelBuilder.h"
#include "ModelFixture.h"
#include "TestSupport.h"

#include "core/State.h"
#include "core/TimeTools.h"

#include <gtest/gtest.h>

// A real Model over a temporary database at Tuesday 10 March 2026, 11:00 in Berlin (days start at
// 05:00), with time stored for the report screens to read.
class ReportsFixture : public ::testing::Test, public ModelFixture {
protected:
    static constexpr qint64 hour = 3600;
    static constexpr qint64 day = 86400;
    // 05:00 today, when the user's day began.
    static qint64 todayStart() { return TestSupport::localTime(2026, 3, 10, 5); }

    void SetUp() override { ASSERT_EQ(model->startupProblem(), Model::StartupProblem::none); }

    // Tracked time in a window of the application (named after the category unless a name is
    // given), filed under a category of the catalogue: "development" is productive, "email" neutral
    // and "news" distracting. Reports list the application by that name.
    void track(const QString& category, qint64 start, qint64 seconds, const QString& appName = {})
    {
        const QString name = appName.isEmpty() ? category : appName;
        const std::optional<ActivityRecord> activity =
            build.activity(QStringLiteral("org.zentalo.") + name, QStringLiteral("window"), 111, category);
        ASSERT_TRUE(activity);
        ASSERT_TRUE(build.historySpan(*activity, start, seconds));
    }
    void productive(qint64 start, qint64 seconds) { track(QStringLiteral("development"), start, seconds); }
    void neutral(qint64 start, qint64 seconds) { track(QStringLiteral("email"), start, seconds); }
    void distracting(qint64 start, qint64 seconds) { track(QStringLiteral("news"), start, seconds); }

    // The Model's report totals for the range, as a report screen asks for them.
    void computeTotals(const TimeRange& range)
    {
        model->updateHistoryTotalsFor(range, TimeTools::timeFrameForRange(range));
    }
    TimeRange period(qint64 code) const
    {
        return TimeTools::rangeFromDisplayPeriod(code, model->state()->dayStartTime(), clock);
    }
    // The whole day that began at the start, as a chosen day.
    static TimeRange dayFrom(qint64 start)
    {
        return TimeRange{start, start + day - 1, DisplayPeriod::customDay, 0, 86399};
    }

    State& state() { return *model->state(); }

    Model& started = start();
    ModelBuilder build{started};
};
