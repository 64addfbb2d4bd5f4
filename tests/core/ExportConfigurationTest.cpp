/*
 * Checks export job configuration: building one with validation, naming by machine hash, and its
 * round trip through settings storage. A saved job is read back through a reopened settings file,
 * to prove it reached disk. Required and optional keys are probed one at a time. Stored hour
 * bounds are normalised on read. The day-or-range classification of a modified range, and the file
 * extensions per format, are checked as well.
 */
#include "LogCapture.h"
#include "SettingsFile.h"

#include "core/ExportConfiguration.h"
#include "core/Tools.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The first two zeros are the range bounds. The hour window runs from 32400 to 61200 seconds into
// the day.
const TimeRange nineToFive{0, 0, DisplayPeriod::customRange, 32400, 61200};

// The helper dereferences the optional without checking it, so these arguments must always pass
// validation. It builds a CSV job with readable file names, totals by hour, a 7200 repeat interval
// and project 4.
ExportConfiguration scheduledJob(const QString& macName = QStringLiteral("Desk"), qint32 projectId = 4)
{
    return *ExportConfiguration::create(QStringLiteral("/exports"), ExportConfiguration::csvFormat, true, macName,
                                        ExportConfiguration::totalsByHourMode, nineToFive, 7200, projectId);
}

TEST(ExportConfiguration, MachineHashIsTheMd5OfTheMachinesIdentity)
{
    const QString hash = ExportConfiguration::machineIdHash();
    // The hash must be exactly 32 lowercase hexadecimal characters.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(hash).hasMatch()) << hash.toStdString();
    // When there is no system UUID, the hash is taken over an empty string.
    EXPECT_EQ(hash, Tools::md5FromString(Tools::getSystemUUID().value_or(QString())));
}

TEST(ExportConfiguration, AJobWithoutANameIsNamedByTheMachineHashAndProjectZeroMeansAll)
{
    // The name is empty, the repeat interval is 0 and the project is 0.
    const auto job = ExportConfiguration::create(QStringLiteral("/tmp/a.json"), ExportConfiguration::jsonFormat, false,
                                                 QString(), ExportConfiguration::totalsMode, nineToFive, 0, 0);
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->macName(), ExportConfiguration::machineIdHash());
    EXPECT_EQ(job->macIdHash(), ExportConfiguration::machineIdHash());
    EXPECT_EQ(job->projectId(), ExportConfiguration::allProjects);
    // With a repeat interval of 0, the job is not scheduled.
    EXPECT_FALSE(job->isScheduled());
}

TEST(ExportConfiguration, ARefusedJobSaysWhy)
{
    // Log lines are captured only while this object lives.
    LogCapture log;
    // Each call breaks exactly one rule: an empty path, then format 0, then mode 0.
    EXPECT_FALSE(ExportConfiguration::create(QString(), 1, true, QString(), 1, nineToFive, 0, -1));
    EXPECT_FALSE(ExportConfiguration::create(QStringLiteral("/tmp/a.json"), 0, true, QString(), 1, nineToFive, 0, -1));
    EXPECT_FALSE(ExportConfiguration::create(QStringLiteral("/tmp/a.json"), 1, true, QString(), 0, nineToFive, 0, -1));
    // Each refusal writes one error line with the error prefix, in call order.
    EXPECT_EQ(log.lines(), (QStringList{QStringLiteral("~x~> Export path is missing!"),
                                        QStringLiteral("~x~> Wrong export file format!"),
                                        QStringLiteral("~x~> Wrong export mode!")}));
}

TEST(ExportConfiguration, TheScheduledJobSurvivesARestartAndStoppingRemovesEveryKey)
{
    SettingsFile file;
    scheduledJob().saveToSettings(file.settings());
    // The interval is read straight from the file, so saving must reach disk and not only memory.
    EXPECT_EQ(file.onDisk(QStringLiteral("schExportRepeatInterval")).toLongLong(), 7200);

    // Reading through a reopened settings object proves every value persisted.
    const auto read = ExportConfiguration::fromSettings(file.reopen());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->path(), QStringLiteral("/exports"));
    EXPECT_EQ(read->fileFormat(), ExportConfiguration::csvFormat);
    EXPECT_TRUE(read->readableFileName());
    EXPECT_EQ(read->macName(), QStringLiteral("Desk"));
    EXPECT_EQ(read->mode(), ExportConfiguration::totalsByHourMode);
    EXPECT_EQ(read->timeRange(), nineToFive);
    EXPECT_EQ(read->repeatInterval(), 7200);
    EXPECT_EQ(read->projectId(), 4);

    ExportConfiguration::deleteFromSettings(file.settings());
    // After deletion no key of any kind is left in the file, and reading gives no job.
    EXPECT_TRUE(file.reopen().allKeys().isEmpty());
    EXPECT_FALSE(ExportConfiguration::fromSettings(file.settings()).has_value());
}

// The parameter is the raw settings key that each instance removes.
class ExportConfigurationRequiredKeyTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ExportConfigurationRequiredKeyTest, AStoredJobWithoutItIsNoJob)
{
    SettingsFile file;
    scheduledJob().saveToSettings(file.settings());
    // Removing just one required key makes the whole stored job unreadable.
    file.settings().remove(QString::fromLatin1(GetParam()));
    EXPECT_FALSE(ExportConfiguration::fromSettings(file.settings()).has_value());
}

// The readable-file-name and project keys are absent from this list; the test below covers reading
// without them.
INSTANTIATE_TEST_SUITE_P(Keys, ExportConfigurationRequiredKeyTest,
                         ::testing::Values(ExportConfiguration::pathKey, ExportConfiguration::macNameKey,
                                           ExportConfiguration::fileFormatKey, ExportConfiguration::modeKey,
                                           ExportConfiguration::hourIntervalStartKey,
                                           ExportConfiguration::hourIntervalEndKey,
                                           ExportConfiguration::repeatIntervalKey),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(ExportConfiguration, OptionalKeysReadAsPlainNamesAndAllProjects)
{
    SettingsFile file;
    scheduledJob(QStringLiteral("Desk"), 4).saveToSettings(file.settings());
    file.settings().remove(QString::fromLatin1(ExportConfiguration::readableFileNameKey));
    file.settings().remove(QString::fromLatin1(ExportConfiguration::projectIdKey));
    auto read = ExportConfiguration::fromSettings(file.settings());
    ASSERT_TRUE(read.has_value());
    // A missing readable-file-name key reads as false, and a missing project key reads as all
    // projects.
    EXPECT_FALSE(read->readableFileName());
    EXPECT_EQ(read->projectId(), ExportConfiguration::allProjects);

    // A stored project of 0 also reads as all projects, which matches what creation does with 0.
    file.settings().setValue(QString::fromLatin1(ExportConfiguration::projectIdKey), 0);
    read = ExportConfiguration::fromSettings(file.settings());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->projectId(), ExportConfiguration::allProjects);
}

TEST(ExportConfiguration, AStoredJobWithoutAnIntervalIsRefusedWithALogLine)
{
    SettingsFile file;
    scheduledJob().saveToSettings(file.settings());
    // Only the interval is zeroed; the log line then quotes the stored value.
    file.settings().setValue(QString::fromLatin1(ExportConfiguration::repeatIntervalKey), 0);
    LogCapture log;
    EXPECT_FALSE(ExportConfiguration::fromSettings(file.settings()).has_value());
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> The stored scheduled export has no repeat interval: 0")});
}

// Stored start and end hours, and the end expected after reading.
struct StoredHoursCase {
    const char* name;
    qint64 start;
    qint64 end;
    qint64 readEnd;
};

class ExportConfigurationStoredHoursTest : public ::testing::TestWithParam<StoredHoursCase> {};

TEST_P(ExportConfigurationStoredHoursTest, AnEndThatIsNotWithinTheDayAfterTheStartReadsAsTheDaysLastSecond)
{
    const StoredHoursCase& hours = GetParam();
    SettingsFile file;
    scheduledJob().saveToSettings(file.settings());
    // Both hour bounds are overwritten in storage after a valid save.
    file.settings().setValue(QString::fromLatin1(ExportConfiguration::hourIntervalStartKey), hours.start);
    file.settings().setValue(QString::fromLatin1(ExportConfiguration::hourIntervalEndKey), hours.end);
    const auto read = ExportConfiguration::fromSettings(file.settings());
    ASSERT_TRUE(read.has_value());
    // The read range always has zero bounds and the custom-range period; only the end may change.
    // An end equal to the start, before it, or at 86400 reads as 86399; 61200 after 32400 stays as
    // it is.
    EXPECT_EQ(read->timeRange(), (TimeRange{0, 0, DisplayPeriod::customRange, hours.start, hours.readEnd}));
}

INSTANTIATE_TEST_SUITE_P(Hours, ExportConfigurationStoredHoursTest,
                         ::testing::Values(StoredHoursCase{"NineToFive", 32400, 61200, 61200},
                                           StoredHoursCase{"EndOfDayAsMidnight", 32400, 86400, 86399},
                                           StoredHoursCase{"EndBeforeStart", 61200, 32400, 86399},
                                           StoredHoursCase{"EndAtStart", 32400, 32400, 86399}),
                         [](const ::testing::TestParamInfo<StoredHoursCase>& info) {
                             return std::string(info.param.name);
                         });

// A span added to a fixed start, and the period that span should yield.
struct RangeCase {
    const char* name;
    qint64 span;
    qint64 period;
};

class ExportConfigurationRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ExportConfigurationRangeTest, AModifiedRangeIsADayOnlyWhenItSpansOne)
{
    ExportConfiguration job = scheduledJob();
    // The hour window of 32400 to 61200 from the helper survives the change.
    job.modifyTimeRange(1773136800, 1773136800 + GetParam().span);
    // Spans of 86399 and 86400 give a custom day; 599 and three days minus one second give a
    // custom range.
    EXPECT_EQ(job.timeRange(), (TimeRange{1773136800, 1773136800 + GetParam().span, GetParam().period, 32400, 61200}));
}

INSTANTIATE_TEST_SUITE_P(Spans, ExportConfigurationRangeTest,
                         ::testing::Values(RangeCase{"LastSecondOfADay", 86399, DisplayPeriod::customDay},
                                           RangeCase{"WholeDay", 86400, DisplayPeriod::customDay},
                                           RangeCase{"TenMinutes", 599, DisplayPeriod::customRange},
                                           RangeCase{"ThreeDays", 3 * 86400 - 1, DisplayPeriod::customRange}),
                         [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST(ExportConfiguration, FileExtensionsByFormat)
{
    // Formats 1 and 2 both give json.
    EXPECT_EQ(ExportConfiguration::fileExtensionFromExportFileFormat(1), QStringLiteral("json"));
    EXPECT_EQ(ExportConfiguration::fileExtensionFromExportFileFormat(2), QStringLiteral("json"));
    EXPECT_EQ(ExportConfiguration::fileExtensionFromExportFileFormat(3), QStringLiteral("csv"));
    // Formats outside 1 to 3 give a null string, not an empty one.
    EXPECT_TRUE(ExportConfiguration::fileExtensionFromExportFileFormat(4).isNull());
    EXPECT_TRUE(ExportConfiguration::fileExtensionFromExportFileFormat(0).isNull());
}

} // namespace
