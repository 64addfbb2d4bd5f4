#pragma once

#include "FakeClock.h"
#include "SettingsFile.h"

#include "core/Clock.h"
#include "core/Nexador.h"
#include "core/NexadorRequests.h"
#include "core/NotificationCenter.h"
#include "core/State.h"
#include "core/records/CategoryRecord.h"
#include "core/records/SingleHistoryRecord.h"
#include "platform/InputSource.h"
#include "tracking/IdleDetector.h"

#include <QHash>
#include <QObject>

#include <memory>

// Answers category requests from a table that tests fill.
class CategoryTable : public QObject {
public:
    std::optional<CategoryRecord> categoryFor(const ReqCategoryRecord& request)
    {
        const auto found = categories.constFind(request.categoryId());
        return found == categories.constEnd() ? std::nullopt : std::optional<CategoryRecord>(*found);
    }
    void add(int id, bool canBeIdle)
    {
        categories.insert(id, CategoryRecord(id, QStringLiteral("c%1").arg(id), QStringLiteral("C%1").arg(id), 0,
                                             canBeIdle, false, false));
    }

    QHash<int, CategoryRecord> categories;
};

// A settings store whose idle detector reads the given input source, clock and a private locator
// that a category table answers unless told otherwise.
class IdleRig {
public:
    explicit IdleRig(InputSource& input, bool answerCategories = true)
    {
        if (answerCategories)
            locator.registerMethod<ReqCategoryRecord>(&CategoryTable::categoryFor, &categories);
        StateServices services;
        services.clock = &clock;
        services.notificationCenter = &center;
        services.idleDetectorFactory = [this, &input](State& owner) {
            auto made = std::make_unique<IdleDetector>(owner, input, clock, locator);
            detector = made.get();
            return made;
        };
        state = std::make_unique<State>(settingsFile.settings(), std::move(services));
    }

    // Makes an activity of the category, in the application, the current record.
    void trackActivity(int categoryId, const QString& bundleId = QStringLiteral("org.example.editor"))
    {
        const AppRecord app(1, bundleId, QStringLiteral("Editor"), categoryId, false, false, false);
        const ActivityRecord activity(2, *Title::titleWithText(QStringLiteral("Editor"), TitleSource::applicationName),
                                      app, categoryId, false);
        SingleHistoryRecord record(activity);
        record.setTime(SingleTimeRecord(clock.now()));
        state->setCurrentRecord(record);
    }

    FakeClock clock{1781000000000};
    SettingsFile settingsFile;
    NotificationCenter center;
    Nexador locator;
    CategoryTable categories;
    IdleDetector* detector = nullptr;
    std::unique_ptr<State> state;
};
