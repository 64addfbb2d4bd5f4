// The real program under openbox offers manual time while an invoice of a project is open whose first tax,
// a percentage, holds "7.5x". The offer stays above the other windows, yet every question the program asks
// comes up above it, whole and where it can be answered: quitting with Ctrl+Q in the main window asks
// whether to quit, then about the invoice, whose Finalize is refused by a message about the tax. Once the
// last is answered, the quit has ended with all three windows there, and the offer is above the others
// again, the keys left where they were; a click on it and Return book its stretch.
#include "Keysyms.h"
#include "ProjectInvoiceUnderOpenbox.h"

#include "core/Localizer.h"

#include <QDir>

#include <xcb/xcb.h>

#include <functional>
#include <optional>

namespace {

class QuestionsOverTheOfferUnderOpenboxTest : public ProjectInvoiceUnderOpenbox {
protected:
    void SetUp() override
    {
        ProjectInvoiceUnderOpenbox::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        offerManualTimeAfterAMinuteAway();
    }

    // Does what brings up a question or message over the window, and gives that once it is up: the
    // topmost window, above the offer.
    void bringUpAboveTheOffer(xcb_window_t owner, const std::function<void()>& action,
                              std::optional<xcb_window_t>& question)
    {
        ASSERT_NO_FATAL_FAILURE(bringUpOver(owner, action, question));
        EXPECT_TRUE(isAbove(*question, *offer)) << "the question is under the offer: " << describeWindows();
    }

    qint64 manualSeconds()
    {
        return StoredHistory::spansOf(QDir(programFolder()).filePath(QStringLiteral("UserDatabase.sqlite")),
                                      QStringLiteral("com.pelinor.zentalo.manualactivitywrapper"))
            .seconds;
    }

    std::optional<xcb_window_t> offer;
};

TEST_F(QuestionsOverTheOfferUnderOpenboxTest, EveryQuestionComesUpAboveTheOfferWhichIsAboveAllAgainOnceAnswered)
{
    ASSERT_NO_FATAL_FAILURE(launchUntilTheMainWindowIsActive(program, main));
    ASSERT_NO_FATAL_FAILURE(openNewInvoice());
    ASSERT_NO_FATAL_FAILURE(typeTax("7.5x"));

    // A minute without input: the program finds the user away. A key ends the idle time, and the
    // program offers manual time above the invoice, which keeps the keys.
    const QString awayLine = QStringLiteral("Not tracking – idle for");
    ASSERT_TRUE(QTest::qWaitFor([&] { return logText().count(awayLine) >= 6; }, 240000)) << logText().toStdString();
    harness->press({}, shiftKeysym);
    const QString title = Localizer::text(QStringLiteral("manual-time.window.title"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return (offer = managedWindowTitled(title)).has_value(); }, 15000))
        << logText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return isAbove(*offer, *invoice); }, 10000)) << describeWindows();

    // Ctrl+Q in the main window asks whether to quit; Quit (Return) asks about the invoice; Finalize
    // (Return) is refused by a message about the tax. Each comes up above the offer.
    ASSERT_NO_FATAL_FAILURE(activate(*main));
    std::optional<xcb_window_t> question;
    ASSERT_NO_FATAL_FAILURE(bringUpAboveTheOffer(
        *main, [this] { harness->press({controlKeysym}, 'q'); }, question));
    settledPicture(*question);
    saveScreen(QStringLiteral("quit-question-over-the-offer.png"));
    ASSERT_NO_FATAL_FAILURE(bringUpAboveTheOffer(
        *invoice, [this] { harness->press({}, returnKeysym); }, question));
    settledPicture(*question);
    saveScreen(QStringLiteral("invoice-question-over-the-offer.png"));
    ASSERT_NO_FATAL_FAILURE(bringUpAboveTheOffer(
        *invoice, [this] { harness->press({}, returnKeysym); }, question));
    settledPicture(*question);
    saveScreen(QStringLiteral("refusal-over-the-offer.png"));

    // Answered: the quit has ended, every window still there, and the offer is above the others again
    // without taking the keys.
    harness->press({}, returnKeysym);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isViewable(*question); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return isTopmost(*offer); }, 10000)) << describeWindows();
    EXPECT_TRUE(QTest::qWaitFor([&] { return activeWindow() == invoice; }, 10000)) << describeWindows();
    EXPECT_TRUE(isViewable(*main) && isViewable(*invoice) && isViewable(*offer));
    EXPECT_TRUE(logText().contains(QStringLiteral("Not quitting: InvoiceWindowController stays open")));
    saveScreen(QStringLiteral("offer-above-again.png"));

    // A click gives the offer the keys; Return books the stretch with the first activity chosen.
    const qint64 before = manualSeconds();
    const QRect area = areaOf(*offer);
    harness->click(area.center().x(), area.top() + 8);
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindow() == offer; }, 10000)) << describeWindows();
    harness->press({}, downKeysym);
    harness->press({}, returnKeysym);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isViewable(*offer); }, 10000)) << describeWindows();
    EXPECT_TRUE(QTest::qWaitFor([&] { return manualSeconds() > before; }, 10000)) << logText().toStdString();
}

} // namespace
