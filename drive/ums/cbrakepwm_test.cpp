/*
 * Checks the brake pulses and the overheat supervision together, on a simulated output and test
 * time that is moved by hand. The fixture builds the observer and the PWM chart on the drive's
 * thread, and each call to them goes through onThread as well. The pulse tests read the output,
 * the observer tests the collected exceptions and trace lines.
 */
#include "drive/ums/cbrakepwm.h"

#include "drive/testing/umstestsupport.h"
#include "drive/ums/cbrakeobserver.h"
#include "drive/umsi/cmsgumsdrivestate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace UMS;
using Strings = std::vector<std::string>;

class BrakeTest : public UMS::test::CDriveTest {
protected:
    void SetUp() override
    {
        CDriveTest::SetUp();
        mBrake = &addOutput("doMainMotorBrake");
        onThread([this] {
            mObserver = std::make_unique<CBrakeObserver>();
            mPwm = std::make_unique<CBrakePWM>(thread());
            mPwm->setBrake(mBrake, mObserver.get());
            mPwm->startBehavior();
        });
    }
    void TearDown() override
    {
        onThread([this] {
            // The chart goes first, as it holds a plain pointer to the observer.
            mPwm.reset();
            mObserver.reset();
        });
        CDriveTest::TearDown();
    }

    // The brake output at each 10 ms tick from the start.
    std::string pattern(std::int32_t duty, int ticks)
    {
        std::string seen;
        onThread([&] { mPwm->startBrake(duty); });
        for (int i = 0; i < ticks; ++i) {
            // The output is read before the time moves on, so the first character shows the brake
            // right after the start.
            seen += mBrake->value() == 1 ? '1' : '0';
            oxf::test::advance(std::chrono::milliseconds(10));
        }
        // Back to NotBraking, so that the next pattern begins with a fresh on phase.
        onThread([&] { mPwm->stopBrake(); });
        return seen;
    }

    UMS::test::COutputPoint* mBrake = nullptr;
    std::unique_ptr<CBrakeObserver> mObserver;
    std::unique_ptr<CBrakePWM> mPwm;
};

TEST_F(BrakeTest, TheDutyGivesTheTicksOnAndOff)
{
    // 30 gives 3 on-ticks and 7 off-ticks, each phase one tick longer: 4 on and 8 off, twice in 24
    // ticks.
    EXPECT_EQ(pattern(30, 24), "111100000000111100000000");
    EXPECT_EQ(mBrake->value(), 0);
    // Below 10 % the brake is still on one tick in twelve.
    EXPECT_EQ(pattern(5, 12), "100000000000");
}

TEST_F(BrakeTest, AFullDutyKeepsTheBrakeOnAndCountsNothing)
{
    onThread([&] { mPwm->startBrake(100); });
    // Longer than the 30000 ms allowed, so counted ticks would have raised an overheat.
    oxf::test::advance(std::chrono::milliseconds(35000));
    EXPECT_EQ(mBrake->value(), 1);
    EXPECT_TRUE(mExceptions.take().empty());
    onThread([&] { mPwm->stopBrake(); });
    EXPECT_EQ(mBrake->value(), 0);
}

TEST_F(BrakeTest, MoreBrakeTimeThanAllowedIsAnOverheatOnceAndAgainAtEachDriveState)
{
    // The limit itself and the first value above it. Three ticks follow, and only the first of
    // them may raise the exception.
    for (const std::int32_t ms : { 30000, 30001 }) {
        SCOPED_TRACE(ms);
        onThread([&] { mObserver->addBrakeTime(ms); });
        oxf::test::advance(std::chrono::milliseconds(3000));
        EXPECT_EQ(mExceptions.take(), ms > 30000 ? Strings { "28 Brake OverHeat" } : Strings {});
        // The negative time goes into a later slot and brings the sum back to 0, which also clears
        // the overheat flag at the next tick.
        onThread([&] { mObserver->addBrakeTime(-ms); });
        oxf::test::advance(std::chrono::milliseconds(1000));
    }
    onThread([&] { mObserver->addBrakeTime(40000); });
    oxf::test::advance(std::chrono::milliseconds(1000));
    mExceptions.take();
    onThread([] { UMSI::CMsgUMSDriveState::Sender().send(1); });
    EXPECT_EQ(mExceptions.take(), (Strings { "28 Brake OverHeat" }));
    EXPECT_EQ(takeLines("UMS_CBrakeObserver").back(), "2 Main Motor Blocked: Brake Overheat");
}

TEST_F(BrakeTest, TheObservingTimeIsKeptWithinTheRing)
{
    const std::pair<std::int32_t, std::int32_t> cases[] = { { 0, 1 }, { 5000, 1000 }, { 60, 60 } };
    for (const auto& [configured, kept] : cases) {
        onThread([&] {
            mObserver->mObservingTimeS = configured;
            mObserver->checkConfiguration();
        });
        EXPECT_EQ(mObserver->mObservingTimeS, kept);
    }
    // The 60 lies within the ring and leaves no trace line.
    EXPECT_EQ(takeLines("UMS_CBrakeObserver"),
        (Strings { "2 ObservingTimeS 0 out of 1 to 1000, 1 taken", "2 ObservingTimeS 5000 out of 1 to 1000, 1000 taken" }));
}

} // namespace
