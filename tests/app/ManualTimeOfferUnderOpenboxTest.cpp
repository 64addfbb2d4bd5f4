// The real program under openbox offers manual time when the user comes back after idle time while
// typing into another program: the offer comes up above that program's window, which keeps the focus,
// and every key typed there still arrives there; a click on the offer gives it the keyboard.
#include "ProgramUnderOpenbox.h"
#include "TypingTarget.h"

#include "core/Localizer.h"
#include "platform/UserDefaults.h"

#include <QSettings>

#include <xcb/xcb.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

class ManualTimeOfferUnderOpenboxTest : public ProgramUnderOpenbox {
protected:
    void SetUp() override
    {
        ProgramUnderOpenbox::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        environment.insert(QStringLiteral("ZENTALO_PASS_INTERVAL_MS"), QStringLiteral("250"));
        // Away after a minute without input, and offered manual time for any minute away.
        const std::unique_ptr<QSettings> settings =
            UserDefaults::open(home.filePath(QStringLiteral("config/Zentalo/Zentalo.conf")));
        settings->setValue(QStringLiteral("minutesUntilIdle"), 1);
        settings->setValue(QStringLiteral("idleMinutesBeforeManualTimeWindow"), 1);
        settings->setValue(QStringLiteral("showManualTimeWindowAfterNight"), true);
        settings->sync();
    }

    void TearDown() override
    {
        stopIfRunning(program.get());
        ProgramUnderOpenbox::TearDown();
    }

    // The managed window under that title, shown.
    std::optional<xcb_window_t> shownWindowManagedAs(const QString& title)
    {
        for (const uint32_t window : cardinals(harness->root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) {
            if (isViewable(window) &&
                QString::fromUtf8(text(window, "_NET_WM_NAME", harness->atom("UTF8_STRING"))) == title)
                return window;
        }
        return std::nullopt;
    }

    // Types the letters into whatever has the keyboard; gives their key codes.
    std::vector<uint8_t> type(const char* letters)
    {
        std::vector<uint8_t> typed;
        for (const char* letter = letters; *letter; ++letter) {
            harness->press({}, uint32_t(*letter));
            typed.push_back(harness->keycodeOf(uint32_t(*letter)));
        }
        return typed;
    }

    std::unique_ptr<QProcess> program;
};

TEST_F(ManualTimeOfferUnderOpenboxTest, TheOfferComesUpAboveTheProgramInFrontWhichKeepsItsKeys)
{
    std::optional<xcb_window_t> main;
    ASSERT_NO_FATAL_FAILURE(launchUntilTheMainWindowIsActive(program, main));
    TypingTarget notes(server.display(), uint32_t(QCoreApplication::applicationPid()));
    ASSERT_TRUE(notes.isConnected());
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindow() == notes.window() && notes.hasTheKeyboard(); }, 10000));
    ASSERT_TRUE(waitForLog(QStringLiteral("for Notes - draft"), 30000)) << logText().toStdString();

    // A minute and more without input: the program finds the user away. Its passes go on a quarter of
    // a second apart; after 60 of them it has long taken note, and the time away reaches more than the
    // 10 s before now that an offer leaves out.
    const QString awayLine = QStringLiteral("Not tracking – idle for");
    ASSERT_TRUE(QTest::qWaitFor([&] { return logText().count(awayLine) >= 60; }, 240000)) << logText().toStdString();

    // Back at the notes: the first keys end the idle time, and the program offers manual time.
    std::vector<uint8_t> typed = type("back");
    const QString title = Localizer::text(QStringLiteral("manual-time.window.title"));
    std::optional<xcb_window_t> offer;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (offer = shownWindowManagedAs(title)).has_value(); }, 15000))
        << logText().toStdString();
    EXPECT_TRUE(logText().contains(QStringLiteral("Offering manual time for")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return isAbove(*offer, notes.window()); }, 10000))
        << "the offer is under the window in front";

    // Keys typed after the offer came up still go to the notes, which keep the focus.
    const std::vector<uint8_t> typedLater = type("more");
    typed.insert(typed.end(), typedLater.cbegin(), typedLater.cend());
    ASSERT_TRUE(QTest::qWaitFor([&] { return notes.keysPressed().size() >= typed.size(); }, 10000))
        << notes.keysPressed().size() << " of " << typed.size() << " keys arrived";
    EXPECT_EQ(notes.keysPressed(), typed);
    EXPECT_TRUE(notes.hasTheKeyboard());
    EXPECT_EQ(activeWindow(), notes.window());
    EXPECT_TRUE(isViewable(*offer));
    saveScreen(QStringLiteral("manual-time-offer-above-the-notes.png"));

    // A click on the offer gives it the keyboard.
    const QRect area = areaOf(*offer);
    harness->click(area.center().x(), area.top() + 8);
    EXPECT_TRUE(QTest::qWaitFor([&] { return activeWindow() == offer; }, 10000));
    EXPECT_FALSE(notes.hasTheKeyboard());
}

} // namespace
