// The export pane driven as a person would: its controls, the save panel and folder chooser answered
// by FakeDialogs, over a Model with the real export engine.
#include "ExportFixture.h"
#include "FakeDialogs.h"
#include "LogCapture.h"
#include "RefusedRead.h"
#include "ScopedLocale.h"
#include "TestNames.h"

#include "core/Localizer.h"
#include "core/SavedUIState.h"
#include "core/State.h"
#include "core/database/DatabaseManager.h"
#include "settings/ExportController.h"
#include "shell/base/CustomPopover.h"
#include "shell/kit/NumberTextField.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledCheckbox.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/StyledTextField.h"
#include "shell/kit/ThemeManager.h"
#include "shell/selectors/HoursRangePopoverController.h"
#include "shell/selectors/HoursRangeSelectorController.h"
#include "shell/selectors/PeriodSelectorController.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Runs the export pane over the fixture's model and export folder. FakeDialogs answers each save
// panel and folder chooser with a path queued beforehand.
class ExportControllerTest : public ::testing::Test, public ExportFixture {
protected:
    void SetUp() override
    {
        // Each test needs a model that started cleanly. The scheduled path is set before makePane
        // so the new pane shows the test folder.
        ASSERT_EQ(model->startupProblem(), Model::StartupProblem::none);
        model->state()->uiState().setScheduledExportPath(exportFolder.path());
        makePane();
    }

    // Builds a fresh pane. Tests call it again to see what a new start of the program would show,
    // after a locale or a stored job changes. The URL callback in ScreenServices returns true for
    // any URL.
    void makePane()
    {
        pane = std::make_unique<ExportController>(ScreenServices{dialogs, [](const QUrl&) { return true; }, {}});
        pane->setViewModel(std::make_unique<ExportViewModel>(*model));
        pane->show();
    }

    // Selecting by tag is followed by emitting activated by hand, so the pane's handler runs as it
    // would for a user's pick. Fails the test if the tag is not offered.
    static void choose(StyledPopUpButton& popup, qint64 tag)
    {
        ASSERT_TRUE(popup.selectItemWithTag(tag));
        emit popup.activated(popup.currentIndex());
    }
    // The tag of each item in row order, read through TagRole.
    static QList<qint64> tags(const StyledPopUpButton& popup)
    {
        QList<qint64> made;
        for (int row = 0; row < popup.count(); ++row)
            made.append(popup.itemData(row, StyledPopUpButton::TagRole).toLongLong());
        return made;
    }
    // The scheduled-export controls that must be disabled while a job runs and enabled again once
    // it stops.
    QList<QWidget*> scheduledControls() const
    {
        return {pane->schMacName(),
                pane->schExportInterval(),
                pane->schExportIntervalType(),
                pane->schFormatPopup(),
                pane->schModePopup(),
                pane->schHoursIntervalBtn(),
                pane->schHoursPartIntervalBtn(),
                pane->schPathBtn(),
                pane->schReadableFileName()};
    }

    FakeDialogs dialogs;
    std::unique_ptr<ExportController> pane;
};

TEST_F(ExportControllerTest, AOneTimeExportProposesTheDatesAndWritesTheChosenFile)
{
    buildDay();
    choose(*pane->formatPopup(), ExportConfiguration::csvFormat);
    // The queued path has no extension, and the file appears as mine.csv, so the pane adds the
    // format's extension.
    dialogs.queuePath(exportPath(QStringLiteral("mine")));
    pane->oneTimeExportBtn()->click();

    // Exactly one save panel is opened. It proposes a name built from the period with the csv
    // extension and offers only csv files.
    ASSERT_EQ(dialogs.savePanelRequests().size(), 1);
    EXPECT_EQ(dialogs.savePanelRequests().first().proposedName, QStringLiteral("2026-03-10_2026-03-11.csv"));
    EXPECT_EQ(dialogs.savePanelRequests().first().fileTypes, QStringList{QStringLiteral("csv")});
    const QList<QStringList> rows = readCsv(exportPath(QStringLiteral("mine.csv")));
    // Totals by hour, the first mode CSV offers.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).first(), QStringLiteral("Date"));
    EXPECT_TRUE(dialogs.shownAlerts().isEmpty());
}

// The project pop-up must be refreshed with updateProjectPopup before the client project's tag can
// be chosen.
TEST_F(ExportControllerTest, AOneTimeExportOfOneProjectExportsOnlyItsTime)
{
    buildDay();
    choose(*pane->formatPopup(), ExportConfiguration::csvFormat);
    choose(*pane->modePopup(), ExportConfiguration::totalsMode);
    pane->updateProjectPopup();
    choose(*pane->projectPopup(), client->databaseId());
    dialogs.queuePath(exportPath(QStringLiteral("client.csv")));
    pane->onOneTimeExportBtn();
    const QList<QStringList> rows = readCsv(exportPath(QStringLiteral("client.csv")));
    // With only the client's time exported in totals mode, the file holds two rows.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(1).first(), QStringLiteral("30.0"));
}

TEST_F(ExportControllerTest, AFailedOneTimeExportIsShownToTheUser)
{
    // The folder gone does not exist, so writing the file fails.
    const QString path = exportPath(QStringLiteral("gone/day.json"));
    dialogs.queuePath(path);
    LogCapture log;
    pane->onOneTimeExportBtn();
    // The failure reaches the user as one critical alert naming the path and the reason, and it is
    // logged once.
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    const Alert& alert = dialogs.shownAlerts().first();
    EXPECT_EQ(alert.message, QStringLiteral("The export could not be saved"));
    EXPECT_TRUE(alert.informativeText.contains(path));
    EXPECT_TRUE(alert.informativeText.contains(QStringLiteral("does not exist")));
    EXPECT_EQ(alert.style, AlertStyle::critical);
    EXPECT_EQ(log.lines().size(), 1);
}

// No path is queued, so the save panel comes back without a file. Nothing is written and no alert
// is shown.
TEST_F(ExportControllerTest, ACancelledSavePanelWritesNothingAndSaysNothing)
{
    pane->onOneTimeExportBtn();
    EXPECT_EQ(dialogs.savePanelRequests().size(), 1);
    EXPECT_TRUE(exportedFiles().isEmpty());
    EXPECT_TRUE(dialogs.shownAlerts().isEmpty());
}

TEST_F(ExportControllerTest, SwitchingTheOneTimeFormatToCsvOffersItsModesAndTheProjects)
{
    // JSON, the starting format, offers modes 1, 2 and 3 and keeps the project pop-up disabled.
    // CSV offers modes 4 and 1, selects 4 and enables the projects.
    EXPECT_EQ(tags(*pane->modePopup()), (QList<qint64>{1, 2, 3}));
    EXPECT_FALSE(pane->projectPopup()->isEnabled());
    choose(*pane->formatPopup(), ExportConfiguration::csvFormat);
    EXPECT_EQ(tags(*pane->modePopup()), (QList<qint64>{4, 1}));
    EXPECT_EQ(pane->modePopup()->selectedTag(), 4);
    EXPECT_TRUE(pane->projectPopup()->isEnabled());

    // The scheduled format has its own modes and never touches the project pop-up.
    choose(*pane->schFormatPopup(), ExportConfiguration::csvFormat);
    EXPECT_EQ(tags(*pane->schModePopup()), (QList<qint64>{4, 1}));
    EXPECT_TRUE(pane->projectPopup()->isEnabled());
    choose(*pane->formatPopup(), ExportConfiguration::jsonFormat);
    choose(*pane->schFormatPopup(), ExportConfiguration::prettyJsonFormat);
    EXPECT_FALSE(pane->projectPopup()->isEnabled());
    EXPECT_EQ(tags(*pane->modePopup()), (QList<qint64>{1, 2, 3}));
}

// The chosen project is deleted while the pane is open. Hiding and showing the pane rebuilds the
// pop-up, leaving only the all-projects entry, tag -1.
TEST_F(ExportControllerTest, AProjectDeletedSinceLastShownFallsBackToAllProjects)
{
    ModelBuilder build(*model);
    const auto gone = build.project(QStringLiteral("Gone"));
    ASSERT_TRUE(gone);
    pane->updateProjectPopup();
    choose(*pane->projectPopup(), gone->databaseId());
    model->overwriteProjectRecord(gone, std::nullopt);
    pane->hide();
    pane->show();
    EXPECT_EQ(pane->projectPopup()->selectedTag(), -1);
    EXPECT_EQ(pane->projectPopup()->count(), 1);
}

// Where the files begin is read from the history: a start that cannot read it says so and starts no job.
TEST_F(ExportControllerTest, AStartThatCannotReadTheHistorySaysSoAndStartsNothing)
{
    // RefusedRead refuses reads of HistoryTablesIndex only while it is in scope. The first click
    // therefore fails, and the second click, after the scope ends, succeeds.
    pane->schExportInterval()->setText(QStringLiteral("10"));
    pane->schExportIntervalType()->selectItemWithTag(ExportViewModel::minutesUnit);
    {
        RefusedRead refusal(database->userDatabase().handle(), {QStringLiteral("HistoryTablesIndex")});
        pane->schStartStopBtn()->click();
        ASSERT_TRUE(refusal.refused());
    }
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_EQ(dialogs.shownAlerts().first().message, Localizer::text(QStringLiteral("advanced.export.failed.message")));
    EXPECT_TRUE(dialogs.shownAlerts().first().informativeText.contains(QStringLiteral("history could not be read")));
    EXPECT_FALSE(pane->viewModel()->scheduledConfig().has_value());
    EXPECT_EQ(pane->schStartStopBtn()->title(), QStringLiteral("Start"));
    // The failed start leaves the first unexported second at 0. The successful one sets it to the
    // fixture clock's now.
    EXPECT_EQ(firstUnexportedSecond(), 0);

    pane->schStartStopBtn()->click();
    EXPECT_TRUE(pane->viewModel()->scheduledConfig().has_value());
    EXPECT_EQ(firstUnexportedSecond(), clock.now());
}

// Five minutes is raised to ten: the field is rewritten to 10 and the job repeats every 600
// seconds. While the job runs, the settings are disabled and their labels take the palette's
// disabled text color.
TEST_F(ExportControllerTest, StartingWithFiveMinutesStartsTenAndLocksTheSettingsUntilStopped)
{
    choose(*pane->schFormatPopup(), ExportConfiguration::csvFormat);
    choose(*pane->schModePopup(), ExportConfiguration::totalsMode);
    pane->schMacName()->setText(QStringLiteral("Office PC"));
    pane->schExportInterval()->setText(QStringLiteral("5"));
    pane->schExportIntervalType()->selectItemWithTag(ExportViewModel::minutesUnit);
    pane->schReadableFileName()->setChecked(true);
    const qint64 started = clock.now();
    pane->schStartStopBtn()->click();

    EXPECT_EQ(pane->schExportInterval()->text(), QStringLiteral("10"));
    const auto job = pane->viewModel()->scheduledConfig();
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->repeatInterval(), 600);
    EXPECT_EQ(job->path(), exportFolder.path());
    EXPECT_EQ(job->fileFormat(), ExportConfiguration::csvFormat);
    EXPECT_EQ(job->mode(), ExportConfiguration::totalsMode);
    EXPECT_EQ(job->macName(), QStringLiteral("Office PC"));
    EXPECT_TRUE(job->readableFileName());
    EXPECT_EQ(job->projectId(), ExportConfiguration::allProjects);
    EXPECT_EQ(firstUnexportedSecond(), started);
    EXPECT_EQ(pane->schStartStopBtn()->title(), QStringLiteral("Stop"));
    for (QWidget* control : scheduledControls())
        EXPECT_FALSE(control->isEnabled()) << control->metaObject()->className();
    const QColor disabled = pane->palette().color(QPalette::Disabled, QPalette::WindowText);
    for (QLabel* label :
         {pane->schMacNameLabel(), pane->schExportIntervalLabel(), pane->schHoursIntervalText(), pane->schPathText()})
        EXPECT_EQ(label->palette().color(QPalette::WindowText), disabled);

    // Stopping removes the job, re-enables the controls and gives the labels back the theme's
    // general text color.
    pane->schStartStopBtn()->click();
    EXPECT_FALSE(pane->viewModel()->scheduledConfig().has_value());
    EXPECT_EQ(pane->schStartStopBtn()->title(), QStringLiteral("Start"));
    for (QWidget* control : scheduledControls())
        EXPECT_TRUE(control->isEnabled()) << control->metaObject()->className();
    EXPECT_EQ(pane->schMacNameLabel()->palette().color(QPalette::WindowText),
              ThemeManager::sharedInstance().generalText());
}

// The interval typed is what the schedule would repeat at: while it holds no number, nothing starts,
// and the user is told which field holds what.
TEST_F(ExportControllerTest, AnIntervalThatIsNoNumberStartsNothingAndIsNamed)
{
    // The text 1o holds a letter o, not a zero, so it is no number.
    pane->schExportInterval()->setText(QStringLiteral("1o"));
    pane->schStartStopBtn()->click();

    EXPECT_FALSE(pane->viewModel()->scheduledConfig().has_value());
    EXPECT_EQ(pane->schStartStopBtn()->title(), QStringLiteral("Start"));
    // The unusable text stays in the field so the user can correct it. The alert quotes both the
    // field's name and its text.
    EXPECT_EQ(pane->schExportInterval()->text(), QStringLiteral("1o"));
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_EQ(dialogs.shownAlerts().first().message, QStringLiteral("The scheduled export was not started"));
    EXPECT_EQ(dialogs.shownAlerts().first().informativeText,
              QStringLiteral("The field “Every” holds “1o”. This text is not a number, so it is not used. Correct it "
                             "and try again."));

    // The unit is still the default hours, so 2 repeats every 7200 seconds.
    pane->schExportInterval()->setText(QStringLiteral("2"));
    pane->schStartStopBtn()->click();
    const auto job = pane->viewModel()->scheduledConfig();
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->repeatInterval(), 2 * 3600);
}

TEST_F(ExportControllerTest, TheIntervalsUnitsFollowItsNumber)
{
    // The unit names in pop-up order, so both the singular and plural wording can be compared.
    const auto units = [this] {
        QStringList texts;
        for (int index = 0; index < pane->schExportIntervalType()->count(); ++index)
            texts << pane->schExportIntervalType()->itemText(index);
        return texts;
    };
    // A new pane proposes every hour.
    EXPECT_EQ(pane->schExportInterval()->text(), QStringLiteral("1"));
    EXPECT_EQ(units(), (QStringList{QStringLiteral("minute"), QStringLiteral("hour"), QStringLiteral("day")}));
    EXPECT_EQ(pane->schExportIntervalType()->currentText(), QStringLiteral("hour"));

    // A number above one switches the names to plural and keeps hours selected. Clearing the field
    // keeps the plural names.
    pane->schExportInterval()->setText(QStringLiteral("12"));
    EXPECT_EQ(units(), (QStringList{QStringLiteral("minutes"), QStringLiteral("hours"), QStringLiteral("days")}));
    EXPECT_EQ(pane->schExportIntervalType()->selectedTag(), ExportViewModel::hoursUnit);
    pane->schExportInterval()->clear();
    EXPECT_EQ(pane->schExportIntervalType()->currentText(), QStringLiteral("hours"));
}

TEST_F(ExportControllerTest, TheIntervalIsReadAndShownInTheLocaleDigits)
{
    // The locale is set before makePane so the new pane reads and writes its digits. The
    // Arabic-Indic digits typed here stand for 45, which as minutes repeats every 2700 seconds.
    const ScopedLocale egypt("ar_EG");
    makePane();
    EXPECT_EQ(pane->schExportInterval()->text(), QString::fromUtf8("١"));
    pane->schExportInterval()->setText(QString::fromUtf8("٤٥"));
    EXPECT_EQ(pane->schExportIntervalType()->itemText(0), QStringLiteral("minutes"));
    pane->schExportIntervalType()->selectItemWithTag(ExportViewModel::minutesUnit);
    pane->schStartStopBtn()->click();
    const auto job = pane->viewModel()->scheduledConfig();
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->repeatInterval(), 45 * 60);
    // After starting, the field keeps showing the locale's digits rather than Latin ones.
    EXPECT_EQ(pane->schExportInterval()->text(), QString::fromUtf8("٤٥"));
}

// A stored job's interval in seconds, with the number and unit tag the pane should show for it.
struct RunningJobCase {
    const char* name;
    qint64 repeatInterval;
    QString shownValue;
    qint64 shownUnit;
};

class ExportRunningJobTest : public ExportControllerTest, public ::testing::WithParamInterface<RunningJobCase> {};

TEST_P(ExportRunningJobTest, ARunningJobIsShownWithItsOwnSettings)
{
    // Stores a running job directly through the view model, with a custom hours range from 32400
    // to 61200 seconds.
    const TimeRange hours{0, 0, DisplayPeriod::customRange, 32400, 61200};
    ASSERT_TRUE(pane->viewModel()
                    ->exportConfig(*ExportConfiguration::create(exportFolder.path(), 2, false, QStringLiteral("Laptop"),
                                                                2, hours, GetParam().repeatInterval, -1))
                    .done);
    // A new pane, as the next start of the program shows it.
    makePane();
    // The cases show the unit chosen: 7200 is two whole hours, tag 2; 86400 is one day, tag 3;
    // 5400 is 1.5 hours, so it shows as 90 minutes, tag 1.
    EXPECT_EQ(pane->schExportInterval()->text(), GetParam().shownValue);
    EXPECT_EQ(pane->schExportIntervalType()->selectedTag(), GetParam().shownUnit);
    EXPECT_EQ(pane->schMacName()->text(), QStringLiteral("Laptop"));
    EXPECT_EQ(pane->schFormatPopup()->selectedTag(), 2);
    EXPECT_EQ(pane->schModePopup()->selectedTag(), 2);
    EXPECT_FALSE(pane->schReadableFileName()->isChecked());
    EXPECT_EQ(pane->schPathText()->toolTip(), exportFolder.path());
    // A custom hours range shows the part-day button with the range's tooltip text instead of the
    // whole-day button.
    EXPECT_TRUE(pane->schHoursPartIntervalBtn()->isVisible());
    EXPECT_FALSE(pane->schHoursIntervalBtn()->isVisible());
    EXPECT_EQ(pane->schHoursIntervalText()->text(), HoursRangePopoverController::tooltipForHoursRange(hours));
    EXPECT_EQ(pane->schStartStopBtn()->title(), QStringLiteral("Stop"));
    // While the job runs, the folder cannot be changed.
    EXPECT_FALSE(pane->schPathBtn()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Intervals, ExportRunningJobTest,
                         ::testing::Values(RunningJobCase{"TwoHours", 7200, QStringLiteral("2"), 2},
                                           RunningJobCase{"OneDay", 86400, QStringLiteral("1"), 3},
                                           RunningJobCase{"NinetyMinutes", 5400, QStringLiteral("90"), 1}),
                         [](const ::testing::TestParamInfo<RunningJobCase>& info) {
                             return std::string(info.param.name);
                         });

// The chosen folder is shown as the path label's tooltip and stored in the view model. The next
// job is started with it.
TEST_F(ExportControllerTest, TheChosenFolderIsShownAndUsedForTheNextJob)
{
    QTemporaryDir other;
    dialogs.queuePath(other.path());
    pane->schPathBtn()->click();
    EXPECT_EQ(dialogs.directoryPanelCount(), 1);
    EXPECT_EQ(pane->schPathText()->toolTip(), other.path());
    EXPECT_EQ(pane->viewModel()->scheduledExportPath(), other.path());
    pane->schStartStopBtn()->click();
    EXPECT_EQ(pane->viewModel()->scheduledConfig()->path(), other.path());
}

// The three ways the Desktop folder can refuse files: it is absent, it is a plain file, or it is a
// folder without write permission.
enum class UnusableFolder { missing, aFile, readOnly };

struct UnusableFolderCase {
    const char* name;
    UnusableFolder folder;
    const char* told;

    // Prints only the case name, so gtest messages stay short.
    friend void PrintTo(const UnusableFolderCase& unusable, std::ostream* out) { *out << unusable.name; }
};

class ExportUnusableFolderTest : public ExportControllerTest,
                                 public ::testing::WithParamInterface<UnusableFolderCase> {};

// Start into a folder that takes no files (the Desktop folder a fresh home does not have, one whose disk is
// read-only) says so at once, where a job would fail only when its first file is due, an interval later;
// nothing is stored, and a folder chosen then starts the job.
TEST_P(ExportUnusableFolderTest, StartSaysSoAtOnceAndStoresNothing)
{
    const QString folder = exportPath(QStringLiteral("Desktop"));
    switch (GetParam().folder) {
    case UnusableFolder::missing:
        break;
    case UnusableFolder::aFile:
        ASSERT_TRUE(QFile(folder).open(QIODevice::WriteOnly));
        break;
    case UnusableFolder::readOnly:
        // Root ignores the permission bits, so a read-only folder cannot be made for it and the
        // case is skipped.
        if (::geteuid() == 0)
            GTEST_SKIP() << "root writes into every folder";
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        break;
    }
    // updateScheduledState makes the pane pick up the path that was just stored.
    model->state()->uiState().setScheduledExportPath(folder);
    pane->updateScheduledState();
    LogCapture log;
    pane->schStartStopBtn()->click();

    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    const Alert& alert = dialogs.shownAlerts().first();
    EXPECT_EQ(alert.message, Localizer::text(QStringLiteral("advanced.export.failed.message")));
    EXPECT_TRUE(alert.informativeText.contains(folder)) << alert.informativeText.toStdString();
    EXPECT_TRUE(alert.informativeText.contains(QString::fromLatin1(GetParam().told)))
        << alert.informativeText.toStdString();
    // The refusal is logged as well as shown.
    EXPECT_TRUE(log.contains("was not started")) << log.lines().join('\n').toStdString();
    EXPECT_FALSE(pane->viewModel()->scheduledConfig().has_value());
    EXPECT_EQ(pane->schStartStopBtn()->title(), QStringLiteral("Start"));
    // Nothing is stored: no job, and the first unexported second stays 0.
    EXPECT_EQ(firstUnexportedSecond(), 0);
    // Whatever the case, the start leaves no file inside the unusable folder.
    EXPECT_FALSE(QFileInfo(folder).isDir() && !QDir(folder).isEmpty());

    dialogs.queuePath(exportFolder.path());
    pane->schPathBtn()->click();
    pane->schStartStopBtn()->click();
    // Choosing a usable folder lets the next start succeed without another alert.
    EXPECT_EQ(dialogs.shownAlerts().size(), 1);
    ASSERT_TRUE(pane->viewModel()->scheduledConfig().has_value());
    EXPECT_EQ(pane->viewModel()->scheduledConfig()->path(), exportFolder.path());
    // Gives back write permission so the temporary folder can be removed.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(Folders, ExportUnusableFolderTest,
                         ::testing::Values(UnusableFolderCase{"Missing", UnusableFolder::missing, "does not exist"},
                                           UnusableFolderCase{"AFile", UnusableFolder::aFile, "not a folder"},
                                           UnusableFolderCase{"ReadOnly", UnusableFolder::readOnly,
                                                              "may not make files"}),
                         TestNames::ByName());

TEST_F(ExportControllerTest, WithoutAFolderNoJobCanStart)
{
    // With no folder path stored, Start is disabled and the label says no folder is chosen.
    model->state()->uiState().setScheduledExportPath(QString());
    pane->updateScheduledState();
    EXPECT_FALSE(pane->schStartStopBtn()->isEnabled());
    EXPECT_EQ(pane->schPathText()->text(), QStringLiteral("No folder chosen"));
}

TEST_F(ExportControllerTest, HoursChosenInThePopoverShowAndGoIntoTheJob)
{
    // A new pane covers the whole day, so the whole-day button shows and the part-day one is
    // hidden.
    EXPECT_TRUE(pane->schHoursIntervalBtn()->isVisible());
    EXPECT_FALSE(pane->schHoursPartIntervalBtn()->isVisible());
    choose(*pane->schModePopup(), ExportConfiguration::historyMode);
    pane->schHoursIntervalBtn()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return pane->schHoursRangePopover()->isShown(); }));
    // The user narrows the day to 08:00-17:59 and clicks elsewhere.
    pane->schHoursRangePopoverController()->hoursRangeSelectorController()->setupWithDuration(86400, 0, 600, true,
                                                                                              28800, 64799);
    // Closing the popover applies the range. Its effect appears asynchronously, so the test waits
    // for the part-day button.
    pane->schHoursRangePopover()->close();
    ASSERT_TRUE(QTest::qWaitFor([this] { return pane->schHoursPartIntervalBtn()->isVisible(); }));
    EXPECT_TRUE(pane->schHoursPartIntervalBtn()->isVisible());
    EXPECT_FALSE(pane->schHoursIntervalBtn()->isVisible());
    EXPECT_EQ(pane->schHoursIntervalText()->text(),
              HoursRangePopoverController::tooltipForHoursRange(TimeRange{0, 0, 11, 28800, 64799}));
    // The mode chosen before stays.
    EXPECT_EQ(pane->schModePopup()->selectedTag(), ExportConfiguration::historyMode);
    pane->schStartStopBtn()->click();
    const auto job = pane->viewModel()->scheduledConfig();
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->timeRange().hourIntervalStart, 28800);
    EXPECT_EQ(job->timeRange().hourIntervalEnd, 64799);
    EXPECT_EQ(job->mode(), ExportConfiguration::historyMode);
    // The interval was never changed, so the job keeps the default of one hour, 3600 seconds.
    EXPECT_EQ(job->repeatInterval(), 3600);
}

} // namespace
