// The App and Tracking panes of the Settings section, driven as a person would, over a Model whose
// settings file the tests read back.
#include "FakeDialogs.h"
#include "LogCapture.h"
#include "ModelFixture.h"
#include "ScopedLocale.h"
#include "TestNames.h"

#include "core/BuildInfo.h"
#include "core/Notifications.h"
#include "core/State.h"
#include "platform/XdgAutostartLoginItem.h"
#include "settings/SettingsAppController.h"
#include "settings/SettingsTrackingController.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledCheckbox.h"
#include "shell/kit/StyledCombobox.h"
#include "shell/kit/StyledDatePicker.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/selectors/HoursRangeSelectorController.h"

#include <QFile>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

class SettingsPanes : public ModelFixture {
public:
    // Each fixture builds a fresh model over its own settings file, so a case starts from the
    // stored defaults. A login item can be passed in; otherwise one is made that writes its entry
    // into the temporary autostart folder for the program at /usr/bin/zentalo.
    explicit SettingsPanes(std::unique_ptr<LoginItem> loginItem = nullptr)
    {
        ModelServices made = services();
        made.loginItem =
            loginItem ? std::move(loginItem)
                      : std::make_unique<XdgAutostartLoginItem>(QStringLiteral("/usr/bin/zentalo"), autostart.path());
        // Only the released program registers itself at login.
        made.applicationId = BuildInfo::releaseApplicationId();
        start(std::move(made));
        // The view model needs the running model, so it is made only after start().
        viewModel = std::make_unique<SettingsViewModel>(*model);
        // Each notification bumps its counter. A test reads the counter before and after an action
        // to count the notifications that action sent. The member counter is the observing
        // context.
        center.observe(Notifications::productivityDisplayStateChanged, &counter,
                       [this](const Notification&) { ++displayChanges; });
        center.observe(Notifications::observingSettingsChanged, &counter,
                       [this](const Notification&) { ++observingChanges; });
    }

    State& state() { return *model->state(); }
    QVariant stored(const QString& key) const { return settingsFile.onDisk(key); }

    // The pane is made and shown on the first call and reused after that. A test that changes the
    // state before its first call gets a pane built from that state.
    SettingsAppController& appPane()
    {
        if (!m_appPane) {
            // The URL opener accepts every URL.
            m_appPane =
                std::make_unique<SettingsAppController>(ScreenServices{dialogs, [](const QUrl&) { return true; }, {}});
            m_appPane->setViewModel(viewModel.get());
            m_appPane->show();
        }
        return *m_appPane;
    }
    SettingsTrackingController& trackingPane()
    {
        if (!m_trackingPane) {
            m_trackingPane = std::make_unique<SettingsTrackingController>(
                ScreenServices{dialogs, [](const QUrl&) { return true; }, {}});
            m_trackingPane->setViewModel(viewModel.get());
            m_trackingPane->show();
        }
        return *m_trackingPane;
    }

    // Typing into a combo box and leaving it.
    static void enter(StyledCombobox& field, const QString& text)
    {
        // Setting the text does not commit it. Calling the change handler directly stands in for
        // leaving the field, which is when the pane checks and stores the entry.
        field.setEditText(text);
        field.onComboboxTextChanged();
    }
    static void pick(StyledDatePicker& picker, int hour, int minute)
    {
        // The pane reacts to editingFinished, not to setTime alone, so the signal is sent by hand
        // after the time is set.
        picker.setTime(QTime(hour, minute));
        emit picker.editingFinished();
    }
    // Quits and starts again on the same settings file; the panes are made anew when asked for.
    State& restart()
    {
        // The panes hold a raw pointer to the view model, and the view model holds the model. They
        // are released in that order before stop(), so nothing outlives what it points to.
        m_appPane.reset();
        m_trackingPane.reset();
        viewModel.reset();
        stop();
        // The model is started again over the file just written. The returned state shows what the
        // next start reads back, not what the panes held.
        settingsFile.reopen();
        start();
        viewModel = std::make_unique<SettingsViewModel>(*model);
        return state();
    }
    void chooseMode(uint mode)
    {
        // The entry is picked by its tag. Activation is then signalled with the selected row, as a
        // click on the entry would do.
        ASSERT_TRUE(appPane().menuBarTextMode()->selectItemWithTag(mode));
        emit appPane().menuBarTextMode()->activated(appPane().menuBarTextMode()->currentIndex());
    }

    QTemporaryDir autostart;
    FakeDialogs dialogs;
    std::unique_ptr<SettingsViewModel> viewModel;
    QObject counter;
    int displayChanges = 0;
    int observingChanges = 0;

private:
    // Members are destroyed in reverse order of declaration, so both panes go before the view
    // model they were given.
    std::unique_ptr<SettingsAppController> m_appPane;
    std::unique_ptr<SettingsTrackingController> m_trackingPane;
};

// Test fixtures take their setup from SettingsPanes. Every case gets its own model and settings
// file.
class SettingsPanesTest : public ::testing::Test, public SettingsPanes {};

// The switches bound to the store, each written under its own name.
struct SwitchCase {
    const char* name;
    const char* property;
    bool onTrackingPane;
};

// The switches on the App pane are flagged false and those on the Tracking pane true. The name
// only names the generated test.
const SwitchCase switchCases[] = {
    {"MenuBarItemOpensApp", "menuBarItemOpensApp", false},
    {"DynamicMenuBarColor", "dynamicMenuBarColor", false},
    {"DynamicDockIconColor", "dynamicDockIconColor", false},
    {"ShowDurationsInOverview", "showDurationsInOverview", false},
    {"ShowCategoriesInOverview", "showCategoriesInOverview", false},
    {"ShowHoursInsteadOfDays", "showHoursInsteadOfDays", false},
    {"AllowSubmissions", "allowSubmissions", false},
    {"TrackUrls", "trackUrls", true},
    {"IgnorePrivateBrowsers", "ignorePrivateBrowsers", true},
    {"TrackYoutube", "trackYoutube", true},
    {"TrackReddit", "trackReddit", true},
    {"TrackChats", "trackChats", true},
    {"TrackSlackChannels", "trackSlackChannels", true},
    {"MouseKeyboardMode", "mouseKeyboardMode", true},
};

class BoundSwitch : public ::testing::TestWithParam<SwitchCase>, public SettingsPanes {};

TEST_P(BoundSwitch, IsWrittenUnderItsPropertyName)
{
    const SwitchCase& given = GetParam();
    const QString property = QString::fromLatin1(given.property);
    // Each pane looks up its check box by property name. A null result means the pane has no
    // switch bound to that name.
    StyledCheckbox* box = given.onTrackingPane ? trackingPane().boundSwitch(property) : appPane().boundSwitch(property);
    ASSERT_NE(box, nullptr);
    // The box must start out showing the stored value.
    const bool before = state().property(given.property).toBool();
    EXPECT_EQ(box->isChecked(), before);
    // One click flips the state and the file together. A second click restores the starting value,
    // so a case leaves the store as it found it.
    box->click();
    EXPECT_EQ(state().property(given.property).toBool(), !before);
    EXPECT_EQ(stored(property).toBool(), !before);
    box->click();
    EXPECT_EQ(stored(property).toBool(), before);
}

INSTANTIATE_TEST_SUITE_P(Switches, BoundSwitch, ::testing::ValuesIn(switchCases),
                         [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

// An entry into one of the two limit fields of a mode, and the pair stored after it.
struct LimitCase {
    const char* name;
    uint mode;
    bool lowField;
    int enteredHour; // for time fields; -1 for percentage fields
    int enteredMinute;
    const char* enteredText; // for percentage fields
    const char* lowProperty;
    const char* mediumProperty;
    int expectedLow;
    int expectedMedium;
};

// In these cases a refused entry resets both limits of the pair to their defaults rather than
// keeping one side. In mode 2 the percent defaults are 30/60, so a low of 80 or 96 above the
// medium of 60 gives 30/60. A medium of 30, equal to the low, also resets. The time fields count
// seconds: 23:30 as a low above the 4-hour medium resets to 7200/14400, while 1:30 is stored as
// 5400.
const LimitCase limitCases[] = {
    {"LowPercentAboveMediumResets", 2, true, -1, 0, "80", "percentLowLimit", "percentMediumLimit", 30, 60},
    {"LowPercentWithSignAboveMediumResets", 2, true, -1, 0, "80%", "percentLowLimit", "percentMediumLimit", 30, 60},
    {"LowPercentBelowMediumIsStored", 2, true, -1, 0, "40", "percentLowLimit", "percentMediumLimit", 40, 60},
    {"LowPercentOf96Resets", 2, true, -1, 0, "96", "percentLowLimit", "percentMediumLimit", 30, 60},
    {"MediumPercentOfAHundredIsStored", 2, false, -1, 0, "100%", "percentLowLimit", "percentMediumLimit", 30, 100},
    {"MediumPercentAboveAHundredResets", 2, false, -1, 0, "150%", "percentLowLimit", "percentMediumLimit", 30, 60},
    {"MediumPercentAtLowResets", 2, false, -1, 0, "30", "percentLowLimit", "percentMediumLimit", 30, 60},
    {"SixtyMinutePercentsInMode4", 4, true, -1, 0, "45", "sixtyMinPercentLowLimit", "sixtyMinPercentMediumLimit", 45,
     60},
    {"LowTimeAt2330Resets", 3, true, 23, 30, "", "timeLowLimit", "timeMediumLimit", 7200, 14400},
    {"LowTimeBelowMediumIsStored", 3, true, 1, 30, "", "timeLowLimit", "timeMediumLimit", 5400, 14400},
    {"MediumTimeAtLowResets", 8, false, 2, 0, "", "timeLowLimit", "timeMediumLimit", 7200, 14400},
    {"MediumTimeBelowLowResets", 7, false, 1, 0, "", "timeLowLimit", "timeMediumLimit", 7200, 14400},
    {"SixtyMinuteTimesInMode11", 11, false, 0, 50, "", "sixtyMinTimeLowLimit", "sixtyMinTimeMediumLimit", 1200, 3000},
    {"SixtyMinuteTimesResetInMode9", 9, true, 0, 45, "", "sixtyMinTimeLowLimit", "sixtyMinTimeMediumLimit", 1200, 2400},
    // A figure of the last 60 minutes never exceeds an hour.
    {"SixtyMinuteMediumBeyondAnHourResets", 5, false, 1, 30, "", "sixtyMinTimeLowLimit", "sixtyMinTimeMediumLimit",
     1200, 2400},
    {"FocusTimesInMode6", 6, true, 0, 45, "", "timeLowLimitFocus", "timeMediumLimitFocus", 2700, 3600},
};

class Limits : public ::testing::TestWithParam<LimitCase>, public SettingsPanes {};

TEST_P(Limits, AreStoredOrResetToTheirPair)
{
    const LimitCase& given = GetParam();
    // The mode decides which pair of properties the low and medium fields edit, and whether the
    // percent or the time fields are used.
    chooseMode(given.mode);
    SettingsAppController& pane = appPane();
    const int before = displayChanges;
    // An enteredHour of -1 marks a percentage case, so the text goes into a combo box. Otherwise a
    // time is picked.
    if (given.enteredHour < 0)
        enter(given.lowField ? *pane.percentLowLimit() : *pane.percentMediumLimit(),
              QString::fromLatin1(given.enteredText));
    else
        pick(given.lowField ? *pane.timeLowLimit() : *pane.timeMediumLimit(), given.enteredHour, given.enteredMinute);
    EXPECT_EQ(state().property(given.lowProperty).toInt(), given.expectedLow);
    EXPECT_EQ(state().property(given.mediumProperty).toInt(), given.expectedMedium);
    // What was written went into the file under the property's name.
    for (const char* property : {given.lowProperty, given.mediumProperty}) {
        // A key missing from the file is not compared. Any key that was written must match the
        // state.
        if (settingsFile.onDiskContains(QString::fromLatin1(property))) {
            EXPECT_EQ(stored(QString::fromLatin1(property)).toInt(), state().property(property).toInt());
        }
    }
    // Exactly one display notification follows each entry, whether it was stored or reset.
    EXPECT_EQ(displayChanges, before + 1);
    // The fields show the stored pair again.
    if (given.enteredHour < 0) {
        // Percent fields show the number with a sign, e.g. 30 as "30%".
        EXPECT_EQ(pane.percentLowLimit()->currentText(), QStringLiteral("%1%").arg(given.expectedLow));
        EXPECT_EQ(pane.percentMediumLimit()->currentText(), QStringLiteral("%1%").arg(given.expectedMedium));
    } else {
        // Time fields are compared in seconds since midnight: 1:30 is 5,400,000 ms, /1000 = 5400.
        EXPECT_EQ(pane.timeLowLimit()->time().msecsSinceStartOfDay() / 1000, given.expectedLow);
        EXPECT_EQ(pane.timeMediumLimit()->time().msecsSinceStartOfDay() / 1000, given.expectedMedium);
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, Limits, ::testing::ValuesIn(limitCases),
                         [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// Entries typed into the percentage limits and the backup frequency as people type them, and what
// the settings file gives after a restart: a fraction of a percent is rounded to the whole percent
// the field shows, a fraction of an hour is refused like a word, and the pane refuses every pair the
// next start would refuse.
enum class TypedField { lowPercent, mediumPercent, backupHours };

struct TypedEntry {
    TypedField field;
    const char* text;
};

struct TypedCase {
    const char* name;
    const char* locale;
    std::vector<TypedEntry> entries;
    // What the last entry's field shows after it.
    const char* shown;
    int low;
    int medium;
    int backupHours;
};

void PrintTo(const TypedCase& sample, std::ostream* out)
{
    *out << sample.name;
}

// 45.5 rounds to 46 and 40.4 to 40. "45,5" is read as 45.5 under de_DE but is no number under
// en_US, so the low stays 30. A medium of 150 resets the pair to 30/60; a later low of 70 is then
// above 60 and resets again. "12.0" is a whole number and stored as 12. "1e6" is held to 24. "2.5"
// is refused and leaves the earlier 6.
const TypedCase typedCases[] = {
    {"LowFractionIsRounded", "en_US", {{TypedField::lowPercent, "45.5"}}, "46%", 46, 60, 24},
    {"LowFractionWithAGermanComma", "de_DE", {{TypedField::lowPercent, "45,5"}}, "46%", 46, 60, 24},
    {"LowFractionWithAPointUnderGerman", "de_DE", {{TypedField::lowPercent, "45.5 %"}}, "46%", 46, 60, 24},
    {"LowFractionBelowAHalfIsRoundedDown", "en_US", {{TypedField::lowPercent, "40.4%"}}, "40%", 40, 60, 24},
    {"CommaUnderEnglishIsNoNumber", "en_US", {{TypedField::lowPercent, "45,5"}}, "30%", 30, 60, 24},
    {"MediumFractionIsRounded", "en_US", {{TypedField::mediumPercent, "70.5"}}, "71%", 30, 71, 24},
    {"MediumAboveAHundredResetsThePair",
     "en_US",
     {{TypedField::lowPercent, "40"}, {TypedField::mediumPercent, "150"}},
     "60%",
     30,
     60,
     24},
    {"ALowAboveTheMediumLeftByARefusalResets",
     "en_US",
     {{TypedField::mediumPercent, "150"}, {TypedField::lowPercent, "70"}},
     "30%",
     30,
     60,
     24},
    {"AWordInTheLowFieldChangesNothing",
     "en_US",
     {{TypedField::lowPercent, "40"}, {TypedField::lowPercent, "often"}},
     "40%",
     40,
     60,
     24},
    {"AWordInTheMediumFieldChangesNothing", "de_DE", {{TypedField::mediumPercent, "oft"}}, "60%", 30, 60, 24},
    {"BackupHoursFractionIsRefused",
     "en_US",
     {{TypedField::backupHours, "6"}, {TypedField::backupHours, "2.5"}},
     "6",
     30,
     60,
     6},
    {"BackupHoursGermanFractionIsRefused", "de_DE", {{TypedField::backupHours, "2,5"}}, "24", 30, 60, 24},
    {"BackupHoursWordIsRefused", "en_US", {{TypedField::backupHours, "often"}}, "24", 30, 60, 24},
    {"BackupHoursWholeNumberWithAPoint", "en_US", {{TypedField::backupHours, "12.0"}}, "12", 30, 60, 12},
    {"BackupHoursBeyondADayAreADay", "en_US", {{TypedField::backupHours, "1e6"}}, "24", 30, 60, 24},
};

class TypedEntries : public ::testing::TestWithParam<TypedCase>, public SettingsPanes {};

TEST_P(TypedEntries, AreStoredAsShownAndReadSoAfterARestart)
{
    const TypedCase& given = GetParam();
    // The case's locale decides the decimal separator used when the text is read.
    const ScopedLocale locale(given.locale);
    // Mode 2 shows the percentage fields edited here.
    chooseMode(2);
    SettingsAppController& pane = appPane();
    StyledCombobox* last = nullptr;
    for (const TypedEntry& entry : given.entries) {
        // Entries are typed in order. Only the field of the last one is checked for what it shows.
        last = entry.field == TypedField::lowPercent      ? pane.percentLowLimit()
               : entry.field == TypedField::mediumPercent ? pane.percentMediumLimit()
                                                          : pane.backupFrequency();
        enter(*last, QString::fromLatin1(entry.text));
    }
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->currentText(), QString::fromLatin1(given.shown));

    // Capture starts before the restart, so a complaint logged while the file is read back is
    // caught.
    LogCapture log;
    const State& restarted = restart();
    EXPECT_EQ(restarted.percentLowLimit(), given.low);
    EXPECT_EQ(restarted.percentMediumLimit(), given.medium);
    EXPECT_EQ(restarted.backupFrequencyInHours(), given.backupHours);
    // Nothing stored was refused on the way in.
    EXPECT_TRUE(log.lines().filter(QStringLiteral("Setting")).isEmpty()) << log.text();
    // The pane is made anew after the restart, so it shows what was read from the file.
    SettingsAppController& shown = appPane();
    EXPECT_EQ(shown.percentLowLimit()->currentText(), QStringLiteral("%1%").arg(given.low));
    EXPECT_EQ(shown.percentMediumLimit()->currentText(), QStringLiteral("%1%").arg(given.medium));
    EXPECT_EQ(shown.backupFrequency()->currentText(), QString::number(given.backupHours));
}

INSTANTIATE_TEST_SUITE_P(Settings, TypedEntries, ::testing::ValuesIn(typedCases), TestNames::ByName());

// The hours of the last 60 minutes: a medium limit beyond an hour is refused by the pane as by the
// next start, so the pair the pane shows is the pair read after a restart, low below medium.
TEST_F(SettingsPanesTest, SixtyMinuteLimitsShownAreTheLimitsReadAfterARestart)
{
    // In mode 11 the time fields edit the sixty-minute pair, starting at 20 and 40 minutes.
    chooseMode(11);
    SettingsAppController& pane = appPane();
    // 1:30 is beyond an hour, so it is refused and the pair goes back to 0:20/0:40. Then 0:50 as a
    // low is above the 0:40 medium and is refused too, as the asserts show.
    pick(*pane.timeMediumLimit(), 1, 30);
    pick(*pane.timeLowLimit(), 0, 50);
    EXPECT_EQ(pane.timeLowLimit()->time(), QTime(0, 20));
    EXPECT_EQ(pane.timeMediumLimit()->time(), QTime(0, 40));
    // A medium of 0:59 (3540) is kept. A low of 0:50 (3000) is then below it and kept.
    pick(*pane.timeMediumLimit(), 0, 59);
    pick(*pane.timeLowLimit(), 0, 50);

    LogCapture log;
    const State& restarted = restart();
    EXPECT_EQ(restarted.sixtyMinTimeLowLimit(), 3000);
    EXPECT_EQ(restarted.sixtyMinTimeMediumLimit(), 3540);
    EXPECT_TRUE(log.lines().filter(QStringLiteral("Setting")).isEmpty()) << log.text();
}

TEST_F(SettingsPanesTest, ModesShowTheirOwnLimitsAndExplainTheColours)
{
    chooseMode(11);
    SettingsAppController& pane = appPane();
    // Choosing a mode writes its tag at once.
    EXPECT_EQ(stored(QStringLiteral("menuBarTextMode")).toUInt(), 11u);
    EXPECT_FALSE(pane.percentLowLimit()->isVisible());
    EXPECT_TRUE(pane.timeLowLimit()->isVisible());
    EXPECT_EQ(pane.timeLowLimit()->time(), QTime(0, 20));
    EXPECT_EQ(pane.timeMediumLimit()->time(), QTime(0, 40));
    // The hint's 20m and 40m are the sixty-minute time pair this mode shows.
    EXPECT_EQ(pane.colorsHint()->text(), QStringLiteral("Red: under 20m, blue: 20m - 40m, green: over 40m."));
    EXPECT_EQ(pane.lowLimitLabel()->text(), QStringLiteral("Low up to"));

    chooseMode(9);
    // Mode 9 uses a different wording for the same low field.
    EXPECT_EQ(pane.lowLimitLabel()->text(), QStringLiteral("Good up to"));
    chooseMode(2);
    EXPECT_TRUE(pane.percentLowLimit()->isVisible());
    EXPECT_FALSE(pane.timeLowLimit()->isVisible());
    // The hint follows the percent pair of 30/60.
    EXPECT_EQ(pane.colorsHint()->text(), QStringLiteral("Red: 0-30%, blue: 30-60%, green: above 60%."));
}

TEST_F(SettingsPanesTest, TheModeListFollowsTheModeOrderWithSeparators)
{
    QList<qint64> tags;
    QList<int> separators;
    StyledPopUpButton& popup = *appPane().menuBarTextMode();
    // Rows with no tag data are separators. Their row numbers are collected separately.
    for (int row = 0; row < popup.count(); ++row) {
        const QVariant tag = popup.itemData(row, StyledPopUpButton::TagRole);
        if (tag.isValid())
            tags.append(tag.toLongLong());
        else
            separators.append(row);
    }
    // There are 11 tags and 3 separators in 14 rows, grouped 4, 4, 2 and 1: rows 4, 9 and 12 sit
    // between the groups.
    EXPECT_EQ(tags, (QList<qint64>{2, 3, 10, 8, 4, 5, 11, 9, 6, 7, 1}));
    EXPECT_EQ(separators, (QList<int>{4, 9, 12}));
}

// The icon check boxes for a stored mode: checked and enabled, menu-bar box then Dock box.
struct IconCase {
    const char* name;
    int iconMode;
    bool menuBarChecked;
    bool menuBarEnabled;
    bool dockChecked;
    bool dockEnabled;
};

// Mode 2 checks both boxes. Mode 1 checks only the menu-bar box and mode 0 only the Dock box. The
// only checked box is disabled, so the last way into the program cannot be unchecked.
const IconCase iconCases[] = {
    {"Both", 2, true, true, true, true},
    {"MenuBarOnly", 1, true, false, false, true},
    {"DockOnly", 0, false, true, true, false},
};

class IconMode : public ::testing::TestWithParam<IconCase>, public SettingsPanes {};

TEST_P(IconMode, TheBoxesShowTheModeAndTheLastWayInCannotBeCleared)
{
    const IconCase& given = GetParam();
    // The mode is set before the pane is first made, so the pane is built showing it.
    state().setIconMode(given.iconMode);
    SettingsAppController& pane = appPane();
    EXPECT_EQ(pane.showMenuBarItem()->isChecked(), given.menuBarChecked);
    EXPECT_EQ(pane.showMenuBarItem()->isEnabled(), given.menuBarEnabled);
    EXPECT_EQ(pane.showDockIcon()->isChecked(), given.dockChecked);
    EXPECT_EQ(pane.showDockIcon()->isEnabled(), given.dockEnabled);
}

INSTANTIATE_TEST_SUITE_P(Modes, IconMode, ::testing::ValuesIn(iconCases),
                         [](const ::testing::TestParamInfo<IconCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsPanesTest, IconBoxesStoreTheModeAndAskForARestart)
{
    state().setIconMode(2);
    SettingsAppController& pane = appPane();
    // Unchecking the Dock box from mode 2 stores 1 and shows one restart alert. The menu-bar box
    // is then the only one checked, so it is disabled.
    pane.showDockIcon()->click();
    EXPECT_EQ(stored(QStringLiteral("iconMode")).toInt(), 1);
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_EQ(dialogs.shownAlerts().first().message, QStringLiteral("Restart Zentalo to apply this change"));
    EXPECT_FALSE(pane.showMenuBarItem()->isEnabled());

    // Checking the Dock box again stores 2. Unchecking the menu-bar box from 2 stores 0.
    pane.showDockIcon()->click();
    EXPECT_EQ(stored(QStringLiteral("iconMode")).toInt(), 2);
    pane.showMenuBarItem()->click();
    EXPECT_EQ(stored(QStringLiteral("iconMode")).toInt(), 0);
}

TEST_F(SettingsPanesTest, ClearingBothIconBoxesKeepsTheStoredMode)
{
    state().setIconMode(2);
    SettingsAppController& pane = appPane();
    // setChecked bypasses the click handling. The handler is then called directly with both boxes
    // clear, a pair it refuses: the stored 2 is kept and both boxes are checked again.
    pane.showMenuBarItem()->setChecked(false);
    pane.showDockIcon()->setChecked(false);
    pane.onIconModeChanged();
    EXPECT_EQ(state().iconMode(), 2);
    EXPECT_TRUE(pane.showMenuBarItem()->isChecked());
    EXPECT_TRUE(pane.showDockIcon()->isChecked());
}

TEST_F(SettingsPanesTest, StartAtLoginWritesAndRemovesTheAutostartEntry)
{
    const QString entry = autostart.filePath(QStringLiteral("zentalo.desktop"));
    SettingsAppController& pane = appPane();
    EXPECT_EQ(pane.startOnLogin()->isChecked(), state().startOnLogin());
    // The box is brought to unchecked first, so the next click always writes the entry.
    if (pane.startOnLogin()->isChecked())
        pane.startOnLogin()->click();
    EXPECT_FALSE(QFile::exists(entry));
    pane.startOnLogin()->click();
    EXPECT_TRUE(stored(QStringLiteral("startOnLogin")).toBool());
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The entry's Exec line names the executable path the fixture gave the login item.
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("Exec=\"/usr/bin/zentalo\"")));
    file.close();

    // Unchecking stores false and deletes the entry file.
    pane.startOnLogin()->click();
    EXPECT_FALSE(stored(QStringLiteral("startOnLogin")).toBool());
    EXPECT_FALSE(QFile::exists(entry));
}

TEST_F(SettingsPanesTest, BackupFrequencyIsKeptWithinADay)
{
    SettingsAppController& pane = appPane();
    // 0 is raised to 1, with the unit in the singular. 48 is held to 24, a day. 6 is kept, with
    // the plural unit.
    enter(*pane.backupFrequency(), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("backupFrequencyInHours")).toInt(), 1);
    EXPECT_EQ(pane.backupFrequency()->currentText(), QStringLiteral("1"));
    EXPECT_EQ(pane.backupFrequencyUnit()->text(), QStringLiteral("hour"));
    enter(*pane.backupFrequency(), QStringLiteral("48"));
    EXPECT_EQ(stored(QStringLiteral("backupFrequencyInHours")).toInt(), 24);
    EXPECT_EQ(pane.backupFrequency()->currentText(), QStringLiteral("24"));
    enter(*pane.backupFrequency(), QStringLiteral("6"));
    EXPECT_EQ(stored(QStringLiteral("backupFrequencyInHours")).toInt(), 6);
    EXPECT_EQ(pane.backupFrequencyUnit()->text(), QStringLiteral("hours"));
}

TEST_F(SettingsPanesTest, TheBackupFolderIsTheProgramsUntilOneIsChosen)
{
    SettingsAppController& pane = appPane();
    // With nothing stored, the label shows the program's folder.
    EXPECT_EQ(pane.backupPathText()->text(), programFolder());
    // An empty answer stands for a cancelled folder dialog. Nothing is written, not even the key.
    dialogs.queuePath(std::nullopt);
    pane.backupPathBtn()->click();
    EXPECT_FALSE(settingsFile.onDiskContains(QStringLiteral("backupDirectoryPath")));

    // A chosen folder is stored and shown as it is.
    dialogs.queuePath(home.filePath(QStringLiteral("Backups")));
    pane.backupPathBtn()->click();
    EXPECT_EQ(stored(QStringLiteral("backupDirectoryPath")).toString(), home.filePath(QStringLiteral("Backups")));
    EXPECT_EQ(pane.backupPathText()->text(), home.filePath(QStringLiteral("Backups")));
}

TEST_F(SettingsPanesTest, IdleMinutesAreAtLeastOne)
{
    SettingsTrackingController& pane = trackingPane();
    // 0 and -4 are both raised to 1. The unit label follows the count, singular at 1 and plural at
    // 240.
    enter(*pane.minutesUntilIdle(), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("minutesUntilIdle")).toInt(), 1);
    EXPECT_EQ(pane.minutesUntilIdle()->currentText(), QStringLiteral("1"));
    EXPECT_EQ(pane.minutesUntilIdleUnit()->text(), QStringLiteral("minute without mouse or keyboard input"));
    enter(*pane.minutesUntilIdle(), QStringLiteral("-4"));
    EXPECT_EQ(stored(QStringLiteral("minutesUntilIdle")).toInt(), 1);
    enter(*pane.minutesUntilIdle(), QStringLiteral("240"));
    EXPECT_EQ(stored(QStringLiteral("minutesUntilIdle")).toInt(), 240);
    EXPECT_EQ(pane.minutesUntilIdleUnit()->text(), QStringLiteral("minutes without mouse or keyboard input"));
    // Whole minutes only, and no more than the next start reads: a day.
    for (const char* refused : {"4.5", "soon"}) {
        enter(*pane.minutesUntilIdle(), QString::fromLatin1(refused));
        EXPECT_EQ(stored(QStringLiteral("minutesUntilIdle")).toInt(), 240) << refused;
        EXPECT_EQ(pane.minutesUntilIdle()->currentText(), QStringLiteral("240")) << refused;
    }
    // 5000 is held to 1440, the minutes in a day. The same value is read back after a restart.
    enter(*pane.minutesUntilIdle(), QStringLiteral("5000"));
    EXPECT_EQ(stored(QStringLiteral("minutesUntilIdle")).toInt(), 1440);
    EXPECT_EQ(restart().minutesUntilIdle(), 1440);
}

TEST_F(SettingsPanesTest, TheDayStartIsStoredWithoutANotification)
{
    SettingsTrackingController& pane = trackingPane();
    // 5:30 is stored as seconds since midnight: 5*3600 + 30*60 = 19800. The observing-settings
    // notification is not sent for it.
    pick(*pane.dayStart(), 5, 30);
    EXPECT_EQ(stored(QStringLiteral("dayStartTime")).toInt(), 19800);
    EXPECT_EQ(observingChanges, 0);
}

TEST_F(SettingsPanesTest, InAMondayFirstWeekTheLastBoxIsSunday)
{
    const ScopedLocale gb("en_GB");
    SettingsTrackingController& pane = trackingPane();
    EXPECT_EQ(pane.days().first()->text(), QStringLiteral("Monday"));
    // In either week order the day keys are numbered with Sunday as 1. The last box here and the
    // first box under en_US both clear key 1, and key 2 stays set. Each click sends one
    // notification.
    pane.days().last()->click();
    EXPECT_FALSE(stored(QStringLiteral("daysToObserve/1")).toBool());
    EXPECT_TRUE(stored(QStringLiteral("daysToObserve/2")).toBool());
    EXPECT_EQ(observingChanges, 1);
}

TEST_F(SettingsPanesTest, InASundayFirstWeekTheFirstBoxIsSunday)
{
    const ScopedLocale us("en_US");
    SettingsTrackingController& pane = trackingPane();
    EXPECT_EQ(pane.days().first()->text(), QStringLiteral("Sunday"));
    pane.days().first()->click();
    EXPECT_FALSE(stored(QStringLiteral("daysToObserve/1")).toBool());
    // Clicking again sets key 1 back. Two clicks give two notifications.
    pane.days().first()->click();
    EXPECT_TRUE(stored(QStringLiteral("daysToObserve/1")).toBool());
    EXPECT_EQ(observingChanges, 2);
}

TEST_F(SettingsPanesTest, TheHoursRangeIsStoredWithItsPeriod)
{
    SettingsTrackingController& pane = trackingPane();
    HoursRangeSelectorController& selector = *pane.hoursRangeSelector();
    // Handle positions are seconds from midnight: 9h is 32400 and 17h is 61200. Each handle move
    // is stored at once and sends its own notification.
    selector.onValueChanged(HoursRangeSelection::Handle::left, 9 * 3600);
    selector.onValueChanged(HoursRangeSelection::Handle::right, 17 * 3600);
    EXPECT_EQ(stored(QStringLiteral("hoursToObserveStart")).toLongLong(), 32400);
    EXPECT_EQ(stored(QStringLiteral("hoursToObserveEnd")).toLongLong(), 61200);
    EXPECT_EQ(state().hoursToObserve().period, 11);
    EXPECT_EQ(observingChanges, 2);

    // A right handle at 86400 is stored as 86399, the last second of the day. The stored period
    // changes with the range.
    selector.onValueChanged(HoursRangeSelection::Handle::left, 0);
    selector.onValueChanged(HoursRangeSelection::Handle::right, 86400);
    EXPECT_EQ(stored(QStringLiteral("hoursToObserveStart")).toLongLong(), 0);
    EXPECT_EQ(stored(QStringLiteral("hoursToObserveEnd")).toLongLong(), 86399);
    EXPECT_EQ(state().hoursToObserve().period, 10);
}

TEST_F(SettingsPanesTest, HandlesThatMeetGoBackToTheHoursKept)
{
    using Handle = HoursRangeSelection::Handle;
    SettingsTrackingController& pane = trackingPane();
    HoursRangeSelectorController& selector = *pane.hoursRangeSelector();
    // Met by either handle, and crossed through the rounding to the ten-minute grid: the left handle
    // at 08:50:01 shows 09:00, the right one brought to it 08:50.
    const std::pair<Handle, qint64> refusedMoves[] = {
        {Handle::left, 17 * 3600}, {Handle::right, 9 * 3600}, {Handle::right, 9 * 3600 - 599}};
    // The left handle at 31801 (08:50:01) is rounded to the ten-minute grid and stored as 09:00,
    // 32400.
    selector.onValueChanged(Handle::right, 17 * 3600);
    selector.onValueChanged(Handle::left, 9 * 3600 - 599);
    ASSERT_EQ(state().hoursToObserve(), (TimeRange{32400, 61200, 11, 0, 86399}));
    // Each refused move must leave everything as it was: the range in the state, both keys in the
    // file, the notification count and both handle positions.
    for (const auto& [handle, position] : refusedMoves) {
        const int changesBefore = observingChanges;
        selector.onValueChanged(handle, position);
        EXPECT_EQ(state().hoursToObserve(), (TimeRange{32400, 61200, 11, 0, 86399})) << position;
        EXPECT_EQ(stored(QStringLiteral("hoursToObserveStart")).toLongLong(), 32400);
        EXPECT_EQ(stored(QStringLiteral("hoursToObserveEnd")).toLongLong(), 61200);
        EXPECT_EQ(observingChanges, changesBefore);
        EXPECT_EQ(selector.leftTime(), 32400);
        EXPECT_EQ(selector.rightTime(), 61200);
    }
}

} // namespace
