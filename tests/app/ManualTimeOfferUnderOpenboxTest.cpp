// The real program under openbox offers manual time when the user comes back after idle time, and the
// first keys typed are what ends the idle time: the offer comes while the user types, in another
// program or in one of this program's own windows. It comes up above the window in front, which keeps
// the focus, and every key typed there still arrives there; a click on the offer gives it the keyboard.
// The user comes back moments after the program found them idle: the offer comes all the same.
#include "ControlPlaces.h"
#include "ProgramUnderOpenbox.h"
#include "TestNames.h"
#include "TypingTarget.h"

#include "core/Localizer.h"

#include <xcb/xcb.h>

#include <csignal>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr uint32_t controlKeysym = 0xffe3;

// Where the user types when the offer comes.
enum class TypingPlace {
    // Another program's window.
    anotherProgram,
    // The number field of this program's window of a new invoice.
    invoiceNumber,
};

struct TypingCase {
    const char* name;
    TypingPlace place;
    friend void PrintTo(const TypingCase& typing, std::ostream* out) { *out << typing.name; }
};

class ManualTimeOfferUnderOpenboxTest : public ProgramUnderOpenbox, public ::testing::WithParamInterface<TypingCase> {
protected:
    void SetUp() override
    {
        ProgramUnderOpenbox::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        offerManualTimeAfterAMinuteAway();
    }

    void TearDown() override
    {
        stopIfRunning(program.get());
        ProgramUnderOpenbox::TearDown();
    }

    // Opens the place the user types in and gives the window that has the keys there.
    void openTypingPlace(xcb_window_t main, std::optional<xcb_window_t>& typedIn)
    {
        switch (GetParam().place) {
        case TypingPlace::anotherProgram:
            notes = std::make_unique<TypingTarget>(server.display(), uint32_t(QCoreApplication::applicationPid()));
            ASSERT_TRUE(notes->isConnected());
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return activeWindow() == notes->window() && notes->hasTheKeyboard(); }, 10000));
            typedIn = notes->window();
            return;
        case TypingPlace::invoiceNumber: {
            const ControlPlace number = invoiceNumberFieldPlace();
            const ControlPlace newInvoice = newInvoiceButtonPlace();
            ASSERT_NO_FATAL_FAILURE(openNewInvoice(main, newInvoice.windowSize, newInvoice.centre, typedIn));
            ASSERT_TRUE(QTest::qWaitFor([&] { return areaOf(*typedIn).size() == number.windowSize; }, 10000));
            // Into the number field, its proposed number selected: what is typed replaces it.
            clickAt(*typedIn, number.centre);
            ASSERT_TRUE(programPing().roundTrip(*typedIn));
            harness->press({controlKeysym}, 'a');
            return;
        }
        }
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
    std::unique_ptr<TypingTarget> notes;
};

TEST_P(ManualTimeOfferUnderOpenboxTest, TheOfferComesUpAboveTheWindowInFrontWhichKeepsEveryKey)
{
    std::optional<xcb_window_t> main;
    ASSERT_NO_FATAL_FAILURE(launchUntilTheMainWindowIsActive(program, main));
    std::optional<xcb_window_t> typedIn;
    ASSERT_NO_FATAL_FAILURE(openTypingPlace(*main, typedIn));

    // A minute without input: the program finds the user away. Its passes go on a quarter of a second
    // apart; the user comes back a second or two later.
    const QString awayLine = QStringLiteral("Not tracking – idle for");
    ASSERT_TRUE(QTest::qWaitFor([&] { return logText().count(awayLine) >= 6; }, 240000)) << logText().toStdString();

    // Back: the first keys end the idle time, and the program offers manual time while the user types.
    std::vector<uint8_t> typed = type("qwe");
    const QString title = Localizer::text(QStringLiteral("manual-time.window.title"));
    std::optional<xcb_window_t> offer;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (offer = managedWindowTitled(title)).has_value(); }, 15000))
        << logText().toStdString();
    EXPECT_TRUE(logText().contains(QStringLiteral("Offering manual time for")));
    EXPECT_FALSE(logText().contains(QStringLiteral("Wrong last idle time range")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return isAbove(*offer, *typedIn); }, 10000))
        << "the offer is under the window in front";

    // Keys typed after the offer came up still go where the user types, which keeps the focus.
    const std::vector<uint8_t> typedLater = type("rtyuiopas");
    typed.insert(typed.end(), typedLater.cbegin(), typedLater.cend());
    ASSERT_TRUE(programPing().roundTrip(*offer));
    EXPECT_EQ(activeWindow(), typedIn);
    EXPECT_TRUE(isViewable(*offer));
    EXPECT_TRUE(isAbove(*offer, *typedIn));
    if (notes) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return notes->keysPressed().size() >= typed.size(); }, 10000))
            << notes->keysPressed().size() << " of " << typed.size() << " keys arrived";
        EXPECT_EQ(notes->keysPressed(), typed);
        EXPECT_TRUE(notes->hasTheKeyboard());
    }
    saveScreen(QStringLiteral("manual-time-offer-above-%1.png").arg(QString::fromLatin1(GetParam().name)));

    // A click on the offer gives it the keyboard.
    const QRect area = areaOf(*offer);
    harness->click(area.center().x(), area.top() + 8);
    EXPECT_TRUE(QTest::qWaitFor([&] { return activeWindow() == offer; }, 10000));
    if (notes) {
        EXPECT_FALSE(notes->hasTheKeyboard());
    }

    // Ended without asking, the invoice names the number it holds: every key typed.
    if (GetParam().place == TypingPlace::invoiceNumber) {
        ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
        ASSERT_TRUE(program->waitForFinished(15000));
        EXPECT_TRUE(logText().contains(QStringLiteral("not saved: the new invoice \"qwertyuiopas\" without a project")))
            << logText().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(TypingIn, ManualTimeOfferUnderOpenboxTest,
                         ::testing::Values(TypingCase{"AnotherProgram", TypingPlace::anotherProgram},
                                           TypingCase{"TheInvoicesNumber", TypingPlace::invoiceNumber}),
                         TestNames::ByName());

} // namespace
