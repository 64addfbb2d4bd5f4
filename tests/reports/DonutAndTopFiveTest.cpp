/*
 * Tests for the dashboard's donut and top-five reports. Each test records time spans through the
 * fixture's helpers and computes today's totals. It then asks a view model to update and checks
 * what it exposes: three donut slice weights, or five rows of name, text and tooltip with a total.
 * The last, parameterized test shows a real top-five card, grabs its picture and measures the
 * painted ink to check how a long name is cut beside its value.
 */
#include "KitTestSupport.h"
#include "LogCapture.h"
#include "ReportsFixture.h"
#include "TestNames.h"
#include "TextInk.h"

#include "core/Localizer.h"
#include "reports/DonutViewModel.h"
#include "reports/ReportTexts.h"
#include "reports/TopFiveController.h"
#include "reports/TopFiveViewModel.h"

#include <QLabel>

namespace {

using Slices = std::array<qint64, 3>;

class DonutViewModelTest : public ReportsFixture {
protected:
    // The order matters: totals for today are computed first, then the donut reads them, and only
    // then is the plot data up to date.
    Slices slices()
    {
        computeTotals(period(DisplayPeriod::today));
        donut.updateTotals();
        return donut.plotData();
    }
    DonutViewModel donut{started};
};

TEST_F(DonutViewModelTest, AnEmptyPeriodIsAWholeNeutralRing)
{
    // With no time at all the donut still gets one unit of neutral weight, so it draws a full
    // neutral ring rather than nothing.
    EXPECT_EQ(slices(), (Slices{0, 1, 0}));
}

TEST_F(DonutViewModelTest, SlicesAreProductiveNeutralDistractingSeconds)
{
    productive(todayStart(), 600);
    neutral(todayStart() + 600, 120);
    distracting(todayStart() + 720, 60);
    // Slices hold seconds in the order productive, neutral, distracting, not shares.
    EXPECT_EQ(slices(), (Slices{600, 120, 60}));
}

TEST_F(DonutViewModelTest, OnlyProductiveTimeIsAWholeProductiveRing)
{
    productive(todayStart(), 600);
    EXPECT_EQ(slices(), (Slices{600, 0, 0}));
}

class TopFiveViewModelTest : public ReportsFixture {
protected:
    // The returned reference points into the card's own row array, so it stays valid as long as
    // the card and changes when the card updates again.
    const std::array<TopFiveRow, 5>& rows(TopFiveViewModel& card)
    {
        computeTotals(period(DisplayPeriod::today));
        card.updateTops();
        return card.rows();
    }
    QString none() const { return Localizer::text(QStringLiteral("dashboard.top.none")); }
    QString duration(qint64 seconds) const { return ReportTexts::durationText(seconds, false); }

    // Productivity 1 selects the productive card; the other tests use 0 for neutral, -1 for
    // distracting and 2 as a value outside that set.
    TopFiveViewModel productiveCard{started, 1};
};

TEST_F(TopFiveViewModelTest, FewerThanFiveEntriesLeaveRowsWithNone)
{
    track(QStringLiteral("development"), todayStart(), 1800, QStringLiteral("editor"));
    track(QStringLiteral("development"), todayStart() + 1800, 600, QStringLiteral("notes"));
    const auto& shown = rows(productiveCard);
    // Shares are of the 2400 s recorded: 1800 / 2400 is 75 % and 600 / 2400 is 25 %.
    EXPECT_EQ(shown[0], (TopFiveRow{QStringLiteral("editor"), duration(1800), QStringLiteral("75%")}));
    EXPECT_EQ(shown[1], (TopFiveRow{QStringLiteral("notes"), duration(600), QStringLiteral("25%")}));
    // Unused rows get the placeholder name and an en dash for both text and tooltip.
    for (size_t i = 2; i < 5; ++i)
        EXPECT_EQ(shown[i], (TopFiveRow{none(), QStringLiteral("\u2013"), QStringLiteral("\u2013")}));
    EXPECT_EQ(productiveCard.totalTime(), duration(2400));
}

TEST_F(TopFiveViewModelTest, SharesAreOfAllRecordedTimeAndTruncated)
{
    // 2 min and 20 s of 3 h recorded in all: 1 % and 0 %.
    track(QStringLiteral("development"), todayStart(), 120, QStringLiteral("short"));
    track(QStringLiteral("development"), todayStart() + 120, 20, QStringLiteral("shorter"));
    // Neutral time fills the period to 3 h (10800 s), so 120 s is 1.1 %, shown as 1 %, and 20 s is
    // 0.19 %, shown as 0 %.
    neutral(todayStart() + 140, 3 * hour - 140);
    const auto& shown = rows(productiveCard);
    EXPECT_EQ(shown[0].tooltip, QStringLiteral("1%"));
    EXPECT_EQ(shown[1].tooltip, QStringLiteral("0%"));
    // The total counts only this card's time (120 + 20 s), even though the shares are taken of all
    // recorded time.
    EXPECT_EQ(productiveCard.totalTime(), duration(140));
}

TEST_F(TopFiveViewModelTest, AnExactShareIsNotShownOneLower)
{
    // 53 of 100 minutes is 53 %; in single precision it would read 52.
    track(QStringLiteral("development"), todayStart(), 53 * 60, QStringLiteral("exact"));
    neutral(todayStart() + 53 * 60, 47 * 60);
    EXPECT_EQ(rows(productiveCard)[0].tooltip, QStringLiteral("53%"));
}

TEST_F(TopFiveViewModelTest, IgnoredActivitiesAndActivitiesOfIgnoredAppsAreLeftOut)
{
    track(QStringLiteral("development"), todayStart(), 1800, QStringLiteral("kept"));
    // The application's own activity stands for it in the list.
    const std::optional<ActivityRecord> ignored = build.activity(
        QStringLiteral("org.zentalo.sometimes"), QStringLiteral("sometimes"), 101, QStringLiteral("development"));
    const std::optional<ActivityRecord> ofIgnoredApp = build.activity(
        QStringLiteral("org.zentalo.hidden"), QStringLiteral("window"), 111, QStringLiteral("development"));
    // Asserted first so that neither optional is dereferenced when empty.
    ASSERT_TRUE(ignored && ofIgnoredApp);
    ASSERT_TRUE(build.historySpan(*ignored, todayStart() + 1800, 3600));
    ASSERT_TRUE(build.historySpan(*ofIgnoredApp, todayStart() + 5400, 3600));
    // The copied record differs only in its last flag, set to true, which marks the activity as
    // ignored.
    started.overwriteActivityRecord(
        *ignored, ActivityRecord(ignored->databaseId(), ignored->title(), ignored->app(), ignored->categoryId(), true));
    const AppRecord app = *ofIgnoredApp->app();
    // Same copy with the app's last flag set to true, so every activity of this app is hidden from
    // the list.
    started.overwriteAppRecord(app, AppRecord(app.databaseId(), app.bundleId(), app.localizedName(), app.categoryId(),
                                              app.trackWindows(), app.showWindowsAsActivities(), true));

    const auto& shown = rows(productiveCard);
    EXPECT_EQ(shown[0].name, QStringLiteral("kept"));
    EXPECT_EQ(shown[1].name, none());
}

TEST_F(TopFiveViewModelTest, CategoriesModeListsCategoriesWithTime)
{
    // Must be set before rows() runs, since the rows are only built when the card updates.
    state().setShowCategoriesInOverview(true);
    track(QStringLiteral("development"), todayStart(), 600);
    track(QStringLiteral("design"), todayStart() + 600, 1200);
    neutral(todayStart() + 1800, 1800);
    const auto& shown = rows(productiveCard);
    const QHash<int, CategoryRecord> categories = started.historyTotals()->categories();
    EXPECT_EQ(shown[0].name,
              categories.value(build.categoryId(QStringLiteral("design"))).displayName().value_or(QString()));
    // Design holds 1200 of 3600 s recorded, 33 %, and comes first because it has more time than
    // development's 600 s.
    EXPECT_EQ(shown[0].tooltip, QStringLiteral("33%"));
    EXPECT_EQ(shown[1].name,
              categories.value(build.categoryId(QStringLiteral("development"))).displayName().value_or(QString()));
    // The other productive categories hold no time.
    EXPECT_EQ(shown[2].name, none());
    EXPECT_EQ(productiveCard.totalTime(), duration(1800));
}

TEST_F(TopFiveViewModelTest, TheDurationsSettingSwapsValueAndTooltip)
{
    productive(todayStart(), 600);
    EXPECT_EQ(rows(productiveCard)[0].text, duration(600));
    // Calling rows() again updates the card under the new setting: text turns into the share and
    // the tooltip into the duration.
    state().setShowDurationsInOverview(false);
    const auto& swapped = rows(productiveCard);
    EXPECT_EQ(swapped[0].text, QStringLiteral("100%"));
    EXPECT_EQ(swapped[0].tooltip, duration(600));
}

TEST_F(TopFiveViewModelTest, EachCardListsItsOwnProductivity)
{
    productive(todayStart(), 600);
    neutral(todayStart() + 600, 300);
    distracting(todayStart() + 900, 60);
    TopFiveViewModel neutralCard(started, 0);
    TopFiveViewModel distractingCard(started, -1);
    // Each card keeps only spans of its own productivity, so the neutral and distracting spans
    // become the first row of their cards.
    EXPECT_EQ(rows(neutralCard)[0].name, QStringLiteral("email"));
    EXPECT_EQ(neutralCard.totalTime(), duration(300));
    EXPECT_EQ(rows(distractingCard)[0].name, QStringLiteral("news"));
    EXPECT_EQ(distractingCard.totalTime(), duration(60));
}

TEST_F(TopFiveViewModelTest, AnUnknownProductivityIsLoggedAndListsNothing)
{
    productive(todayStart(), 600);
    TopFiveViewModel wrong(started, 2);
    // Created before the update so that the warning logged during it is captured.
    LogCapture log;
    const auto& shown = rows(wrong);
    for (const TopFiveRow& row : shown)
        EXPECT_EQ(row.name, none());
    EXPECT_TRUE(log.lines().contains(QStringLiteral("~x~> Wrong productivity!")));
}

// A page with a long name and its time at the top of the productive card.
struct CardNameCase {
    const char* name;
    const char* page;
    qint64 minutes;
    bool shownWhole;
};

// The first page fits beside its value; the second title is too long for the card and has to be
// elided.
const CardNameCase cardNameCases[] = {
    {"FitsBesideItsValue", "docs.example.com", 65, true},
    {"LongerThanTheCard", "Extensions - Add-ons Manager - Mozilla Firefox Developer Edition", 25, false},
};

class TopFiveCardTest : public ReportsFixture, public ::testing::WithParamInterface<CardNameCase> {};

// A name takes the card's width beside its value's text and is cut only where the card has no more
// room; the picture shows the name and the value whole, the one ending before the other begins.
TEST_P(TopFiveCardTest, ANameUsesTheCardsWidthBeforeItIsCut)
{
    const QString page = QString::fromLatin1(GetParam().page);
    const std::optional<ActivityRecord> activity =
        build.activity(QStringLiteral("org.mozilla.firefox"), page, 222, QStringLiteral("development"));
    ASSERT_TRUE(activity);
    ASSERT_TRUE(build.historySpan(*activity, todayStart(), GetParam().minutes * 60));
    computeTotals(period(DisplayPeriod::today));
    TopFiveController card;
    // The controller needs its productivity and view model before updateData, and it is shown so
    // that its labels get real geometry before the grab.
    card.setProductivity(1);
    card.setViewModel(std::make_unique<TopFiveViewModel>(started, 1));
    card.updateData();
    card.show();
    const QLabel& name = *card.nameLabels().first();
    const QLabel& value = *card.percentLabels().first();
    ASSERT_FALSE(value.text().isEmpty());

    // The rendered image is measured rather than label sizes, since a label can be wider than the
    // ink it paints.
    const QImage picture = card.grab().toImage();
    const QRect nameInk = inkBounds(picture, name.geometry());
    const QRect valueInk = inkBounds(picture, value.geometry());
    // The painted name is as wide as its text drawn whole, so no glyph is clipped by the label;
    // the value is allowed a one-pixel difference.
    EXPECT_EQ(nameInk.width(), wholeTextInk(name.text(), name.font()).width());
    EXPECT_NEAR(valueInk.width(), wholeTextInk(value.text(), value.font()).width(), 1);
    // The name's ink ends before the value's ink begins, so the two never overlap.
    EXPECT_LT(nameInk.right(), valueInk.left());
    if (GetParam().shownWhole) {
        EXPECT_EQ(name.text(), page);
    } else {
        const QString ellipsis(QChar(0x2026));
        ASSERT_TRUE(name.text().endsWith(ellipsis)) << name.text().toStdString();
        // Dropping the trailing ellipsis leaves the kept prefix, which must start the page's
        // title.
        const QString kept = name.text().chopped(1);
        EXPECT_TRUE(page.startsWith(kept));
        // The name's room reaches up to the value's text, and one more character would not fit in it.
        EXPECT_LE(valueInk.left() - name.geometry().right(), 10);
        // With one more character and the ellipsis the text would be wider than the label, so
        // elision kept as many characters as fit.
        EXPECT_GT(name.fontMetrics().horizontalAdvance(page.left(kept.size() + 1) + ellipsis), name.width());
    }
}

// Each instance is named after its case so that failures show which page was tested.
INSTANTIATE_TEST_SUITE_P(Reports, TopFiveCardTest, ::testing::ValuesIn(cardNameCases), TestNames::ByName());

} // namespace
