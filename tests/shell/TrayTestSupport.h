#pragma once

#include "TestSupport.h"

#include "core/Clock.h"
#include "core/IdleSource.h"
#include "core/NotificationCenter.h"
#include "core/State.h"
#include "core/totals/TotalsSnapshot.h"
#include "shell/TodayFigures.h"

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

// An idle detector whose answer the test sets.
class ScriptedIdle final : public IdleSource {
public:
    bool idle() override { return idleNow; }
    qint64 idleDuration() override { return 0; }
    qint64 lastIdleDuration() const override { return 0; }
    bool idleNow = false;
};

// Today's figures as the model would give them: a real settings store on a temporary file, a fixed
// clock (Monday 3 March 2025, 10:00 in Berlin), a private notification centre, and totals and a rank
// the test sets.
class FakeTodayFigures final : public TodayFigures {
public:
    FakeTodayFigures() : clock(TestSupport::localTime(2025, 3, 3, 10) * 1000)
    {
        settings = std::make_unique<QSettings>(dir.filePath(QStringLiteral("Zentalo.conf")), QSettings::IniFormat);
        StateServices services;
        services.clock = &clock;
        services.notificationCenter = &center;
        services.idleDetectorFactory = [this](State&) {
            auto made = std::make_unique<ScriptedIdle>();
            idle = made.get();
            return made;
        };
        m_state = std::make_unique<State>(*settings, std::move(services));
    }

    std::shared_ptr<const TotalsSnapshot> todayDynamicTotals() const override { return totals; }
    int productivityRank() const override { return rank; }
    State* state() const override { return withoutState ? nullptr : m_state.get(); }
    // The settings store, for the test to change.
    State& store() const { return *m_state; }

    // Today's totals with the given seconds by productivity in one frame of the day.
    void setTotals(qint64 productive, qint64 neutral, qint64 distractive)
    {
        const qint64 dayStart = TestSupport::localTime(2025, 3, 3, 5);
        ProductivityTotals frame(dayStart, 86400);
        frame.setProductive(productive);
        frame.setNeutral(neutral);
        frame.setDistractive(distractive);
        frame.seal();
        totals = std::make_shared<TotalsSnapshot>(QList<TotalHistoryRecord>{}, QList<TotalHistoryRecord>{},
                                                  QHash<QString, TotalHistoryRecord>{}, QHash<int, CategoryRecord>{},
                                                  TimeRange{dayStart, dayStart + 86399, 1, 0, 86399}, 86400,
                                                  QList<ProductivityTotals>{frame}, clock);
    }

    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;
    FakeClock clock;
    NotificationCenter center;
    ScriptedIdle* idle = nullptr;
    std::shared_ptr<const TotalsSnapshot> totals;
    int rank = 2;
    // Plays a model that could not set itself up.
    bool withoutState = false;

private:
    std::unique_ptr<State> m_state;
};
