#include "FakeClock.h"
#include "LogCapture.h"
#include "TotalsFixture.h"

#include "core/totals/TotalsSnapshot.h"

#include <gtest/gtest.h>

using namespace TotalsFixture;

namespace {

TotalHistoryRecord node(const ActivityRecord& activity, qint64 productive, qint64 neutral, qint64 distractive,
                        const QHash<int, qint64>& ownProjects = {}, const QHash<int, qint64>& childProjects = {})
{
    // Project seconds are added with an unknown productivity so they reach no productivity sum.
    const LogCapture quiet;
    TotalHistoryRecord record(activity);
    record.mutableTime().addDuration(productive, 1, -1, false);
    record.mutableTime().addDuration(neutral, 0, -1, false);
    record.mutableTime().addDuration(distractive, -1, -1, false);
    for (auto it = ownProjects.cbegin(); it != ownProjects.cend(); ++it)
        record.mutableTime().addDuration(it.value(), 9, it.key(), false);
    for (auto it = childProjects.cbegin(); it != childProjects.cend(); ++it)
        record.mutableTime().addDuration(it.value(), 9, it.key(), true);
    return record;
}

QStringList titles(const QList<TotalHistoryRecord>& nodes)
{
    QStringList texts;
    for (const TotalHistoryRecord& n : nodes)
        texts << n.activityRecord().title().text();
    return texts;
}

ActivityRecord appActivity(const QString& bundleId)
{
    return ActivityRecord(-1, *Title::titleWithText(bundleId, TitleSource::applicationName), app(bundleId),
                          neutralCategory, false);
}

ProductivityTotals frame(qint64 start, const QList<SingleHistoryRecord>& spans)
{
    ProductivityTotals totals(start, 3600);
    qint64 sums[3] = {0, 0, 0};
    for (const SingleHistoryRecord& s : spans) {
        totals.addHistory(s, categories());
        sums[1 - s.time()->productivity()] += s.time()->duration();
    }
    totals.setProductive(sums[0]);
    totals.setNeutral(sums[1]);
    totals.setDistractive(sums[2]);
    totals.seal();
    return totals;
}

TotalsSnapshot snapshotOfSpans(const QList<ProductivityTotals>& frames, const Clock& clock)
{
    return TotalsSnapshot({}, {}, {}, categories(), TimeRange{0, 86399, 1, 0, 86399}, 3600, frames, clock);
}

// Three top nodes: an application with productive and neutral time (and a window under it), a neutral
// window activity and a distracting one; project 4 runs through two of them.
class SnapshotTest : public testing::Test {
protected:
    SnapshotTest()
    {
        TotalHistoryRecord editor = node(appActivity("editor"), 100, 50, 0, {{4, 50}}, {{4, 30}});
        editor.mutableWindowRecords().append(node(activity(12, "notes.txt", productiveCategory, "editor"), 30, 0, 0));
        const TotalHistoryRecord mail = node(activity(11, "Inbox", neutralCategory, "mail"), 0, 200, 0, {{-1, 200}});
        const TotalHistoryRecord video =
            node(activity(10, "clip", distractingCategory, "browser"), 0, 0, 30, {{4, 20}});
        const TotalHistoryRecord notes = editor.windowRecords().first();

        QHash<int, CategoryRecord> cats = categories();
        cats.insert(4, CategoryRecord(4, QStringLiteral("reading"), QStringLiteral("Reading"), 0, true, false, false));
        cats[productiveCategory].setTotalDuration(130);

        snapshot.emplace(QList<TotalHistoryRecord>{video, editor, mail},
                         QList<TotalHistoryRecord>{editor, mail, video, notes},
                         QHash<QString, TotalHistoryRecord>{{"editor", editor},
                                                            {"mail", node(appActivity("mail"), 0, 200, 0)},
                                                            {"browser", node(appActivity("browser"), 0, 0, 30)}},
                         cats, TimeRange{1000, 4599, 11, 0, 86399}, 3600,
                         QList<ProductivityTotals>{frame(1000, {}), frame(4600, {})});
    }

    std::optional<TotalsSnapshot> snapshot;
};

} // namespace

TEST_F(SnapshotTest, TopListsFollowTheTotalOrder)
{
    EXPECT_EQ(titles(*snapshot->activitiesTopForProductive(true, true, true)),
              (QStringList{"Inbox", "editor", "clip"}));
    EXPECT_EQ(snapshot->activitiesTopForProductive(false, false, false), std::nullopt);
    EXPECT_EQ(titles(*snapshot->activitiesTopForProductive(true, false, false)), (QStringList{"editor"}));
    EXPECT_EQ(titles(*snapshot->activitiesTopForProductive(false, true, false)), (QStringList{"Inbox", "editor"}));
    EXPECT_EQ(titles(*snapshot->activitiesTopForProductive(false, false, true)), (QStringList{"clip"}));
    // A node with productive and neutral time is in both, once in their combination, and in both lists
    // that combine one of them with distracting.
    EXPECT_EQ(titles(*snapshot->activitiesTopForProductive(true, true, false)), (QStringList{"Inbox", "editor"}));
    EXPECT_EQ(titles(*snapshot->activitiesTopForProductive(false, true, true)),
              (QStringList{"Inbox", "editor", "clip"}));
    EXPECT_EQ(titles(*snapshot->activitiesTopForProductive(true, false, true)), (QStringList{"editor", "clip"}));
    EXPECT_EQ(snapshot->activitiesTopForProductive(true, true, true)->at(1).windowRecords().size(), 1);
}

TEST_F(SnapshotTest, EqualTotalsAreOrderedByRowId)
{
    const TotalHistoryRecord b = node(activity(8, "b", neutralCategory), 0, 10, 0);
    const TotalHistoryRecord a = node(activity(3, "a", neutralCategory), 0, 10, 0);
    const TotalsSnapshot tied({b, a}, {}, {}, {}, TimeRange{}, 3600, {});
    EXPECT_EQ(titles(*tied.activitiesTopForProductive(true, true, true)), (QStringList{"a", "b"}));
}

TEST_F(SnapshotTest, ProjectTopsCountChildrenOnlyInTheTreeList)
{
    // The application holds 80 s of project 4 with its window, 50 s of its own.
    EXPECT_EQ(titles(snapshot->activitiesTopForProjectId(4)), (QStringList{"editor", "clip"}));
    EXPECT_EQ(titles(snapshot->activitiesTopForProjectId(-1)), (QStringList{"Inbox", "editor", "clip"}));
    EXPECT_TRUE(snapshot->activitiesTopForProjectId(99).isEmpty());
    EXPECT_EQ(titles(TotalsSnapshot::flatActivitiesTopFrom(snapshot->flatActivities(), 4)),
              (QStringList{"editor", "clip"}));
}

TEST(TotalsSnapshot, ProjectTopIsCutBeforeTheFirstNodeWithoutTime)
{
    const TotalHistoryRecord plus = node(activity(1, "plus", neutralCategory), 0, 10, 0, {{4, 10}});
    const TotalHistoryRecord zero = node(activity(2, "zero", neutralCategory), 0, 10, 0, {{4, 0}});
    const TotalHistoryRecord minus = node(activity(3, "minus", neutralCategory), 0, 10, 0, {{4, -5}});
    EXPECT_EQ(titles(TotalsSnapshot::flatActivitiesTopFrom({minus, zero, plus}, 4)), (QStringList{"plus"}));
    // With no node at 0, a negative one stays.
    EXPECT_EQ(titles(TotalsSnapshot::flatActivitiesTopFrom({minus, plus}, 4)), (QStringList{"plus", "minus"}));
}

TEST_F(SnapshotTest, AppsAndCategoriesBySelectedProductivity)
{
    EXPECT_EQ(titles(snapshot->appsForProductive(true, true, true)), (QStringList{"mail", "editor", "browser"}));
    EXPECT_EQ(titles(snapshot->appsForProductive(true, false, false)), (QStringList{"editor"}));
    EXPECT_EQ(titles(snapshot->appsForProductive(true, false, true)), (QStringList{"editor", "browser"}));
    EXPECT_TRUE(snapshot->appsForProductive(false, false, false).isEmpty());

    auto ids = [](const QList<CategoryRecord>& list) {
        QList<int> out;
        for (const CategoryRecord& c : list)
            out << c.databaseId();
        return out;
    };
    EXPECT_EQ(ids(snapshot->categoriesForProductive(true, true, true)), (QList<int>{1, 2, 3, 4}));
    // Every neutral category, also those without time.
    EXPECT_EQ(ids(snapshot->categoriesForProductive(false, true, false)), (QList<int>{2, 4}));
    EXPECT_EQ(ids(snapshot->categoriesForProductive(true, false, true)), (QList<int>{1, 3}));
    EXPECT_TRUE(snapshot->categoriesForProductive(false, false, false).isEmpty());
    EXPECT_EQ(snapshot->categories().value(productiveCategory).totalDuration(), 130);
    EXPECT_EQ(snapshot->flatActivities().size(), 4);
    EXPECT_EQ(snapshot->startTime(), 1000);
}

TEST(TotalsSnapshot, PercentagesOfTheGrandSums)
{
    const FakeClock clock(0);
    const TotalsSnapshot thirds =
        snapshotOfSpans({frame(0, {span(0, 3, productiveCategory), span(3, 3, neutralCategory)}),
                         frame(3600, {span(3600, 3, distractingCategory)})},
                        clock);
    EXPECT_EQ(thirds.productiveDurationsSum(), 3);
    EXPECT_EQ(thirds.neutralDurationsSum(), 3);
    EXPECT_EQ(thirds.distractiveDurationsSum(), 3);
    EXPECT_EQ(thirds.allDurationsSum(), 9);
    EXPECT_EQ(thirds.productivityPercent(), 33);
    EXPECT_EQ(thirds.neutralPercent(), 33);
    EXPECT_EQ(thirds.history().size(), 3);
    EXPECT_EQ(thirds.history().at(2).time()->start(), 3600);

    // 29 % exactly: single precision would give 28.999998 and truncate to 28.
    const TotalsSnapshot exact =
        snapshotOfSpans({frame(0, {span(0, 29, productiveCategory), span(29, 71, neutralCategory)})}, clock);
    EXPECT_EQ(exact.productivityPercent(), 29);

    const TotalsSnapshot empty = snapshotOfSpans({}, clock);
    EXPECT_EQ(empty.productivityPercent(), 0);
    EXPECT_EQ(empty.neutralPercent(), 0);
    EXPECT_EQ(empty.sixtyMinProductivityPercent(), 0);
    EXPECT_EQ(empty.startTime(), 0);
}

TEST(TotalsSnapshot, SixtyMinuteFiguresWalkBackFromTheNewestSpan)
{
    FakeClock clock;
    clock.setNow(10'000);
    const TotalsSnapshot snapshot =
        snapshotOfSpans({frame(3600, {span(6000, 900, productiveCategory), span(6500, 100, neutralCategory)}),
                         frame(7200, {span(7200, 200, productiveCategory), span(7400, 60, distractingCategory),
                                      span(7460, 500, productiveCategory)})},
                        clock);
    // The span that began at 6000 reaches into the window but began before it.
    EXPECT_EQ(snapshot.productivityDurationInLastSixtyMinutes(1), 700);
    EXPECT_EQ(snapshot.sixtyMinProductiveDurationsSum(), 700);
    EXPECT_EQ(snapshot.sixtyMinNeutralDurationsSum(), 100);
    EXPECT_EQ(snapshot.sixtyMinDistractiveDurationsSum(), 60);
    EXPECT_EQ(snapshot.sixtyMinAllDurationsSum(), 860);
    EXPECT_EQ(snapshot.sixtyMinProductivityPercent(), 81);
    EXPECT_EQ(snapshot.categoryDurationInLastSixtyMinutes(productiveCategory), 700);
    EXPECT_EQ(snapshot.categoryDurationInLastSixtyMinutes(77), 0);
    EXPECT_EQ(snapshot.lastFocusDuration(), 500);

    // The sums are kept; the category figure is not.
    clock.advance(3600);
    EXPECT_EQ(snapshot.sixtyMinProductiveDurationsSum(), 700);
    EXPECT_EQ(snapshot.categoryDurationInLastSixtyMinutes(productiveCategory), 0);
}

TEST(TotalsSnapshot, LastFocusRunStopsAtTheLastDistractingSpan)
{
    const FakeClock clock(0);
    const TotalsSnapshot snapshot =
        snapshotOfSpans({frame(0, {span(0, 600, productiveCategory), span(600, 60, distractingCategory),
                                   span(660, 300, neutralCategory), span(960, 120, productiveCategory)})},
                        clock);
    EXPECT_EQ(snapshot.lastFocusDuration(), 420);

    const TotalsSnapshot focused = snapshotOfSpans(
        {frame(0, {span(0, 600, productiveCategory)}), frame(3600, {span(3600, 60, neutralCategory)})}, clock);
    EXPECT_EQ(focused.lastFocusDuration(), 660);
}

TEST(TotalsSnapshot, FramesWithoutSpansGiveZeroSixtyMinuteFigures)
{
    FakeClock clock;
    clock.setNow(100'000);
    ProductivityTotals day(0, 86400);
    day.setProductive(5000);
    day.seal();
    const TotalsSnapshot snapshot({}, {}, {}, {}, TimeRange{0, 86399, 1, 0, 86399}, 86400, {day}, clock);
    EXPECT_TRUE(snapshot.history().isEmpty());
    EXPECT_EQ(snapshot.sixtyMinProductiveDurationsSum(), 0);
    EXPECT_EQ(snapshot.sixtyMinNeutralDurationsSum(), 0);
    EXPECT_EQ(snapshot.sixtyMinDistractiveDurationsSum(), 0);
    EXPECT_EQ(snapshot.lastFocusDuration(), 0);
    EXPECT_EQ(snapshot.productivityPercent(), 100);
}
