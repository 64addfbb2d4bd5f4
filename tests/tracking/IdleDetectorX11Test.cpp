#include "IdleTestSupport.h"

#include "../platform/X11Fixture.h"

#include "platform/X11InputSource.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The detector over the real input layer of a private X server, with XTest playing the user.
class IdleDetectorX11Test : public X11Fixture {
protected:
    void SetUp() override
    {
        X11Fixture::SetUp();
        if (HasFatalFailure())
            return;
        input = std::make_unique<X11InputSource>(server.display());
        rig = std::make_unique<IdleRig>(*input);
        ASSERT_NE(rig->detector, nullptr);
    }

    std::unique_ptr<X11InputSource> input;
    std::unique_ptr<IdleRig> rig;
};

} // namespace

TEST_F(IdleDetectorX11Test, SystemIdleTimeGrowsWithoutInputAndFallsBackAfterAKeyPress)
{
    rig->state->setMouseKeyboardMode(false);
    harness->pressAndReleaseKey();
    EXPECT_EQ(rig->detector->idleDuration(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig->detector->idleDuration() >= 2; }, 10000));
    EXPECT_GE(rig->detector->lastIdleDuration(), 2);

    harness->pressAndReleaseKey();
    EXPECT_EQ(rig->detector->idleDuration(), 0);
    EXPECT_GE(rig->detector->lastIdleDuration(), 2) << "the length of the idle period stays readable";
}

TEST_F(IdleDetectorX11Test, AKeyReleaseInAnyApplicationResetsTheKeyboardIdleTime)
{
    ASSERT_TRUE(input->isWatchingKeys());
    harness->movePointerTo(0, 0);
    rig->clock.advance(600);
    EXPECT_EQ(rig->detector->idleDuration(), 600);

    QSignalSpy releases(input.get(), &InputSource::keyReleased);
    harness->pressAndReleaseKey(40);
    ASSERT_TRUE(releases.wait(5000));
    EXPECT_EQ(rig->detector->idleDuration(), 0);
}

TEST_F(IdleDetectorX11Test, APointerMoveOfSixPixelsResetsTheIdleTimeWhereFiveDoNot)
{
    harness->movePointerTo(200, 200);
    rig->detector->idleDuration(); // the pointer's starting place
    rig->clock.advance(200);

    harness->movePointerTo(205, 200);
    EXPECT_EQ(rig->detector->idleDuration(), 200);
    harness->movePointerTo(206, 200);
    EXPECT_EQ(rig->detector->idleDuration(), 0);
}

TEST_F(IdleDetectorX11Test, AnActiveScreenSaverMakesTheUserIdle)
{
    rig->categories.add(7, false);
    rig->trackActivity(7);
    EXPECT_FALSE(rig->detector->idle());
    xcb_force_screen_saver(harness->connection(), XCB_SCREEN_SAVER_ACTIVE);
    harness->roundTrip();
    EXPECT_TRUE(rig->detector->idle());
}
