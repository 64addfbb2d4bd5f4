#include "LogCapture.h"
#include "ModelFixture.h"
#include "TestNames.h"

#include "core/Clock.h"
#include "core/State.h"
#include "core/Title.h"
#include "shell/base/CommonTableViewModel.h"
#include "shell/base/CommonViewModel.h"
#include "shell/base/ProjectPopup.h"
#include "shell/kit/StyledPopUpButton.h"

namespace {

constexpr qint64 now = ModelFixture::startTime;

class CommonViewModelTest : public ::testing::Test, public ModelFixture {
protected:
    // The report totals were last rebuilt that many seconds ago.
    void rebuildTotalsAgo(qint64 age)
    {
        clock.setNowMs((now - age) * 1000);
        model->updateHistoryTotalsFor(TimeRange::withBounds(now - 3600, now), 3600);
        clock.setNowMs(now * 1000);
    }

    CommonTableViewModel viewModel{start()};
};

struct TotalsCase {
    const char* name;
    TimeRange newRange;
    TimeRange currentRange;
    qint64 lastUpdateAge;
    bool expected;
};

class ShouldUpdateTotalsTest : public CommonViewModelTest, public ::testing::WithParamInterface<TotalsCase> {};

TEST_P(ShouldUpdateTotalsTest, FollowsTheRefreshRule)
{
    const TotalsCase& c = GetParam();
    rebuildTotalsAgo(c.lastUpdateAge);
    EXPECT_EQ(viewModel.shouldUpdateTotalsFor(c.newRange, c.currentRange), c.expected) << c.name;
}

constexpr qint64 start = now - 100000;
const TimeRange dayExactly{start, start + 86400, 10, 0, 86399};
// The day on which the clocks go back, 25 hours long, is a day too.
const TimeRange longestDay{start, start + 90000 - 1, 1, 0, 86399};
const TimeRange longerThanADay{start, start + 90001, 11, 0, 86399};
const TimeRange longerThanADayOtherPeriod{start, start + 90001, 3, 0, 86399};

INSTANTIATE_TEST_SUITE_P(
    Cases, ShouldUpdateTotalsTest,
    ::testing::Values(
        TotalsCase{"EqualRangesOfExactlyADay", dayExactly, dayExactly, 0, true},
        TotalsCase{"EqualRangesOfTheLongestDay", longestDay, longestDay, 0, true},
        TotalsCase{"LongerThanADayRebuilt86399SecondsAgo", longerThanADay, longerThanADay, 86399, false},
        TotalsCase{"LongerThanADayRebuilt86400SecondsAgo", longerThanADay, longerThanADay, 86400, true},
        TotalsCase{"OnlyThePeriodDiffers", longerThanADayOtherPeriod, longerThanADay, 10, false},
        TotalsCase{"OnlyThePeriodDiffersADayOld", longerThanADayOtherPeriod, longerThanADay, 86400, true},
        TotalsCase{"DifferentStart", TimeRange{start + 1, start + 90001, 11, 0, 86399}, longerThanADay, 0, true},
        TotalsCase{"DifferentEnd", TimeRange{start, start + 90002, 11, 0, 86399}, longerThanADay, 0, true},
        TotalsCase{"DifferentHoursStart", TimeRange{start, start + 90001, 11, 3600, 86399}, longerThanADay, 0, true},
        TotalsCase{"DifferentHoursEnd", TimeRange{start, start + 90001, 11, 0, 7200}, longerThanADay, 0, true}),
    TestNames::ByName{});

TEST_F(CommonViewModelTest, CategorySelectionStartsFromTheRememberedPicks)
{
    model->state()->uiState().setLastUsedProductivity(-1);
    model->state()->uiState().setLastUsedCategoryIds({{1, 3}, {0, 4}, {-1, 5}});

    const auto selection = viewModel.categorySelectionViewModel();
    // Every category of the store, hidden ones included.
    EXPECT_EQ(selection->categories().keys(), model->findAllCategories().keys());
    EXPECT_TRUE(selection->categories().contains(model->categoryIdByName(QStringLiteral("uncategorized"))));
    EXPECT_EQ(selection->selectedProductivity(), -1);
    EXPECT_EQ(selection->selectedCategoryIds(), (QMap<qint32, qint32>{{1, 3}, {0, 4}, {-1, 5}}));

    // The picker changes its own copy, not the remembered picks.
    selection->selectedCategoryIds()[1] = 9;
    EXPECT_EQ(model->state()->uiState().lastUsedCategoryIds().value(1), 3);
}

TEST_F(CommonViewModelTest, CategorySelectionWithNothingRememberedPicksCategoryZero)
{
    const auto selection = viewModel.categorySelectionViewModel();
    EXPECT_EQ(selection->selectedProductivity(), 0);
    EXPECT_EQ(selection->selectedCategoryIds(), (QMap<qint32, qint32>{{1, 0}, {0, 0}, {-1, 0}}));
}

TEST_F(CommonViewModelTest, SavedPicksAreWhereTheNextSelectionStarts)
{
    viewModel.saveLastUsedProductivity(1, {{1, 7}, {0, 0}, {-1, 2}});
    EXPECT_EQ(model->state()->uiState().lastUsedProductivity(), 1);
    const auto selection = viewModel.categorySelectionViewModel();
    EXPECT_EQ(selection->selectedProductivity(), 1);
    EXPECT_EQ(selection->selectedCategoryIds().value(1), 7);
    EXPECT_EQ(selection->selectedCategoryIds().value(-1), 2);
}

TEST(CommonViewModel, AModelThatCouldNotStartBreaksNothing)
{
    ModelFixture fixture;
    ModelServices services = fixture.services();
    services.programFolder = QStringLiteral("/proc/zentalo-cannot-be-here");
    CommonViewModel orphan(fixture.start(std::move(services)));
    EXPECT_TRUE(orphan.categorySelectionViewModel()->categories().isEmpty());
    orphan.saveLastUsedProductivity(1, {});
    // Never rebuilt: a day old.
    EXPECT_TRUE(orphan.shouldUpdateTotalsFor(longerThanADay, longerThanADay));
}

TEST(ProjectPopupItems, FirstEntryThenOneDotPerProjectInOrder)
{
    const QList<ProjectRecord> projects{
        ProjectRecord(7, QStringLiteral("Website"), QStringLiteral("#FF0000"), false, 2),
        ProjectRecord(3, QStringLiteral("Book"), QStringLiteral("#00FF00"), false, 1)};
    const QList<ProjectPopupItem> items = CommonViewModel::createProjectPopupMenu(projects, 1);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].title, QStringLiteral("All projects"));
    EXPECT_EQ(items[0].tag, -1);
    EXPECT_FALSE(items[0].firstCharacterColor.has_value());
    EXPECT_EQ(items[1].title, QStringLiteral("\u25CF Website    "));
    EXPECT_EQ(items[1].tag, 7);
    EXPECT_EQ(items[1].firstCharacterColor, projects[0].color());
    EXPECT_EQ(items[2].title, QStringLiteral("\u25CF Book    "));
    EXPECT_EQ(items[2].tag, 3);
    EXPECT_EQ(CommonViewModel::createProjectPopupMenu({}, 2).value(0).title, QStringLiteral("No project"));
}

TEST(ProjectPopupItems, UnknownModeLogsAndLeavesTheFirstTitleEmpty)
{
    LogCapture log;
    const QList<ProjectPopupItem> items = CommonViewModel::createProjectPopupMenu({}, 3);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].title, QString());
    EXPECT_EQ(items[0].tag, -1);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Incorrect project popup menu mode!")});
}

struct IconCase {
    const char* name;
    qint32 source;
    const char* bundleId;
    const char* icon;
};

class ActivityIconTest : public ::testing::TestWithParam<IconCase> {};

TEST_P(ActivityIconTest, ChoosesThePictureBySource)
{
    const IconCase& c = GetParam();
    EXPECT_EQ(CommonTableViewModel::activityIconNameForSource(c.source, QString::fromLatin1(c.bundleId)),
              QString::fromLatin1(c.icon));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ActivityIconTest,
    ::testing::Values(
        IconCase{"FileManagerByName", TitleSource::applicationName, "org.gnome.nautilus", "activity-finder-icon"},
        IconCase{"OtherAppByName", TitleSource::applicationName, "org.mozilla.firefox", "activity-app-icon"},
        IconCase{"FileManagerWindow", TitleSource::windowTitle, "dolphin", "activity-finder-icon"},
        IconCase{"OtherAppWindow", TitleSource::windowTitle, "org.gnome.gedit", "activity-window-icon"},
        IconCase{"WebDomain", TitleSource::webDomain, "org.gnome.nautilus", "activity-domain-icon"},
        IconCase{"YoutubeVideo", TitleSource::youtubeVideo, "", "activity-youtube-icon"},
        IconCase{"RedditPage", TitleSource::redditPage, "", "activity-reddit-icon"},
        IconCase{"SkypeChat", TitleSource::skypeChat, "", "activity-skype-icon"},
        IconCase{"SlackChannel", TitleSource::slackChannel, "", "activity-slack-icon"},
        IconCase{"TelegramChat", TitleSource::telegramChat, "", "activity-telegram-icon"},
        IconCase{"Container", TitleSource::container, "", "activity-container-icon"},
        IconCase{"ManualActivity", TitleSource::manualActivity, "", "activity-manual-time-icon"}),
    TestNames::ByName{});

TEST_F(CommonViewModelTest, EveryIconNameHasAPictureLoadedOnce)
{
    for (const qint32 source : {101, 111, 222, 333, 444, 555, 566, 577, 888, 999}) {
        const QImage icon = viewModel.activityIconForSource(source, QStringLiteral("thunar"));
        EXPECT_FALSE(icon.isNull()) << source;
    }
    EXPECT_FALSE(viewModel.activityIconForSource(101, QStringLiteral("thunar")).isNull());
    EXPECT_TRUE(viewModel.hasCachedIcon(QStringLiteral("activity-finder-icon")));
    // The cache hands back the picture it holds.
    EXPECT_EQ(viewModel.iconForName(QStringLiteral("activity-finder-icon")).cacheKey(),
              viewModel.iconForName(QStringLiteral("activity-finder-icon")).cacheKey());
}

TEST_F(CommonViewModelTest, UnknownSourceAndMissingPictureGiveNoIcon)
{
    LogCapture log;
    EXPECT_TRUE(viewModel.activityIconForSource(123, QString()).isNull());
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Wrong activity source - can't find icon: 123")});
    EXPECT_TRUE(viewModel.iconForName(QStringLiteral("no-such-picture")).isNull());
    EXPECT_FALSE(viewModel.hasCachedIcon(QStringLiteral("no-such-picture")));
}

CategoryRecord category(const char* name, int productivity)
{
    return CategoryRecord(1, QString::fromLatin1(name), QStringLiteral("Name"), productivity, true, true, false);
}

TEST_F(CommonViewModelTest, CategoryIconsByNameThenProductivity)
{
    EXPECT_EQ(CommonTableViewModel::categoryIconNameForRecord(category("uncategorized", 1)),
              QStringLiteral("category-uncategorized-icon"));
    EXPECT_EQ(CommonTableViewModel::categoryIconNameForRecord(category("work", 1)),
              QStringLiteral("category-productive-icon"));
    EXPECT_EQ(CommonTableViewModel::categoryIconNameForRecord(category("news", 0)),
              QStringLiteral("category-neutral-icon"));
    EXPECT_EQ(CommonTableViewModel::categoryIconNameForRecord(category("games", -1)),
              QStringLiteral("category-distractive-icon"));
    EXPECT_EQ(CommonTableViewModel::categoryIconNameForRecord(std::nullopt), QStringLiteral("category-neutral-icon"));
    EXPECT_FALSE(viewModel.categoryIconForRecord(category("games", -1)).isNull());

    LogCapture log;
    EXPECT_TRUE(viewModel.categoryIconForRecord(category("odd", 2)).isNull());
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Wrong category type - can't find icon!")});
}

TEST(ProductivityNames, LocalizedForTheThreeValuesOnly)
{
    EXPECT_EQ(CommonTableViewModel::productivityNameForType(1), QStringLiteral("Productive"));
    EXPECT_EQ(CommonTableViewModel::productivityNameForType(0), QStringLiteral("Neutral"));
    EXPECT_EQ(CommonTableViewModel::productivityNameForType(-1), QStringLiteral("Distracting"));
    LogCapture log;
    EXPECT_EQ(CommonTableViewModel::productivityNameForType(5), std::nullopt);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Wrong productivity type - can't find name!")});
}

TEST(ProjectPopup, TheButtonReportsTheProjectTagAndColoursTheDot)
{
    const QList<ProjectRecord> projects{
        ProjectRecord(7, QStringLiteral("Website"), QStringLiteral("#FF0000"), false, 2)};
    StyledPopUpButton button;
    ProjectPopup::fill(button, CommonViewModel::createProjectPopupMenu(projects, 2));
    ASSERT_EQ(button.count(), 2);
    EXPECT_EQ(button.selectedTag(), -1);
    EXPECT_EQ(button.itemText(1), QStringLiteral("\u25CF Website    "));
    EXPECT_EQ(button.itemData(1, StyledPopUpButton::FirstCharacterColorRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_FALSE(button.itemData(0, StyledPopUpButton::FirstCharacterColorRole).value<QColor>().isValid());
    button.selectItemWithTag(7);
    EXPECT_EQ(button.selectedTag(), 7);
}

} // namespace
