/*
 * Checks which saved UI fields outlive a restart and which last only one launch. Each test builds
 * a store over a fresh SettingsFile and changes it inside a block, so that store is gone before
 * the file is checked. A second store is then opened on file.reopen(), which stands for the next
 * launch. Persisted fields are written as soon as they are set, the export folder and the
 * remaining fields live only in memory, and an empty file reads as defaults without gaining any
 * key.
 */
#include "SettingsFile.h"

#include "core/SavedUIState.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

TEST(SavedUIState, EmptyStoreGivesDefaults)
{
    SettingsFile file;
    const SavedUIState state(file.settings());
    EXPECT_EQ(state.timesheetLeftListsTag(), 0);
    EXPECT_EQ(state.timesheetRightListsTag(), 0);
    EXPECT_EQ(state.timesheetProjectsLeftListsTag(), 0);
    EXPECT_EQ(state.timesheetProjectsRightListsTag(), 0);
    EXPECT_EQ(state.projectsListSortingMode(), 1u);
    EXPECT_FALSE(state.browserExtensionSuggested());
    // The default export folder is compared with the first desktop location Qt reports on this
    // machine, not with a fixed path.
    EXPECT_EQ(state.scheduledExportPath(), QStandardPaths::standardLocations(QStandardPaths::DesktopLocation).first());
    EXPECT_EQ(state.timeRange(), (TimeRange{0, 0, 0, 0, 0}));
    EXPECT_EQ(state.lastUsedProductivity(), 0);
    EXPECT_TRUE(state.lastUsedCategoryIds().isEmpty());
    EXPECT_EQ(state.lastManualTimeWindowDisplay(), 0);
    // windowGeometry gives an optional, which is empty when nothing is stored for that window.
    EXPECT_FALSE(state.windowGeometry(SavedWindow::main));
    // Reading every default leaves the file without a single key, so defaults are not written back
    // when they are read.
    EXPECT_TRUE(file.settings().allKeys().isEmpty());
}

TEST(SavedUIState, PersistedFieldsSurviveARestart)
{
    SettingsFile file;
    {
        SavedUIState state(file.settings());
        state.setTimesheetLeftListsTag(3);
        state.setTimesheetRightListsTag(4);
        state.setTimesheetProjectsLeftListsTag(5);
        state.setTimesheetProjectsRightListsTag(6);
        state.setBrowserExtensionSuggested(true);
        state.setProjectsListSortingMode(2);
    }
    // Written at once, not only when the program quits.
    EXPECT_EQ(file.onDisk(QStringLiteral("projectsListSortingMode")).toInt(), 2);

    // reopen() rereads the file from disk, so only what the first store wrote reaches the second
    // one.
    const SavedUIState restarted(file.reopen());
    EXPECT_EQ(restarted.timesheetLeftListsTag(), 3);
    EXPECT_EQ(restarted.timesheetRightListsTag(), 4);
    EXPECT_EQ(restarted.timesheetProjectsLeftListsTag(), 5);
    EXPECT_EQ(restarted.timesheetProjectsRightListsTag(), 6);
    EXPECT_TRUE(restarted.browserExtensionSuggested());
    EXPECT_EQ(restarted.projectsListSortingMode(), 2u);
}

TEST(SavedUIState, WindowPlacesSurviveARestart)
{
    SettingsFile file;
    {
        SavedUIState state(file.settings());
        state.setWindowGeometry(SavedWindow::main, QRect(120, 80, 900, 630));
        // A negative left edge is kept and read back unchanged.
        state.setWindowGeometry(SavedWindow::invoice, QRect(-1800, 40, 980, 620));
        // A window without a size is not kept.
        state.setWindowGeometry(SavedWindow::console, QRect(10, 10, 0, 0));
    }
    EXPECT_EQ(file.onDisk(QStringLiteral("mainWindowGeometry")).toRect(), QRect(120, 80, 900, 630));

    const SavedUIState restarted(file.reopen());
    EXPECT_EQ(restarted.windowGeometry(SavedWindow::main), QRect(120, 80, 900, 630));
    EXPECT_EQ(restarted.windowGeometry(SavedWindow::invoice), QRect(-1800, 40, 980, 620));
    // The zero-size console rectangle set before the restart reads back as absent.
    EXPECT_FALSE(restarted.windowGeometry(SavedWindow::console));
}

TEST(SavedUIState, ExportFolderChangeLastsOnlyUntilRestart)
{
    SettingsFile file;
    // The folder is put into the file directly, not through the store, to stand for a value left
    // by an earlier launch.
    file.settings().setValue(QStringLiteral("scheduledExportPath"), QStringLiteral("/srv/exports"));
    {
        SavedUIState state(file.settings());
        EXPECT_EQ(state.scheduledExportPath(), QStringLiteral("/srv/exports"));
        state.setScheduledExportPath(QStringLiteral("/tmp/other"));
        EXPECT_EQ(state.scheduledExportPath(), QStringLiteral("/tmp/other"));
    }
    // The restarted store reads the folder that was put in the file, so the setter only changed
    // the copy in memory.
    EXPECT_EQ(SavedUIState(file.reopen()).scheduledExportPath(), QStringLiteral("/srv/exports"));
}

TEST(SavedUIState, MemoryFieldsStartEmptyAtEveryLaunch)
{
    SettingsFile file;
    {
        SavedUIState state(file.settings());
        state.setTimeRange(TimeRange{100, 200, 11, 0, 86399});
        state.setLastUsedProductivity(-1);
        // A one-entry map from -1 to 7; the check below reads it back by the key -1.
        state.setLastUsedCategoryIds({{-1, 7}});
        state.setLastManualTimeWindowDisplay(500);
        EXPECT_EQ(state.timeRange().period, 11);
        EXPECT_EQ(state.lastUsedCategoryIds().value(-1), 7);
    }
    const SavedUIState restarted(file.reopen());
    // After reopen all four memory fields are back at the values a first launch gives.
    EXPECT_EQ(restarted.timeRange(), (TimeRange{0, 0, 0, 0, 0}));
    EXPECT_EQ(restarted.lastUsedProductivity(), 0);
    EXPECT_TRUE(restarted.lastUsedCategoryIds().isEmpty());
    EXPECT_EQ(restarted.lastManualTimeWindowDisplay(), 0);
}
