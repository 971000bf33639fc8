/*
 * Tests the hammer observer inside a real drive, and the pulsers partly on their own, against
 * simulated outputs and an encoder step set by hand. Time moves only when a test advances it, so
 * states and pulse patterns can be checked tick by tick. Calls that touch the drive or a
 * timer-driven pulser go through the drive's thread. Tests that need the drive boot it first,
 * which fixes whether the observer is in use and gives it a digital output pulser.
 */
#include "drive/ums/chammerobserver.h"

#include "drive/testing/umstestsupport.h"
#include "drive/ums/cdrive.h"
#include "drive/ums/chammerpulsers.h"
#include "frame/testing/cassertprobe.h"
#include "drive/umsi/cmsgumshammerforbid.h"
#include "drive/umsi/cmsgumspositionregisterwindow.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "trace/tcsi/ctracearea.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace UMS;
using Strings = std::vector<std::string>;

// Writes condition item messages into the shared log as "item <id> <0 or 1>", so they can be
// picked out from its other entries.
class CItems : public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver {
public:
    explicit CItems(UMS::test::CLog& log)
        : mLog(log)
    {
    }
    void onMessage(const CCVI::CMsgCCVConditionItemStateChanged& m) override
    {
        mLog.add("item " + std::to_string(m.mItemId) + (m.mFulFilled ? " 1" : " 0"));
    }

private:
    UMS::test::CLog& mLog;
};

// The drive with a hammer observer in use; its pulser drives "doHammer".
class HammerTest : public UMS::test::CDriveTest {
protected:
    void SetUp() override
    {
        CDriveTest::SetUp();
        mMotor = &addOutput("aoMainMotor", 1200);
        addOutput("doMainMotorBrake");
        mHammer = &addOutput("doHammer");
        addPoint("diSpeed2", &mSpeed);
        addPoint("IO_MachinePosition", &mPosition);
    }
    void TearDown() override
    {
        // The drive and the message objects are destroyed on the thread they were made on, and
        // before the base class takes down its surroundings.
        onThread([this] {
            mDrive.reset();
            mItems.reset();
            mWindows.reset();
        });
        CDriveTest::TearDown();
    }
    void boot(bool inUse)
    {
        onThread([&] {
            mItems = std::make_unique<CItems>(mLog);
            mWindows = std::make_unique<CMsgUMSPositionWindowReachedSender>();
            mDrive = std::make_unique<CDrive>(thread());
            UMS::test::useRpmCalibration(*mDrive);
            // The observer has to exist before it can be set up, and use and pulser have to be set
            // before the drive's initialise step, which reads both.
            mDrive->createObservers();
            CHammerObserver* hammer = mDrive->getHammerObserver();
            hammer->mInUse = inUse;
            // The observer takes ownership through setPulser, so the fixture does not delete this
            // pulser.
            auto* pulser = new CPulseByDigitalOut(mDrive.get());
            pulser->mDigitalOut = "doHammer";
            hammer->setPulser(pulser);
            mDrive->initialize(SYMI::CConfirmationTokenPtr());
        });
        // Drops what the start-up logged, so a test sees only its own entries.
        mLog.take();
    }
    void run(std::int32_t speed)
    {
        onThread([&] { mDrive->setSpeed(speed, 0); });
        // Gives the drive time to act on the new speed before the test looks at the state or the
        // motor.
        oxf::test::advance(std::chrono::milliseconds(400));
    }
    void window(bool in)
    {
        onThread([&] { mWindows->send(std::string(CHammerObserver::kWindowName), in, 1, 0); });
    }
    // Reads the name on the drive's thread, where the chart changes state, and hands back a copy.
    std::string state()
    {
        std::string name;
        onThread([&] { name = mDrive->getHammerObserver()->getStateName(); });
        return name;
    }

    using CMsgUMSPositionWindowReachedSender = UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender;
    UMS::test::COutputPoint* mMotor = nullptr;
    UMS::test::COutputPoint* mHammer = nullptr;
    UMS::test::CInputPoint mSpeed;
    UMS::test::CPositionPoint mPosition;
    std::unique_ptr<CDrive> mDrive;
    std::unique_ptr<CItems> mItems;
    std::unique_ptr<CMsgUMSPositionWindowReachedSender> mWindows;
};

TEST_F(HammerTest, NotInUseTheObserverStaysDeactivated)
{
    boot(false);
    run(300);
    // The behaviour was not started, so this enter message is dropped instead of leading to Idle.
    window(true);
    oxf::test::advance(std::chrono::milliseconds(200));
    EXPECT_EQ(state(), "deactivated");
    EXPECT_EQ(mMotor->value(), 300);
    // Its area is there before anything is traced to it.
    const TCSI::CTraceArea* area = TCSI::findTraceArea("UMS_CHammerobserver");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->getDefaultLevel(), TCSI::eTraceWarning);
}

TEST_F(HammerTest, AShaftThatStaysOnItsStepIsHammeredAndThenBlocked)
{
    boot(true);
    run(150);
    EXPECT_EQ(state(), "outWindow");
    window(true);
    EXPECT_EQ(state(), "Idle");
    // Moving: no hammer.
    for (int i = 1; i <= 3; ++i) {
        // The step changes before each 50 ms tick, so every check finds a value different from the
        // last: 0 to 1, 1 to 2, 2 to 3.
        mPosition.step = i;
        oxf::test::advance(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(state(), "Idle");
    // The step stays at 3 for one more tick, which is enough to count as stuck.
    oxf::test::advance(std::chrono::milliseconds(50));
    EXPECT_EQ(state(), "Hammer");
    // The drive stands for the pulses.
    oxf::test::settle();
    EXPECT_EQ(mMotor->value(), 0);
    std::string pulses;
    for (int i = 0; i < 5; ++i) {
        oxf::test::advance(std::chrono::milliseconds(10));
        pulses += mHammer->value() == 1 ? '1' : '0';
    }
    // One sample per 10 ms tick with the default interval 43 and weight 15: the counter reads 10
    // (low), 20, 30, 40 (high), then 50 wraps to 0 (low).
    EXPECT_EQ(pulses, "01110");

    mLog.take();
    // With the 50 ms sampled above this passes TimeoutHammerMs, 3000 ms by default.
    oxf::test::advance(std::chrono::milliseconds(3000));
    EXPECT_EQ(state(), "HammerTimeOut");
    EXPECT_EQ(mExceptions.take(), (Strings { "28 Blocked in HammerMode" }));
    Strings items;
    for (const std::string& entry : mLog.take())
        if (entry.rfind("item", 0) == 0)
            items.push_back(entry);
    // Item 38 is the "main drive unblocked" condition, reported as not fulfilled.
    EXPECT_EQ(items, (Strings { "item 38 0" }));
    // The pulses ended and the drive drives again.
    oxf::test::advance(std::chrono::milliseconds(200));
    EXPECT_EQ(mHammer->value(), 0);
    // The drive runs again because leaving Hammer stops the pulser, and that ends the drive's
    // hammer mode.
    EXPECT_EQ(mMotor->value(), 150);

    window(false);
    EXPECT_EQ(state(), "outWindow");
}

TEST_F(HammerTest, ForbiddingStopsTheHammerAndPermittingObservesAgain)
{
    boot(true);
    run(150);
    window(true);
    // The step stays at 0, so the first tick at 50 ms already starts the hammer; the rest is far
    // below the 3000 ms time-out.
    oxf::test::advance(std::chrono::milliseconds(100));
    EXPECT_EQ(state(), "Hammer");
    onThread([] { UMSI::CMsgUMSHammerForbid::Sender().send(true); });
    EXPECT_EQ(state(), "forbiddenObserve");
    EXPECT_EQ(mHammer->value(), 0);
    onThread([] { UMSI::CMsgUMSHammerForbid::Sender().send(false); });
    // The shaft has not left the window, yet observing starts afresh in outWindow and waits for a
    // new enter message.
    EXPECT_EQ(state(), "outWindow");
    // A reverse or slow request ends the observing.
    run(-150);
    EXPECT_EQ(state(), "deactivated");
}

TEST_F(HammerTest, TheEnabledPulserStartsHighAfterItsDelayAndStopsBothOutputs)
{
    UMS::test::COutputPoint& enable = addOutput("doHammerEnable");
    std::unique_ptr<CPulseByDigitalOutEnable> pulser;
    onThread([&] {
        // A null drive is allowed: the pulser then only switches its outputs.
        pulser = std::make_unique<CPulseByDigitalOutEnable>(nullptr);
        pulser->mDigitalOut = "doHammer";
        pulser->mEnable = "doHammerEnable";
        // A failing ASSERT_TRUE returns from the lambda only, so the checks after it still run.
        ASSERT_TRUE(pulser->initialize());
        pulser->startPulse();
    });
    EXPECT_EQ(enable.value(), 1);
    EXPECT_EQ(mHammer->value(), 1);
    // The delay of 10 ms changes nothing; then each interval of 43 ms
    // begins high for its weight of 15 ms.
    std::string pulses;
    for (int i = 0; i < 7; ++i) {
        oxf::test::advance(std::chrono::milliseconds(10));
        pulses += mHammer->value() == 1 ? '1' : '0';
    }
    // The first sample is the end of the delay, with the output still high from the start. The
    // following ticks use counters 0 and 10 (high), 20, 30 and 40 (low), then 50 wraps to 0
    // (high).
    EXPECT_EQ(pulses, "1110001");
    onThread([&] { pulser->stopPulse(); });
    EXPECT_EQ(enable.value(), 0);
    EXPECT_EQ(mHammer->value(), 0);
    onThread([&] { pulser.reset(); });
}

TEST_F(HammerTest, TheFpgaPulserWritesItsCountsOnce)
{
    for (const char* name : { "doPWMHammerMode5", "doPWMHammerIntervalL", "doPWMHammerIntervalH", "doPWMHammerWeightL",
             "doPWMHammerWeightH" })
        addOutput(name, 255);
    CPulseByFpga pulser;
    EXPECT_TRUE(pulser.initialize());
    // 43 ms gives 43 × 66000 / 4096 = 692 counts, which is 2 × 256 + 180. 15 ms gives 241, so its
    // high part is 0.
    EXPECT_EQ(mOutputs["doPWMHammerIntervalL"]->value(), 180);
    EXPECT_EQ(mOutputs["doPWMHammerIntervalH"]->value(), 2);
    EXPECT_EQ(mOutputs["doPWMHammerWeightL"]->value(), 241);
    EXPECT_EQ(mOutputs["doPWMHammerWeightH"]->value(), 0);
    pulser.startPulse();
    EXPECT_EQ(mOutputs["doPWMHammerMode5"]->value(), 1);
    pulser.stopPulse();
    EXPECT_EQ(mOutputs["doPWMHammerMode5"]->value(), 0);

    // One missing count output is enough to make the pulser unusable, even though the mode output
    // is there.
    mPoints->unregisterIOPoint("doPWMHammerWeightH");
    CPulseByFpga incomplete;
    EXPECT_FALSE(incomplete.initialize());
}

TEST_F(HammerTest, APulserStartedWithoutItsOutputReportsItsRecords)
{
    // Only a pulser whose outputs were all found is started; the records
    // name the pulser's class and line.
    OSSWin32::CAssertProbe probe;
    CPulseByFpga fpga;
    fpga.startPulse();
    fpga.stopPulse();
    std::unique_ptr<CPulseByDigitalOutEnable> enabled;
    onThread([&] {
        enabled = std::make_unique<CPulseByDigitalOutEnable>(nullptr);
        enabled->startPulse();
        enabled->stopPulse();
        enabled.reset();
    });
    // The FPGA pulser records both start and stop, the enable pulser only its start, which makes
    // three records. The lines are fixed numbers given in the assertions, so they do not move when
    // the source is edited.
    EXPECT_EQ(probe.files(), (Strings { "cpulsebyfpga", "cpulsebyfpga", "cpulsebydigitaloutenable" }));
    EXPECT_EQ(probe.lines(), (std::vector<std::int32_t> { 217, 224, 500 }));
}

TEST_F(HammerTest, AnUnknownPulserIsAnErrorOfTheRecord)
{
    boot(false);
    SERI::IComplexType* created = nullptr;
    // create does not depend on the observer being in use, so booting without use is enough.
    onThread([&] { created = mDrive->getHammerObserver()->create("UMS_CPulseBySpring"); });
    EXPECT_EQ(created, nullptr);
    EXPECT_EQ(takeLines("UMS_CHammerobserver"), (Strings { "2 Unknown Pulser: UMS_CPulseBySpring" }));
}

} // namespace
