// The stored show-window shortcut: what the App pane's recorder stores, and the binder that keeps it
// grabbed on a private X server and brings up the main window when it is pressed.
#include "DesktopPalettes.h"
#include "KitTestSupport.h"
#include "LogCapture.h"
#include "ModelFixture.h"
#include "X11Harness.h"
#include "XvfbServer.h"

#include "core/Notifications.h"
#include "platform/X11GlobalShortcut.h"
#include "settings/GlobalShortcutBinder.h"
#include "settings/GlobalShortcutSetting.h"
#include "settings/ShortcutRecorder.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/ThemeManager.h"

#include <QKeySequenceEdit>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <xcb/xtest.h>

namespace {

// SetUp calls ModelFixture's start() before each test; the tests then use the fixture's model, its
// notification center and its settings file.
class GlobalShortcutTest : public ::testing::Test, public ModelFixture {
protected:
    void SetUp() override { start(); }
};

TEST_F(GlobalShortcutTest, TheShortcutIsStoredAsPortableTextUnderItsKey)
{
    // Counts change notifications, so the test can show that a refused store posts none and an
    // accepted one posts exactly one.
    int changes = 0;
    QObject context;
    center.observe(GlobalShortcutSetting::changedNotification, &context,
                   [&changes](const Notification&) { ++changes; });
    // A modified key is accepted. It is written to the settings file as the text "Ctrl+Alt+Z"
    // under globalShortcutToShow, and reading it back gives the same sequence.
    ASSERT_TRUE(GlobalShortcutSetting::store(*model, QKeySequence(QStringLiteral("Ctrl+Alt+Z"))));
    EXPECT_EQ(settingsFile.onDisk(QStringLiteral("globalShortcutToShow")).toString(), QStringLiteral("Ctrl+Alt+Z"));
    EXPECT_EQ(GlobalShortcutSetting::stored(*model), QKeySequence(QStringLiteral("Ctrl+Alt+Z")));
    EXPECT_EQ(changes, 1);

    // A bare key would be taken from every program: refused, the stored one kept.
    LogCapture log;
    // store returns false. The file still holds Ctrl+Alt+Z and changes stays at 1, so a refusal
    // writes nothing and notifies no one.
    EXPECT_FALSE(GlobalShortcutSetting::store(*model, QKeySequence(QStringLiteral("Z"))));
    EXPECT_EQ(settingsFile.onDisk(QStringLiteral("globalShortcutToShow")).toString(), QStringLiteral("Ctrl+Alt+Z"));
    EXPECT_EQ(changes, 1);

    // An empty sequence counts as a valid store that clears the setting: the key is removed from
    // the file rather than kept as empty text.
    ASSERT_TRUE(GlobalShortcutSetting::store(*model, QKeySequence()));
    EXPECT_FALSE(settingsFile.onDiskContains(QStringLiteral("globalShortcutToShow")));
}

TEST_F(GlobalShortcutTest, TheRecorderShowsARefusalAndKeepsTheShortcutItHad)
{
    // The recorder is wired to the setting, so the callback's boolean result decides whether a
    // recorded sequence is kept or rolled back.
    ShortcutRecorder recorder;
    recorder.setOnRecorded(
        [this](const QKeySequence& sequence) { return GlobalShortcutSetting::store(*model, sequence); });
    recorder.record(QKeySequence(QStringLiteral("Meta+F2")));
    EXPECT_EQ(recorder.shortcut(), QKeySequence(QStringLiteral("Meta+F2")));
    // Shift+A is refused by the store. The recorder's value and its edit field both fall back to
    // Meta+F2, and the refusal label becomes visible.
    recorder.record(QKeySequence(QStringLiteral("Shift+A")));
    EXPECT_EQ(recorder.shortcut(), QKeySequence(QStringLiteral("Meta+F2")));
    EXPECT_EQ(recorder.field()->keySequence(), QKeySequence(QStringLiteral("Meta+F2")));
    EXPECT_FALSE(recorder.refusal()->isHidden());
    // Clearing goes through the same callback with an empty sequence. It hides the refusal and
    // removes the key from the file.
    recorder.clearButton()->click();
    EXPECT_TRUE(recorder.shortcut().isEmpty());
    EXPECT_TRUE(recorder.refusal()->isHidden());
    EXPECT_FALSE(settingsFile.onDiskContains(QStringLiteral("globalShortcutToShow")));
}

TEST_F(GlobalShortcutTest, TheRecorderFieldIsReadableOnADarkDesktop)
{
    // The dark desktop palette stays in force only while this scoped object lives, that is, for
    // the rest of the test.
    const ScopedDesktopPalette desktop(darkDesktopPalette());
    ShortcutRecorder recorder;
    recorder.showShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+Z")));
    recorder.resize(300, 30);
    // The pixel 4 from the right edge at mid-height sits past any text, so it samples the field's
    // own background, which must be near the theme's item background.
    const QImage image = renderWidget(*recorder.field());
    EXPECT_TRUE(colorNear(image.pixelColor(image.width() - 4, image.height() / 2),
                          ThemeManager::sharedInstance().uiItemBackground()));
    // Counts pixels with lightness under 100 in the left half, where the text is drawn. More than
    // 20 such pixels means the shortcut text was painted dark enough to read.
    int darkText = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width() / 2; ++x)
            darkText += image.pixelColor(x, y).lightness() < 100 ? 1 : 0;
    EXPECT_GT(darkText, 20);
}

TEST_F(GlobalShortcutTest, PressingTheStoredShortcutAnywhereShowsTheMainWindow)
{
    // A private X server, so the key grab and the faked key events reach no real desktop.
    XvfbServer server;
    ASSERT_TRUE(server.start());
    X11Harness harness(server.display());
    ASSERT_TRUE(harness.isConnected());
    ASSERT_TRUE(GlobalShortcutSetting::store(*model, QKeySequence(QStringLiteral("Ctrl+Alt+Z"))));
    // The binder grabs the stored sequence through X11GlobalShortcut on that display. isBound
    // confirms that the grab took effect before any key is faked.
    GlobalShortcutBinder binder(*model, std::make_unique<X11GlobalShortcut>(server.display()));
    ASSERT_TRUE(binder.shortcut().isBound());

    int shown = 0;
    QObject context;
    center.observe(Notifications::showMainWindow, &context, [&shown](const Notification&) { ++shown; });
    // Keycodes of the server's default map: Control_L 37, Alt_L 64, z 52, k 45.
    const auto press = [&harness](std::initializer_list<uint8_t> keys) {
        // Presses every key in order, then releases them in reverse, like a person holding the
        // modifiers down. The events are injected with the XTEST extension.
        for (const uint8_t key : keys)
            xcb_test_fake_input(harness.connection(), XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
            xcb_test_fake_input(harness.connection(), XCB_KEY_RELEASE, *key, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0,
                                0);
        // roundTrip makes the server handle the faked events before the test starts waiting for
        // the notification.
        harness.roundTrip();
    };
    press({37, 64, 52});
    // qWaitFor runs the event loop, so the binder can receive the key event and post
    // showMainWindow.
    ASSERT_TRUE(QTest::qWaitFor([&shown] { return shown == 1; }));

    // A newly stored shortcut is followed at once.
    ASSERT_TRUE(GlobalShortcutSetting::store(*model, QKeySequence(QStringLiteral("Ctrl+Alt+K"))));
    // The old Ctrl+Alt+Z is pressed first: after the rebind it must not count, so only the
    // Ctrl+Alt+K press may raise shown to 2.
    press({37, 64, 52});
    press({37, 64, 45});
    ASSERT_TRUE(QTest::qWaitFor([&shown] { return shown == 2; }));
    // The extra 100 ms lets a late notification from either press arrive, so the final check would
    // catch a third one.
    QTest::qWait(100);
    EXPECT_EQ(shown, 2);
}

} // namespace
