/*
 * Checks the popover shown when the clock has jumped behind the stored history and the watcher
 * that asks for accessibility permission. messageText is checked for locale-dependent 12- and
 * 24-hour times and for conversion into the system time zone. The time-jump fixture links a
 * FakeClock, the controller and a CustomPopover around it. Its tests show the popover beside an
 * anchor widget and click its buttons. The accessibility fixture builds a watcher from a trust
 * query, the popover and an anchor provider, and drives it with repeated check calls.
 */
#include "FakeClock.h"
#include "ScopedLocale.h"
#include "TestSupport.h"

#include "core/Clock.h"
#include "shell/base/CustomPopover.h"
#include "shell/kit/StyledButton.h"
#include "shell/popovers/AccessibilityPopoverController.h"
#include "shell/popovers/TimeJumpPopoverController.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Local times, read once the test zone is in place.
qint64 nowTime()
{
    return TestSupport::localTime(2020, 3, 1, 21, 5);
}
qint64 lastRecordTime()
{
    return TestSupport::localTime(2020, 3, 2, 9, 40);
}

TEST(TimeJumpMessage, TwelveHourLocaleShowsAmPmTimes)
{
    const QString message =
        TimeJumpPopoverController::messageText(nowTime(), lastRecordTime(), QLocale(QStringLiteral("en_US")));
    EXPECT_TRUE(message.contains(QStringLiteral("2020-03-01 9:05 PM"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("2020-03-02 9:40 AM"))) << message.toStdString();
    // The current time must appear in the message before the time of the stored record.
    EXPECT_LT(message.indexOf(QStringLiteral("9:05 PM")), message.indexOf(QStringLiteral("9:40 AM")));
    // The stored moment is the start of the latest span, not its end.
    EXPECT_TRUE(message.contains(QStringLiteral("the latest stored record starts at 2020-03-02 9:40 AM")))
        << message.toStdString();
}

TEST(TimeJumpMessage, TwentyFourHourLocaleShowsClockTimes)
{
    const QString message =
        TimeJumpPopoverController::messageText(nowTime(), lastRecordTime(), QLocale(QStringLiteral("de_DE")));
    EXPECT_TRUE(message.contains(QStringLiteral("2020-03-01 21:05"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("2020-03-02 09:40"))) << message.toStdString();
}

TEST(TimeJumpMessage, TimesAreThoseOfTheSystemZone)
{
    // Kolkata is UTC+5:30, so 00:00 and 01:00 UTC must read 05:30 and 06:30.
    TestSupport::ScopedTimeZone zone("Asia/Kolkata");
    const QString message = TimeJumpPopoverController::messageText(TestSupport::utcTime(2020, 3, 1, 0, 0),
                                                                   TestSupport::utcTime(2020, 3, 1, 1, 0),
                                                                   QLocale(QStringLiteral("de_DE")));
    EXPECT_TRUE(message.contains(QStringLiteral("2020-03-01 05:30"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("2020-03-01 06:30"))) << message.toStdString();
}

// Members initialise in declaration order, so clock exists before the controller that is given it,
// and the controller exists before the popover built around it.
class TimeJumpPopoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        anchor.resize(300, 40);
        anchor.show();
        content->setLastRecordTimeStamp(lastRecordTime());
    }

    QWidget anchor;
    // nowTime is in seconds and the clock is given it times 1000, i.e. in milliseconds.
    FakeClock clock{nowTime() * 1000};
    TimeJumpPopoverController* content = new TimeJumpPopoverController(clock);
    CustomPopover popover{content};
};

TEST_F(TimeJumpPopoverTest, MessageIsRebuiltOnEveryShowing)
{
    ScopedLocale locale("de_DE");
    popover.showRelativeToRect(anchor.rect(), &anchor);
    EXPECT_TRUE(content->message()->text().contains(QStringLiteral("2020-03-02 09:40")));
    popover.close();
    QApplication::processEvents();
    // One hour later, 3600 seconds, must turn 09:40 into 10:40 on the next showing, so the text
    // cannot have been kept from the first one.
    content->setLastRecordTimeStamp(lastRecordTime() + 3600);
    popover.showRelativeToRect(anchor.rect(), &anchor);
    EXPECT_TRUE(content->message()->text().contains(QStringLiteral("2020-03-02 10:40")));
}

// shownDuringRemoval starts true, so the last check fails if the callback never records anything.
// The click must hide the popover at once and leave removals at 0. The callback runs only once
// queued events are processed, and by then the popover is no longer visible.
TEST_F(TimeJumpPopoverTest, RemoveClosesAndAsksTheOwnerOnceThePopoverHasGone)
{
    bool shownDuringRemoval = true;
    int removals = 0;
    content->setOnRemoveHistoryCallback([&] {
        ++removals;
        shownDuringRemoval = popover.isVisible();
    });
    popover.showRelativeToRect(anchor.rect(), &anchor);
    QTest::mouseClick(content->removeButton(), Qt::LeftButton);
    EXPECT_FALSE(popover.isVisible());
    EXPECT_EQ(removals, 0);
    QApplication::processEvents();
    EXPECT_EQ(removals, 1);
    EXPECT_FALSE(shownDuringRemoval);
    EXPECT_FALSE(popover.isVisible());
}

// The close button hides the popover without calling the removal callback.
TEST_F(TimeJumpPopoverTest, CloseLeavesHistoryAlone)
{
    int removals = 0;
    content->setOnRemoveHistoryCallback([&] { ++removals; });
    popover.showRelativeToRect(anchor.rect(), &anchor);
    QTest::mouseClick(content->closeButton(), Qt::LeftButton);
    EXPECT_EQ(removals, 0);
    EXPECT_FALSE(popover.isVisible());
}

class AccessibilityWatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        anchor.resize(300, 40);
        anchor.show();
    }

    // A watcher whose backend answers with the flag.
    AccessibilityPermissionWatcher& watcherAsking(const bool& trusted)
    {
        // The trust query captures the caller's flag by reference, so a test can flip it between
        // check calls and the next check sees the new value. The third lambda supplies the anchor
        // widget and the rectangle to show the popover against.
        ownedWatcher = std::make_unique<AccessibilityPermissionWatcher>(
            [&trusted] { return trusted; }, &popover,
            [this] { return std::pair<QWidget*, QRect>(&anchor, anchor.rect()); });
        return *ownedWatcher;
    }

    QWidget anchor;
    AccessibilityPopoverController* content = new AccessibilityPopoverController;
    CustomPopover popover{content};
    // Being declared last, the watcher is destroyed before the popover and the anchor it refers
    // to.
    std::unique_ptr<AccessibilityPermissionWatcher> ownedWatcher;
};

// A backend that already grants permission must leave the popover hidden and the watcher not
// waiting after a check.
TEST_F(AccessibilityWatcherTest, ATrustingBackendNeverShowsThePopover)
{
    bool trusted = true;
    AccessibilityPermissionWatcher& watcher = watcherAsking(trusted);
    watcher.check();
    EXPECT_FALSE(popover.isVisible());
    EXPECT_FALSE(watcher.isWaiting());
}

TEST_F(AccessibilityWatcherTest, ShownWhileUntrustedAndClosedOnceGranted)
{
    bool trusted = false;
    AccessibilityPermissionWatcher& watcher = watcherAsking(trusted);
    watcher.check();
    EXPECT_TRUE(popover.isVisible());
    EXPECT_TRUE(watcher.isWaiting());
    EXPECT_FALSE(content->message()->text().isEmpty());
    // Still untrusted a second later: shown once, still waiting.
    watcher.check();
    EXPECT_TRUE(popover.isVisible());
    trusted = true;
    // Once the flag turns true, the next check closes the popover and ends the waiting.
    watcher.check();
    EXPECT_FALSE(popover.isVisible());
    EXPECT_FALSE(watcher.isWaiting());
}

TEST_F(AccessibilityWatcherTest, TheSettingsButtonRunsTheOpener)
{
    int opened = 0;
    content->setOnShowSettings([&] { ++opened; });
    bool trusted = false;
    AccessibilityPermissionWatcher& watcher = watcherAsking(trusted);
    watcher.check();
    // The settings button needs the popover shown, so a check with an untrusted backend comes
    // first; one click must run the opener exactly once.
    QTest::mouseClick(content->showSettingsButton(), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
}

} // namespace
