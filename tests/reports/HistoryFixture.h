#pragma once

#include "ModelBuilder.h"
#include "ModelFixture.h"

#include "core/State.h"
#include "core/TimeTools.h"
#include "core/Title.h"
#include "reports/DetailedHistoryViewModel.h"
#include "tracking/Model.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

// A Model whose today (from 05:00) holds a small, known history, largest first:
//   Editor        (application)          7200 s development (productive)
//   Notes         (application)          3000 s development (productive)
//   news.example  (firefox, web domain)  1200 s news (distracting)
//   #release      (slack, channel)        900 s email (neutral)
//   café.example  (firefox, web domain)   600 s uncategorized (neutral)
//   Viewer        (application)           300 s uncategorized (neutral)
class HistoryFixture : public ModelFixture {
public:
    static constexpr qint64 dayStart = ModelFixture::startTime - 6 * 3600;
    static constexpr qint64 allSeconds = 7200 + 3000 + 1200 + 900 + 600 + 300;

    HistoryFixture() : builder(start()) {}

    TimeRange today() const { return TimeTools::rangeFromDisplayPeriod(DisplayPeriod::today, 18000, clock); }

    // Tracked time of a new activity, starting where the previous one ended.
    std::optional<ActivityRecord> track(const QString& bundleId, const QString& title, int source,
                                        const QString& category, qint64 seconds)
    {
        // An application's own activity follows the application's category.
        const bool application = source == TitleSource::applicationName;
        std::optional<ActivityRecord> activity =
            builder.activity(bundleId, title, source, application ? QString() : category);
        EXPECT_TRUE(activity.has_value()) << title.toStdString();
        if (!activity)
            return activity;
        if (application)
            activity = fileApplication(*activity, builder.categoryId(category));
        EXPECT_TRUE(builder.historySpan(*activity, m_next, seconds));
        m_next += seconds;
        return activity;
    }

    void buildHistory()
    {
        editor = track(QStringLiteral("org.example.Editor"), QStringLiteral("Editor"), TitleSource::applicationName,
                       QStringLiteral("development"), 7200);
        notes = track(QStringLiteral("org.example.Notes"), QStringLiteral("Notes"), TitleSource::applicationName,
                      QStringLiteral("development"), 3000);
        news = track(QStringLiteral("firefox"), QStringLiteral("news.example"), TitleSource::webDomain,
                     QStringLiteral("news"), 1200);
        release = track(QStringLiteral("slack"), QStringLiteral("#release"), TitleSource::slackChannel,
                        QStringLiteral("email"), 900);
        cafe = track(QStringLiteral("firefox"), QStringLiteral("café.example"), TitleSource::webDomain,
                     QStringLiteral("uncategorized"), 600);
        viewer = track(QStringLiteral("org.example.Viewer"), QStringLiteral("Viewer"), TitleSource::applicationName,
                       QStringLiteral("uncategorized"), 300);
    }

    // Files the application (and so its own activity) under the category.
    ActivityRecord fileApplication(const ActivityRecord& activity, int categoryId)
    {
        const AppRecord& old = *activity.app();
        const AppRecord filed(old.databaseId(), old.bundleId(), old.localizedName(), categoryId, old.trackWindows(),
                              old.showWindowsAsActivities(), old.isIgnored());
        model->overwriteAppRecord(old, filed);
        return ActivityRecord(activity.databaseId(), activity.title(), filed, categoryId, activity.isIgnored());
    }

    // Changes the application record of an activity as the application popover would.
    void changeApp(const ActivityRecord& activity, bool trackWindows, bool showWindowsAsActivities, bool ignored)
    {
        const AppRecord& old = *activity.app();
        const AppRecord changed(old.databaseId(), old.bundleId(), old.localizedName(), old.categoryId(), trackWindows,
                                showWindowsAsActivities, ignored);
        model->overwriteAppRecord(old, changed);
    }
    void ignoreActivity(const ActivityRecord& activity)
    {
        model->overwriteActivityRecord(activity, ActivityRecord(activity.databaseId(), activity.title(), activity.app(),
                                                                activity.categoryId(), true));
    }

    ModelBuilder builder;
    std::optional<ActivityRecord> editor, notes, news, release, cafe, viewer;

private:
    qint64 m_next = dayStart + 3600;
};

// The titles of a view model's rows, in order.
inline QStringList rowTitles(DetailedHistoryViewModel& viewModel)
{
    QStringList titles;
    for (int row = 0; row < viewModel.recordsCount(); ++row)
        titles << viewModel.dataForRow(row).title;
    return titles;
}

// A test name made of the letters and digits of a case's description.
inline std::string testName(const char* description)
{
    std::string name;
    bool upper = true;
    for (const char* c = description; *c != '\0'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}
