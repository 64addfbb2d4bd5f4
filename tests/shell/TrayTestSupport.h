#pragma once

#include "ModelBuilder.h"
#include "ModelFixture.h"
#include "TestSupport.h"

#include "core/State.h"
#include "core/database/DatabaseHistoryTables.h"

// Today's figures as the tray item and the window icon read them: a real Model over a temporary
// database on a fixed clock (Monday 3 March 2025, 10:00 in Berlin), whose day the tests fill with
// tracked seconds of each productivity.
class TrayModel : public ModelFixture {
public:
    TrayModel() { clock.setNow(TestSupport::localTime(2025, 3, 3, 10)); }

    // The Model, started on first use.
    Model& started()
    {
        if (!model)
            start();
        return *model;
    }
    // The settings store, for the test to change.
    State& store() { return *started().state(); }

    // Today holds exactly that many tracked seconds of each productivity, from the day's start at
    // 05:00 on; today's totals are rebuilt (posting "todayTotalsUpdated").
    void setTotals(qint64 productive, qint64 neutral, qint64 distractive)
    {
        Model& made = started();
        const qint64 dayStart = TestSupport::localTime(2025, 3, 3, 5);
        runOnUserDatabase(QStringLiteral("DELETE FROM %1 WHERE start_time >= %2;")
                              .arg(DatabaseHistoryTables::tableNameForTime(dayStart))
                              .arg(dayStart));
        ModelBuilder build(made);
        qint64 at = dayStart;
        const std::tuple<const char*, const char*, qint64> parts[] = {{"org.zentalo.work", "development", productive},
                                                                      {"org.zentalo.mail", "email", neutral},
                                                                      {"org.zentalo.news", "news", distractive}};
        for (const auto& [bundle, category, seconds] : parts) {
            if (seconds <= 0)
                continue;
            const std::optional<ActivityRecord> activity = build.activity(
                QString::fromLatin1(bundle), QStringLiteral("window"), 111, QString::fromLatin1(category));
            if (activity)
                build.historySpan(*activity, at, seconds);
            at += seconds;
        }
        made.refreshTodayDynamicTotals();
    }
    // Today at a productivity rank of mode 2 (today's productive share): 0 low, 1 medium, 2 high.
    void setRank(int rank)
    {
        if (rank == 0)
            setTotals(1000, 500, 3500);
        else if (rank == 1)
            setTotals(2000, 1000, 2000);
        else
            setTotals(3000, 600, 1400);
    }

    // The user leaves input alone for good, or comes back.
    void setIdle(bool idle)
    {
        started();
        desktop.input->setAlwaysIdle(idle);
    }

    // Starts again as a Model that could not make its folder, so it has no settings store.
    Model& startWithoutState()
    {
        ModelServices made = services();
        made.programFolder = QStringLiteral("/proc/zentalo-cannot-be-here");
        return start(std::move(made));
    }
};
