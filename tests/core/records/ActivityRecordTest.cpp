#include "LogCapture.h"

#include "core/records/ActivityRecord.h"

#include <gtest/gtest.h>

namespace {

AppRecord editor(const QString& name = QStringLiteral("Text Editor"))
{
    return AppRecord(3, QStringLiteral("org.example.editor"), name, 5, true, false, false);
}

Title title(const QString& text, int source)
{
    return *Title::titleWithText(text, source);
}

} // namespace

TEST(ActivityRecord, ApplicationTitleTakesTheApplicationsCurrentName)
{
    const ActivityRecord app(1, title(QStringLiteral("editor"), TitleSource::applicationName), editor(), 5, false);
    EXPECT_EQ(app.title().text(), QStringLiteral("Text Editor"));
    EXPECT_EQ(app.title().source(), TitleSource::applicationName);

    const ActivityRecord window(1, title(QStringLiteral("editor"), TitleSource::windowTitle), editor(), 5, false);
    EXPECT_EQ(window.title().text(), QStringLiteral("editor"));
    EXPECT_EQ(window.title().source(), TitleSource::windowTitle);
}

TEST(ActivityRecord, ApplicationTitleWithoutApplicationOrWithSameNameIsKept)
{
    const ActivityRecord noApp(1, title(QStringLiteral("editor"), TitleSource::applicationName), std::nullopt, 5,
                               false);
    EXPECT_EQ(noApp.title().text(), QStringLiteral("editor"));

    const ActivityRecord same(1, title(QStringLiteral("Text Editor"), TitleSource::applicationName), editor(), 5,
                              false);
    EXPECT_EQ(same.title().text(), QStringLiteral("Text Editor"));
}

TEST(ActivityRecord, ApplicationWithoutNameShowsNoName)
{
    const ActivityRecord app(1, title(QStringLiteral("editor"), TitleSource::applicationName), editor(QString()), 5,
                             false);
    EXPECT_EQ(app.app()->localizedName(), QStringLiteral("<NO NAME>"));
    EXPECT_EQ(app.title().text(), QStringLiteral("<NO NAME>"));
}

TEST(ActivityRecord, EqualityIgnoresIdCategoryAndIgnoredButNotCaseSourceOrApplication)
{
    const ActivityRecord base(1, title(QStringLiteral("Report.odt"), TitleSource::windowTitle), editor(), 5, false);

    EXPECT_TRUE(base.isEqualToActivity(
        ActivityRecord(99, title(QStringLiteral("Report.odt"), TitleSource::windowTitle), editor(), 8, true)));
    EXPECT_FALSE(base.isEqualToActivity(
        ActivityRecord(1, title(QStringLiteral("report.odt"), TitleSource::windowTitle), editor(), 5, false)));
    EXPECT_FALSE(base.isEqualToActivity(
        ActivityRecord(1, title(QStringLiteral("Report.odt"), TitleSource::webDomain), editor(), 5, false)));
    const AppRecord otherApp(3, QStringLiteral("org.example.Editor"), QStringLiteral("Text Editor"), 5, true, false,
                             false);
    EXPECT_FALSE(base.isEqualToActivity(
        ActivityRecord(1, title(QStringLiteral("Report.odt"), TitleSource::windowTitle), otherApp, 5, false)));
}

TEST(ActivityRecord, SourceDisplayNames)
{
    const std::pair<int, const char*> cases[] = {
        {101, "Application"}, {111, "Window"}, {222, "Website"},  {333, "YouTube"},   {444, "Reddit"},
        {555, "Skype"},       {566, "Slack"},  {577, "Telegram"}, {888, "Container"}, {999, "Manual activity"},
    };
    for (const auto& [source, name] : cases)
        EXPECT_EQ(ActivityRecord::activitySourceDisplayName(source), QString::fromUtf8(name)) << source;

    LogCapture log;
    EXPECT_EQ(ActivityRecord::activitySourceDisplayName(100), std::nullopt);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Wrong activity source - can't find name: 100")});
}

TEST(ActivityRecord, DescriptionDoesNotSubstituteInsideTheTitle)
{
    const ActivityRecord record(4, title(QStringLiteral("50%3 off"), TitleSource::windowTitle), editor(), 5, true);
    EXPECT_EQ(record.description(), QStringLiteral("<ActivityRecord> id: 4; title: 50%3 off; source: 111; category: "
                                                   "5; app: org.example.editor; ignored: 1"));
}
