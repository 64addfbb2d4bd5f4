/*
 * Tests the tray status item in two layers: first the pure menu model, which lists the main
 * entries and the pause submenu, then a StatusBarMenu built over a TrayModel fixture whose store,
 * clock and notification center the tests drive directly. Each fixture test builds the item from
 * figures.started() with services whose quit and darkPanel callbacks write to or read from fixture
 * fields, so a test can count quits or flip the panel's darkness. Input reaches the item through
 * menu actions and its slots, or through store setters and posted notifications. Results are read
 * back from menu texts, the item's look, and the status item's icon and tool tip.
 */
#include "FakeClock.h"
#include "TrayTestSupport.h"

#include "core/Localizer.h"
#include "core/Notifications.h"
#include "shell/kit/ThemeManager.h"
#include "shell/tray/StatusBarMenu.h"
#include "shell/tray/StatusBarMenuModel.h"

#include <QApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Labels and lengths the tests can tell apart: "pause N" lasting N x 10 minutes, the day end 99.
PauseChoices scriptedPauses()
{
    PauseChoices choices;
    // Names exist only for choices 0 through 9, so 2 gives "pause 2" and 10 gives nullopt.
    choices.name = [](int choice) -> std::optional<QString> {
        if (choice < 0 || choice > 9)
            return std::nullopt;
        return QStringLiteral("pause %1").arg(choice);
    };
    // The second argument is left unused here. Choice 9 lasts 99 minutes and every other choice
    // lasts ten times its number, so tag 2 gives 20 minutes and the tests expect 20 * 60 seconds
    // past now.
    choices.minutes = [](int choice, qint64) -> qint64 { return choice == 9 ? 99 : choice * 10; };
    return choices;
}

// The main menu always has four entries, and only the second one swaps between pause and resume
// together with its title key.
TEST(StatusBarMenuModel, MainEntriesSwapPauseForResume)
{
    using Kind = StatusMenuEntry::Kind;
    // Reduces the entries to their kinds, so the comparison ignores titles.
    const auto kinds = [](const QList<StatusMenuEntry>& entries) {
        QList<Kind> made;
        for (const StatusMenuEntry& entry : entries)
            made << entry.kind;
        return made;
    };
    EXPECT_EQ(kinds(StatusBarMenuModel::mainEntries(false)),
              (QList<Kind>{Kind::showWindow, Kind::pause, Kind::separator, Kind::quit}));
    EXPECT_EQ(kinds(StatusBarMenuModel::mainEntries(true)),
              (QList<Kind>{Kind::showWindow, Kind::resume, Kind::separator, Kind::quit}));
    // Index 1 is the swapping slot, so its key is checked for both states.
    EXPECT_EQ(StatusBarMenuModel::mainEntries(false).at(1).titleKey, "menubar.pause.start");
    EXPECT_EQ(StatusBarMenuModel::mainEntries(true).at(1).titleKey, "menubar.pause.stop");
}

// The tags run from 1 to 9 and match the choice passed to the name callback. Choice 0 is not
// listed even though the scripted name accepts it.
TEST(StatusBarMenuModel, PauseSubmenuHasNineEntriesWithSeparatorsAfterFourthAndEighth)
{
    const QList<PauseMenuEntry> entries = StatusBarMenuModel::pauseEntries(scriptedPauses());
    QStringList rows;
    for (const PauseMenuEntry& entry : entries)
        rows << (entry.isSeparator() ? QStringLiteral("-") : QStringLiteral("%1:%2").arg(entry.tag).arg(entry.title));
    EXPECT_EQ(rows, (QStringList{"1:pause 1", "2:pause 2", "3:pause 3", "4:pause 4", "-", "5:pause 5", "6:pause 6",
                                 "7:pause 7", "8:pause 8", "-", "9:pause 9"}));
}

// Fixture shared by the item tests. Each test builds its own StatusBarMenu from the fields below.
class StatusBarMenuTest : public ::testing::Test {
protected:
    StatusBarMenuTest()
    {
        // Counts quit requests so the quit test can check that exactly one call arrived.
        services.quit = [this] { ++quits; };
        // Reads dark when it is called, not when it is set up, so a test can change dark later and
        // make the item ask again.
        services.darkPanel = [this] { return dark; };
        services.pauseChoices = scriptedPauses();
        // The totals are productive 3000, neutral 600 and distractive 1400 seconds. That is 5000
        // in all, and 3000 / 5000 gives the 60% the redraw test expects.
        figures.setTotals(3000, 600, 1400);
    }

    // Renders a menu as its action texts with "-" for each separator, so whole menus compare as
    // string lists.
    QStringList menuTexts(const QMenu& menu) const
    {
        QStringList texts;
        for (const QAction* action : menu.actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }

    // Finds a submenu action by its "tag" property and returns nullptr when no action carries that
    // tag.
    QAction* pauseEntry(StatusBarMenu& item, int tag) const
    {
        for (QAction* action : item.pauseSubmenu().actions())
            if (action->property("tag").toInt() == tag)
                return action;
        return nullptr;
    }

    TrayModel figures;
    StatusBarMenuServices services;
    int quits = 0;
    bool dark = false;
};

// Everything must be in place right after construction, before any notification has been posted.
TEST_F(StatusBarMenuTest, MenuIsCompleteFromTheStart)
{
    StatusBarMenu item(figures.started(), services);
    EXPECT_EQ(menuTexts(item.menu()),
              (QStringList{Localizer::text("menubar.show-window"), Localizer::text("menubar.pause.start"), "-",
                           Localizer::text("menubar.quit")}));
    // Proves the key resolves to real text, so the list comparison above cannot pass on empty
    // strings alone.
    EXPECT_FALSE(Localizer::text("menubar.show-window").isEmpty());
    // The pause entry owns the submenu as its QAction menu.
    EXPECT_EQ(item.menu().actions().at(1)->menu(), &item.pauseSubmenu());
    EXPECT_EQ(menuTexts(item.pauseSubmenu()), (QStringList{"pause 1", "pause 2", "pause 3", "pause 4", "-", "pause 5",
                                                           "pause 6", "pause 7", "pause 8", "-", "pause 9"}));
    ASSERT_NE(item.statusItem(), nullptr);
    // The status item uses the same menu as its context menu, and its tool tip mirrors the
    // computed look.
    EXPECT_EQ(item.statusItem()->contextMenu(), &item.menu());
    EXPECT_EQ(item.statusItem()->toolTip(), item.look().toolTip);
}

TEST_F(StatusBarMenuTest, PauseEntryStartsAPauseAndResumeTakesItsPlace)
{
    StatusBarMenu item(figures.started(), services);
    // Tag 2 is 20 minutes in scriptedPauses, so the end time must be now + 1200 seconds.
    pauseEntry(item, 2)->trigger();
    State& state = figures.store();
    EXPECT_TRUE(state.isInPrivateMode());
    EXPECT_EQ(state.privateModeEndTime(), figures.clock.now() + 20 * 60);
    EXPECT_EQ(item.menu().actions().at(1)->text(), Localizer::text("menubar.pause.stop"));
    EXPECT_EQ(item.menu().actions().size(), 4);
    // The icon changed at once.
    EXPECT_TRUE(item.look().trackingOff);

    // Another pause entry while paused changes nothing.
    const qint64 end = state.privateModeEndTime();
    // If the second entry were honoured, a minute later tag 8 (80 minutes) would move the end to
    // now + 4800. The end staying put shows that a running pause is not restarted.
    figures.clock.advance(60);
    pauseEntry(item, 8)->trigger();
    EXPECT_EQ(state.privateModeEndTime(), end);

    // While paused, index 1 is the resume entry, so triggering it ends the pause.
    item.menu().actions().at(1)->trigger();
    EXPECT_FALSE(state.isInPrivateMode());
    EXPECT_EQ(item.menu().actions().at(1)->text(), Localizer::text("menubar.pause.start"));
    EXPECT_EQ(item.menu().actions().size(), 4);
    EXPECT_FALSE(item.look().trackingOff);
    // Resuming without a pause does nothing.
    item.onPauseStopOption();
    EXPECT_FALSE(state.isInPrivateMode());
}

// Choice 9 is the scripted day end at 99 minutes, so the pause must end 5940 seconds after now.
TEST_F(StatusBarMenuTest, DayEndEntryPausesForTheMinutesUntilTheDayEnds)
{
    StatusBarMenu item(figures.started(), services);
    pauseEntry(item, 9)->trigger();
    EXPECT_EQ(figures.store().privateModeEndTime(), figures.clock.now() + 99 * 60);
}

// Store changes made without the menu still reach it through the notifications the item observes.
TEST_F(StatusBarMenuTest, PauseFromElsewhereSwapsTheEntryToo)
{
    StatusBarMenu item(figures.started(), services);
    figures.store().enterPrivateModeFor(5);
    EXPECT_EQ(item.menu().actions().at(1)->text(), Localizer::text("menubar.pause.stop"));
    figures.store().exitPrivateMode();
    EXPECT_EQ(item.menu().actions().at(1)->text(), Localizer::text("menubar.pause.start"));
}

// Index 0 posts showMainWindow through the notification center, and index 3 goes to services.quit.
TEST_F(StatusBarMenuTest, ShowWindowAndQuit)
{
    StatusBarMenu item(figures.started(), services);
    // The spy records every posted notification, and the first argument of each record is the
    // notification's name.
    QSignalSpy posted(&figures.center, &NotificationCenter::posted);
    item.menu().actions().at(0)->trigger();
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted.at(0).at(0).toString(), Notifications::showMainWindow);
    item.menu().actions().at(3)->trigger();
    EXPECT_EQ(quits, 1);
}

// Only a Trigger activation opens the window, and only while the store setting allows it.
TEST_F(StatusBarMenuTest, ClickOpensTheMainWindowOnlyWhenTheSettingSaysSo)
{
    StatusBarMenu item(figures.started(), services);
    QSignalSpy posted(&figures.center, &NotificationCenter::posted);
    item.onActivated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(posted.size(), 1);
    // Other activations (the host's own menu) never open the window.
    item.onActivated(QSystemTrayIcon::Context);
    EXPECT_EQ(posted.size(), 1);

    figures.store().setMenuBarItemOpensApp(false);
    posted.clear();
    item.onActivated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(posted.size(), 0);
    item.menu().hide();
    // Either way the menu still offers the main window.
    EXPECT_EQ(item.menu().actions().at(0)->text(), Localizer::text("menubar.show-window"));
}

TEST_F(StatusBarMenuTest, RedrawsOnEveryNotificationItObserves)
{
    StatusBarMenu item(figures.started(), services);
    EXPECT_EQ(item.look().figure, "60%");
    // At 3000 / 3000 the figure becomes a three-digit percent, which the look rules set at font
    // size 11 instead of 12.
    figures.setTotals(3000, 0, 0);
    figures.center.post(Notifications::todayTotalsUpdated);
    EXPECT_EQ(item.look().figure, "100%");
    EXPECT_EQ(item.look().fontPixelSize, 11);

    // Mode 7 shows the total duration, and 3000 seconds is 50 minutes, written "00:50".
    figures.store().setMenuBarTextMode(7);
    EXPECT_EQ(item.look().figure, "00:50");

    // Fifty minutes of the two hours of the low limit.
    figures.center.post(Notifications::idleStateChanged);
    // This is the rank-0 colour for a light panel in the look tests.
    EXPECT_EQ(item.look().figureColor.name().toUpper(), "#8B0113");
    figures.store().setDynamicMenuBarColor(false);
    // With the dynamic colour off, a light panel gets the plain black figure.
    EXPECT_EQ(item.look().figureColor.name().toUpper(), "#000000");

    // Outside the observed hours: closed pictogram, plain colour.
    figures.store().setDynamicMenuBarColor(true);
    figures.store().setHoursToObserve(TimeRange{0, 3600, 11, 0, 86399});
    // Leaving the observed hours closes the pictogram even though no pause is running.
    EXPECT_TRUE(item.look().trackingOff);
    EXPECT_EQ(item.look().figureColor.name().toUpper(), "#000000");

    // The panel turning dark reaches the item as a palette change.
    figures.store().setHoursToObserve(TimeRange{0, 86399, 10, 0, 86399});
    // Setting dark only changes what the callback answers. The item learns of it only when the
    // palette-change event below is sent to the application.
    dark = true;
    QEvent paletteChange(QEvent::ApplicationPaletteChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &paletteChange);
    // This is the dark-panel counterpart of the rank colour checked above.
    EXPECT_EQ(item.look().figureColor.name().toUpper(), "#FF6F82");
}

// The icon must not be replaced when a notification leaves the look unchanged.
TEST_F(StatusBarMenuTest, AnUnchangedLookKeepsThePictureItHas)
{
    StatusBarMenu item(figures.started(), services);
    ASSERT_NE(item.statusItem(), nullptr);
    // QIcon::cacheKey identifies the icon's contents, so an equal key afterwards means no new icon
    // was set.
    const qint64 shown = item.statusItem()->icon().cacheKey();
    // Every new picture makes the panel draw the item again: the same look sends none.
    for (const QString& name : {Notifications::dynamicMenuBarColorStateChanged, Notifications::idleStateChanged,
                                Notifications::observingSettingsChanged, Notifications::todayTotalsUpdated,
                                Notifications::privateModeStateChanged, Notifications::productivityDisplayStateChanged})
        figures.center.post(name);
    EXPECT_EQ(item.statusItem()->icon().cacheKey(), shown);

    // A real change in the figure must produce a new icon and keep the tool tip in step.
    figures.setTotals(3000, 0, 0);
    EXPECT_EQ(item.look().figure, "100%");
    EXPECT_NE(item.statusItem()->icon().cacheKey(), shown);
    EXPECT_EQ(item.statusItem()->toolTip(), item.look().toolTip);
}

// Idle alone leaves tracking on. It turns off only once a current record is being timed.
TEST_F(StatusBarMenuTest, IdleWhileTimingClosesThePictogramIdleWithoutRecordDoesNot)
{
    StatusBarMenu item(figures.started(), services);
    figures.setIdle(true);
    figures.center.post(Notifications::idleStateChanged);
    EXPECT_FALSE(item.look().trackingOff);
    // Any current record counts as something being timed. Its contents do not matter here.
    figures.store().setCurrentRecord(SingleHistoryRecord(ActivityRecord(
        1, *Title::titleWithText(QStringLiteral("x"), TitleSource::windowTitle),
        AppRecord(-1, QStringLiteral("org.example"), QStringLiteral("x"), 1, true, false, false), 1, false)));
    figures.center.post(Notifications::idleStateChanged);
    EXPECT_TRUE(item.look().trackingOff);
}

// Opening the menu turns on the highlighted look and nothing more.
TEST_F(StatusBarMenuTest, OpenMenuDrawsTheFigureWhiteOnAHighlight)
{
    StatusBarMenu item(figures.started(), services);
    QSignalSpy posted(&figures.center, &NotificationCenter::posted);
    // The setting that makes a click open the app is on, so the zero posts below show that opening
    // the menu does not count as a click.
    ASSERT_TRUE(figures.store().menuBarItemOpensApp());
    // Emitting the signal by hand stands in for the menu opening, with no need for a shown menu or
    // an event loop.
    emit item.menu().aboutToShow();
    // Opening the menu neither empties it nor opens the window: hosts that only ever open the menu
    // still reach every entry.
    EXPECT_EQ(item.menu().actions().size(), 4);
    EXPECT_EQ(posted.size(), 0);
    EXPECT_TRUE(item.menuIsOpen());
    EXPECT_TRUE(item.look().highlighted);
    EXPECT_EQ(item.look().figureColor.name().toUpper(), "#FFFFFF");
    emit item.menu().aboutToHide();
    EXPECT_FALSE(item.menuIsOpen());
    // Once the menu closes, the figure returns to its rank or plain colour.
    EXPECT_NE(item.look().figureColor.name().toUpper(), "#FFFFFF");
}

} // namespace

namespace {

TEST(PauseChoices, StandardTableGivesLabelsAndMinutes)
{
    // TestSupport::localTime gives seconds, which are scaled by 1000 for the clock. The clock
    // reads 10:00 on a weekday.
    const FakeClock clock(TestSupport::localTime(2025, 3, 3, 10) * 1000);
    const PauseChoices choices = PauseChoices::standard(clock);
    EXPECT_EQ(choices.name(1), Localizer::text("common.pause.duration.5m"));
    EXPECT_EQ(choices.name(9), Localizer::text("common.pause.duration.day-end"));
    EXPECT_FALSE(choices.name(10).has_value());
    // The second argument is the day start in seconds since midnight: 18000 is 05:00. Choices 1
    // and 8 are fixed lengths of 5 and 360 minutes.
    EXPECT_EQ(choices.minutes(1, 18000), 5);
    EXPECT_EQ(choices.minutes(8, 18000), 360);
    // 10:00 with the day starting at 05:00: 19 hours left.
    EXPECT_EQ(choices.minutes(9, 18000), 19 * 60);
}

} // namespace

namespace {

// With no settings store there is nothing to read, so the item falls back to tracking off and a
// plain light-panel colour.
TEST_F(StatusBarMenuTest, WithoutSettingsStoreTheItemShowsTrackingOffAndStillOffersTheWindow)
{
    StatusBarMenu item(figures.startWithoutState(), services);
    EXPECT_TRUE(item.look().trackingOff);
    EXPECT_EQ(item.look().figureColor.name().toUpper(), "#000000");
    EXPECT_EQ(item.menu().actions().size(), 4);
    // Nothing to pause: the entry does nothing.
    item.onPauseStartOption(1);
    EXPECT_EQ(item.menu().actions().at(1)->text(), Localizer::text("menubar.pause.start"));
    QSignalSpy posted(&figures.center, &NotificationCenter::posted);
    // Opening the window needs only the notification center, so it still works without a store.
    item.onActivated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(posted.size(), 1);
}

} // namespace

namespace {

TEST_F(StatusBarMenuTest, PanelDarknessFollowsTheApplicationPalette)
{
    // A null darkPanel makes the item judge the panel from the application palette instead.
    services.darkPanel = nullptr;
    // The application palette is global, so it is saved here and restored at the end for the tests
    // that follow. EXPECT failures do not return early, so the restore always runs.
    const QPalette before = QApplication::palette();
    QPalette light = before;
    // A light grey Window colour stands for a light panel.
    light.setColor(QPalette::Window, QColor(239, 239, 239));
    QApplication::setPalette(light);
    // Rank 0 gives the distractive colour, so the light and dark results differ in a way the test
    // can see.
    figures.setRank(0);
    StatusBarMenu item(figures.started(), services);
    EXPECT_EQ(item.look().figureColor.name().toUpper(), "#8B0113");

    QPalette dark = before;
    // A dark Window colour. Setting the palette alone has to trigger the redraw.
    dark.setColor(QPalette::Window, QColor(35, 35, 35));
    QApplication::setPalette(dark);
    EXPECT_EQ(item.look().figureColor.name().toUpper(), ThemeManager::sharedInstance().distractive().name().toUpper());
    QApplication::setPalette(before);
}

} // namespace
