/*
 * Tests the export view model over a model built by the export fixture. They cover passing
 * scheduled and one-time jobs to the model's export engine, keeping a chosen folder for the run
 * only, and building the project and mode menus. They also cover naming files from time ranges and
 * converting repeat intervals between seconds and a unit. Fixture tests need a model that started
 * cleanly, while the standalone tests call only static helpers.
 */
#include "ExportFixture.h"
#include "LogCapture.h"

#include "core/SavedUIState.h"
#include "core/State.h"
#include "settings/ExportViewModel.h"

#include <gtest/gtest.h>

namespace {

class ExportViewModelTest : public ::testing::Test, public ExportFixture {
protected:
    // A failed assert here ends the test before its body, so no fixture test runs against a model
    // that reported a startup problem.
    void SetUp() override { ASSERT_EQ(model->startupProblem(), Model::StartupProblem::none); }

    // Bound to the fixture's model when the fixture is built, so a test that restarts the model
    // builds its own view model.
    ExportViewModel viewModel{*model};
};

TEST_F(ExportViewModelTest, ForwardsJobsToTheModelsEngine)
{
    EXPECT_FALSE(viewModel.scheduledConfig().has_value());
    // The job asks for a 3600-second repeat, which is read back from the scheduled config once
    // exportConfig has accepted it.
    const auto job = ExportViewModel::createScheduledConfiguration(exportFolder.path(), 2, 3, true,
                                                                   QStringLiteral("Desk"), today, 3600);
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->projectId(), ExportConfiguration::allProjects);
    ASSERT_TRUE(viewModel.exportConfig(*job).done);
    EXPECT_EQ(viewModel.scheduledConfig()->repeatInterval(), 3600);
    // Stopping clears the stored schedule, so the view model again reports no scheduled config.
    viewModel.stopScheduledExport();
    EXPECT_FALSE(viewModel.scheduledConfig().has_value());

    const auto once = ExportViewModel::createOneTimeConfiguration(exportPath(QStringLiteral("a.csv")), 3, 4, today, 0);
    ASSERT_TRUE(once.has_value());
    EXPECT_TRUE(once->readableFileName());
    EXPECT_EQ(once->macName(), ExportConfiguration::machineIdHash());
    EXPECT_EQ(once->projectId(), ExportConfiguration::allProjects);
    EXPECT_FALSE(once->isScheduled());
    // The written file is checked right after exportConfig returns done, so a one-time export
    // finishes within the call.
    EXPECT_TRUE(viewModel.exportConfig(*once).done);
    EXPECT_EQ(exportedFiles(), QStringList{QStringLiteral("a.csv")});
}

TEST_F(ExportViewModelTest, TheFolderForANewJobIsKeptForTheRunOnly)
{
    EXPECT_EQ(viewModel.scheduledExportPath(), model->state()->uiState().scheduledExportPath());
    viewModel.setScheduledExportPath(exportFolder.path());
    // A second view model sees the folder, so the value lives in the running model, yet the
    // settings file on disk never gets the key.
    EXPECT_EQ(ExportViewModel(*model).scheduledExportPath(), exportFolder.path());
    EXPECT_FALSE(settingsFile.onDiskContains(QStringLiteral("scheduledExportPath")));
}

TEST_F(ExportViewModelTest, TheProjectMenuOffersAllProjectsThenTheActiveOnes)
{
    ModelBuilder build(*model);
    const auto client = build.project(QStringLiteral("Client"));
    // The third argument is true for "Old", and the menu below lists only "Client" after the
    // all-projects entry, so such projects are left out.
    ASSERT_TRUE(build.project(QStringLiteral("Old"), QStringLiteral("#123456"), true));
    ASSERT_TRUE(client);
    const QList<ProjectPopupItem> items = viewModel.createProjectPopupMenu();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0).tag, -1);
    EXPECT_EQ(items.at(0).title, QStringLiteral("All projects"));
    // The first entry uses tag -1 for all projects, and each project entry is tagged with its
    // database id.
    EXPECT_EQ(items.at(1).tag, client->databaseId());
}

TEST_F(ExportViewModelTest, WithoutAnEngineAnExportFailsAndNothingRuns)
{
    ModelServices made = services();
    // Restarting with no engine factory leaves the model without an export engine.
    made.exportEngineFactory = nullptr;
    start(std::move(made));
    ExportViewModel withoutEngine(*model);
    EXPECT_FALSE(withoutEngine.scheduledConfig().has_value());
    const auto once =
        ExportViewModel::createOneTimeConfiguration(exportPath(QStringLiteral("a.json")), 1, 1, today, -1);
    // With no engine, the result carries a non-empty failure text instead of done.
    const ExportResult result = withoutEngine.exportConfig(*once);
    EXPECT_FALSE(result.done);
    EXPECT_FALSE(result.failure.isEmpty());
}

// name becomes the gtest case name, and fileName is the name expected for range.
struct FileNameCase {
    const char* name;
    TimeRange range;
    QString fileName;
};

class ExportProposedNameTest : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(ExportProposedNameTest, NamesTheRangeByItsDates)
{
    EXPECT_EQ(ExportViewModel::fileNameFromTimeRange(GetParam().range), GetParam().fileName);
}

// A range whose end falls on its start date gives one date; otherwise the start and end dates are
// joined by an underscore.
INSTANTIATE_TEST_SUITE_P(Ranges, ExportProposedNameTest,
                         ::testing::Values(
                             // With the day starting at 05:00, a day ends at 04:59:59 on the next date.
                             FileNameCase{"DefaultDay", ExportFixture::today, QStringLiteral("2026-03-10_2026-03-11")},
                             FileNameCase{"MidnightDay", TimeRange{1773097200, 1773097200 + 86399, 10, 0, 86399},
                                          QStringLiteral("2026-03-10")},
                             FileNameCase{"Week", TimeRange{1772924400, 1772924400 + 7 * 86400 - 1, 11, 0, 86399},
                                          QStringLiteral("2026-03-08_2026-03-14")}),
                         [](const ::testing::TestParamInfo<FileNameCase>& info) {
                             // gtest needs each generated name to be unique and made of letters,
                             // digits or underscores.
                             return std::string(info.param.name);
                         });

TEST(ExportViewModelModes, EachFormatOffersItsModesAndAnyOtherNone)
{
    // Tags are collected in order, so the comparisons also check the order in which modes are
    // offered.
    const auto tags = [](const QList<ExportModeItem>& items) {
        QList<qint64> made;
        for (const ExportModeItem& item : items)
            made.append(item.tag);
        return made;
    };
    EXPECT_EQ(tags(ExportViewModel::modeItemsForFormat(3)), (QList<qint64>{4, 1}));
    EXPECT_EQ(ExportViewModel::modeItemsForFormat(3).first().title, QStringLiteral("Totals by hour"));
    EXPECT_EQ(tags(ExportViewModel::modeItemsForFormat(1)), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(tags(ExportViewModel::modeItemsForFormat(2)), (QList<qint64>{1, 2, 3}));
    // The capture starts just before the bad format, so only that call's log line is recorded.
    LogCapture log;
    EXPECT_TRUE(ExportViewModel::modeItemsForFormat(7).isEmpty());
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Wrong export format value!")});
}

struct IntervalCase {
    const char* name;
    qint64 seconds;
    ExportInterval shown;
};

class ExportIntervalTest : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(ExportIntervalTest, IsShownInTheLargestUnitThatDividesIt)
{
    const IntervalCase& interval = GetParam();
    // The largest unit that divides evenly is chosen. For example, 5400 seconds is 1.5 hours, so
    // it is shown as 90 minutes, and 129600 seconds is 1.5 days, so it is shown as 36 hours.
    // Converting back must give the same seconds.
    EXPECT_EQ(ExportViewModel::intervalInLargestUnit(interval.seconds), interval.shown);
    EXPECT_EQ(ExportViewModel::repeatInterval(interval.shown.value, interval.shown.unit), interval.seconds);
}

INSTANTIATE_TEST_SUITE_P(Intervals, ExportIntervalTest,
                         ::testing::Values(IntervalCase{"TwoHours", 7200, {2, ExportViewModel::hoursUnit}},
                                           IntervalCase{"OneDay", 86400, {1, ExportViewModel::daysUnit}},
                                           IntervalCase{"NinetyMinutes", 5400, {90, ExportViewModel::minutesUnit}},
                                           IntervalCase{"TenMinutes", 600, {10, ExportViewModel::minutesUnit}},
                                           IntervalCase{"ThirtySixHours", 129600, {36, ExportViewModel::hoursUnit}}),
                         [](const ::testing::TestParamInfo<IntervalCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ExportViewModelIntervals, ASchedulesNumberIsAtLeastTenMinutesOrOneHourOrDay)
{
    // Minute values below 10 are raised to 10. Zero hours or days is raised to 1. Larger values
    // are kept as given.
    EXPECT_EQ(ExportViewModel::startableIntervalValue(5, ExportViewModel::minutesUnit), 10);
    EXPECT_EQ(ExportViewModel::startableIntervalValue(0, ExportViewModel::minutesUnit), 10);
    EXPECT_EQ(ExportViewModel::startableIntervalValue(15, ExportViewModel::minutesUnit), 15);
    EXPECT_EQ(ExportViewModel::startableIntervalValue(0, ExportViewModel::hoursUnit), 1);
    EXPECT_EQ(ExportViewModel::startableIntervalValue(0, ExportViewModel::daysUnit), 1);
    EXPECT_EQ(ExportViewModel::startableIntervalValue(3, ExportViewModel::daysUnit), 3);
}

} // namespace
