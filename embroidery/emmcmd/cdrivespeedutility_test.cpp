/*
 * Checks the speed limits, queue smoothing and ramp length, then the angle and window arithmetic
 * of the signal utility, the move time of a strategy and the speed estimate. Parameters reach the
 * code by being published, and the fixture clears them around each test, so a test that publishes
 * nothing runs on the fallback limits 100 and 1000. Expected values are worked out by hand from
 * the default rates 30000 and 150.
 */
#include "embroidery/emmcmd/cdrivespeedutility.h"

#include "drive/umsi/iwindowdata.h"
#include "embroidery/emmcmd/cdrivespeeditem.h"
#include "embroidery/emmcmd/cdrivespeedparameters.h"
#include "embroidery/emmcmd/cefsignalutility.h"
#include "embroidery/emmcmd/cestimatedrivespeed.h"
#include "embroidery/emmcmd/idrivespeedstrategy.h"
#include "embroidery/testing/publishparameter.h"
#include "frame/symi/erunmodes.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "messaging/testing/msbitestsupport.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"
#include "trace/testing/seritestsupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace {

using EmbroideryTest::publish;
using EMMCmd::TDriveSpeedItems;

// A queue of items with the given speeds; deletes them with itself.
struct CQueue {
    explicit CQueue(const std::vector<std::int32_t>& speeds)
    {
        for (std::int32_t speed : speeds) {
            items.push_back(new EMMCmd::CDriveSpeedItem());
            // Items start at the default speed 100, so the wanted speed is set after the item is
            // in the queue.
            items.back()->setSpeed(speed);
        }
    }
    ~CQueue()
    {
        for (EBYI::IDriveSpeedItem* item : items)
            delete item;
    }
    std::vector<std::int32_t> speeds() const
    {
        std::vector<std::int32_t> out;
        for (EBYI::IDriveSpeedItem* item : items)
            out.push_back(item->getDriveSpeed());
        return out;
    }
    TDriveSpeedItems items;
};

class CTestWindows : public UMSI::IWindowData {
public:
    // 144 steps per revolution make one step 360 / 144 = 2.5 degrees, the grid of the angles
    // expected below.
    std::int32_t getResolution() override { return 144; }
    bool getWindowDefault(const std::string& name, std::int16_t& start, std::int16_t& stop) override
    {
        return getWindow(name, start, stop);
    }
    bool getWindow(const std::string& name, std::int16_t& start, std::int16_t& stop) override
    {
        const auto found = windows.find(name);
        // An unknown name leaves start and stop as the caller set them.
        if (found == windows.end())
            return false;
        start = found->second.first;
        stop = found->second.second;
        return true;
    }
    std::int16_t getWindowValue(const std::string&) override { return -1; }
    std::map<std::string, std::pair<std::int16_t, std::int16_t>> windows;
};

class DriveSpeedUtilityTest : public MSBITest::WorkerFixture {
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        PARI::resetLatestValues();
    }
    void TearDown() override
    {
        PARI::resetLatestValues();
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
        // The parameter reader outlives a test unless it is deleted here.
        EMMCmd::CDriveSpeedParameters::deleteInstance();
        WorkerFixture::TearDown();
    }

    // GoogleTest builds a new fixture object for each test, so changed rates and factors do not
    // reach the next one.
    EMMCmd::CDriveSpeedUtility utility;
    EMMCmd::CEfSignalUtility signal;
};

TEST_F(DriveSpeedUtilityTest, TheLimitsTakeTheSmallerOfTheSquareLawAndThePerStitchStep)
{
    // At 100 and 250 the results are 250 and 350; from 350 on the square law alone decides. From
    // 990 it gives 1019, which acceleration caps at the limit 1000 while braking does not. 1200
    // lies above the limit: acceleration answers 1000, braking 1224.
    const struct {
        std::int32_t v, acceleration, brake;
    } cases[] = { { 100, 250, 250 }, { 250, 350, 350 }, { 350, 427, 427 }, { 990, 1000, 1019 }, { 1200, 1000, 1224 } };
    for (const auto& c : cases) {
        EXPECT_EQ(utility.getAccelerationLimit(c.v), c.acceleration) << c.v;
        EXPECT_EQ(utility.getBrakeLimit(c.v), c.brake) << c.v;
    }
    // Starting at 100 the speeds run 250, 350, 427, 492 and so on to 977 after 16 steps; the 17th
    // reaches 1000.
    EXPECT_EQ(utility.getRampLength(), 17);
}

TEST_F(DriveSpeedUtilityTest, TheQueueUpdateSlowsEveryItemToBrakeForThoseAfterIt)
{
    // Worked from the back: 100 allows 250 before it, 250 allows 350, and 350 allows 427.
    CQueue queue({ 800, 800, 800, 100 });
    utility.updateQueue(queue.items);
    EXPECT_EQ(queue.speeds(), (std::vector<std::int32_t> { 427, 350, 250, 100 }));

    CQueue raised({ 800, 50 });
    utility.updateQueue(raised.items);
    EXPECT_EQ(raised.speeds(), (std::vector<std::int32_t> { 250, 100 })) << "the last is raised to the lowest limit";

    // With no item before it, a lone item keeps its speed.
    CQueue single({ 800 });
    utility.updateQueue(single.items);
    EXPECT_EQ(single.speeds(), (std::vector<std::int32_t> { 800 }));
    TDriveSpeedItems empty;
    utility.updateQueue(empty);
}

TEST_F(DriveSpeedUtilityTest, APeakShorterThanFourItemsIsCutOff)
{
    // The follower at 400 is slower than 600, and the previous item is at 400 too, so the peak
    // drops to 400.
    CQueue peak({ 400, 600, 400 });
    EXPECT_EQ(utility.smoothPeak(peak.items, 1), 400);
    EXPECT_EQ(peak.speeds(), (std::vector<std::int32_t> { 400, 400, 400 }));

    // Three followers at the same speed make the plateau four items long, so nothing is cut.
    CQueue plateau({ 400, 600, 600, 600, 600 });
    EXPECT_EQ(utility.smoothPeak(plateau.items, 1), 600);
    EXPECT_EQ(plateau.speeds(), (std::vector<std::int32_t> { 400, 600, 600, 600, 600 }));

    // The item at 500 lies two places after index 1. It is faster than the previous 300, so 500
    // becomes the new speed.
    CQueue step({ 300, 600, 600, 500 });
    utility.smoothPeak(step.items, 1);
    EXPECT_EQ(step.speeds(), (std::vector<std::int32_t> { 300, 500, 600, 500 })) << "the third later item counts";

    // A short design's queue has no room around the index.
    CQueue shortQueue({ 600, 300 });
    // Indexes outside the queue give 0. Index 0 has no previous item to compare with, so its own
    // speed comes back although 300 follows.
    EXPECT_EQ(utility.smoothPeak(shortQueue.items, -2), 0);
    EXPECT_EQ(utility.smoothPeak(shortQueue.items, 0), 600);
    EXPECT_EQ(utility.smoothPeak(shortQueue.items, 5), 0);
}

TEST_F(DriveSpeedUtilityTest, TheRampLengthFollowsTheSpeedLimitsAndEndsWithoutAGain)
{
    // Value, minimum and maximum are all 500, so there is no range to climb.
    auto* limit = new PARI::CParameter(PARI::EBY_SPEED_LIMIT, new PARI::CVariant(std::int32_t { 500 }),
        new PARI::CVariant(std::int32_t { 500 }), new PARI::CVariant(std::int32_t { 500 }));
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
    sender.send(PARI::CParameterPtr(limit));
    oxf::test::settle();
    EXPECT_EQ(utility.getRampLength(), 0);
    // Brings back the range 100 to 1000, so that the second 0 comes from the missing gain and not
    // from equal limits.
    PARI::resetLatestValues();
    utility.mMaxAcceleration = 0;
    utility.mMaxDecceleration = 0;
    EXPECT_EQ(utility.getRampLength(), 0) << "no gain: the count ends";
}

TEST_F(DriveSpeedUtilityTest, TheAngleOfADeltaLiesBetween0And360)
{
    // A negative dy gives 270 or 315, not a negative angle.
    const struct {
        std::int32_t dx, dy;
        double angle;
    } cases[] = { { 0, -1, 270.0 }, { 1, 0, 0.0 }, { 0, 1, 90.0 }, { -1, 0, 180.0 }, { 1, -1, 315.0 } };
    for (const auto& c : cases)
        EXPECT_NEAR(signal.getAngle(c.dx, c.dy), c.angle, 1e-9) << c.dx << "," << c.dy;
    EXPECT_NEAR(signal.getCorrection(1, 0), -0.25, 1e-9) << "sin(-30°) × 0.5";
    signal.mCorrectionFactor = 0.0;
    EXPECT_EQ(signal.getCorrection(1, 0), 0.0);
    // With all coefficients 1 and the argument 2, the sum is 8 - 4 + 2 + 1 = 7, so the result is
    // 0.007.
    EXPECT_DOUBLE_EQ(signal.evaluatePolynomial(2.0, 1.0, 1.0, 1.0, 1.0), (8.0 - 4.0 + 2.0 + 1.0) / 1000.0);
}

TEST_F(DriveSpeedUtilityTest, TheFabricThicknessChoosesTheWindowAndTheWindowLimits)
{
    EXPECT_EQ(signal.getMoveEnabledWindowName(), "");
    EXPECT_EQ(signal.getMoveEnabledStart(), 84) << "4 without a thickness";
    EXPECT_EQ(signal.getMoveEnabledEnd(), 276);
    // 7.5 is exact in a float, so the medium window is tested at precisely that value, with a
    // neighbour on either side.
    const struct {
        float thickness;
        const char* window;
    } cases[] = { { 7.5f, "EMM_MoveEnabledMediumFabric" }, { 7.4f, "EMM_MoveEnabledDefaultFabric" },
        { 7.6f, "EMM_MoveEnabledThickFabric" } };
    for (const auto& c : cases) {
        publish(PARI::EBY_FABRIC_THICKNESS, new PARI::CVariant(c.thickness));
        EXPECT_EQ(signal.getMoveEnabledWindowName(), c.window) << c.thickness;
    }
    EXPECT_EQ(signal.getDegreesPerStep(), 1.0) << "no window data";
    // Speed 0 without window data gives the largest 32-bit number, not 0.
    EXPECT_EQ(signal.getTimeToWindowEnd(10.0, 0), std::numeric_limits<std::int32_t>::max());
}

TEST_F(DriveSpeedUtilityTest, ReleaseAndWindowTimesComeOnTheEncoderGrid)
{
    // Never handed to signal: the calls below find it because it exists, so it has to be made
    // before them.
    CTestWindows windows;
    windows.windows["EMM_MoveEnabledMediumFabric"] = { 40, 100 };
    publish(PARI::EBY_FABRIC_THICKNESS, new PARI::CVariant(7.5f));
    EXPECT_DOUBLE_EQ(signal.getDegreesPerStep(), 2.5);
    // The window's steps 40 and 100 times 2.5 degrees give 100 and 250.
    EXPECT_DOUBLE_EQ(signal.getMoveEnabledStartAngle(), 100.0);
    EXPECT_DOUBLE_EQ(signal.getMoveEnabledEndAngle(), 250.0);
    // 600 revolutions per minute turn 3.6 degrees per ms. 10 ms before 200 is 200 - 36 = 164,
    // whose nearest grid angle is 165; 50 ms before would be 20, which is raised to the window
    // start.
    EXPECT_DOUBLE_EQ(signal.getReleaseAngle(600, 10.0, 200.0), 165.0) << "164 snapped to 2.5°";
    EXPECT_DOUBLE_EQ(signal.getReleaseAngle(600, 50.0, 200.0), 100.0) << "not before the window";
    // From 70 to the window end at 250 are 180 degrees, or 50 ms. The reduction of 18 below leaves
    // 162 degrees, or 45 ms.
    EXPECT_EQ(signal.getTimeToWindowEnd(70.0, 600), 50);
    signal.mEfStopAngleReduction = 18.0;
    EXPECT_EQ(signal.getTimeToWindowEnd(70.0, 600), 45);
}

TEST_F(DriveSpeedUtilityTest, TheMoveTimeOfARampStrategyComesFromItsConfiguration)
{
    struct CStrategy : EMMCmd::IDriveSpeedStrategy {
        const char* getClassName() const override { return "CTestStrategy"; }
        void describe(SERI::ISerContext&) override {}
    } strategy;
    EXPECT_EQ(strategy.getMoveTime(10, signal), 0) << "no frequency";
    EMMCmd::IDriveSpeedStrategyConfig& config = strategy.getConfig();
    config.mMaxMoveFrequence = 8000.0;
    config.mAccelerationRampSteps = 100.0;
    config.mDecelerationRampSteps = 100.0;
    config.mAccelerationRampTime = 5.0;
    config.mDecelerationRampTime = 6.0;
    config.mReserveTime = 2.0;
    // 600 steps at 8000 per second take 75 ms; the two ramps and the reserve add 5 + 6 + 2 = 13
    // ms. The negative delta still gives a positive time.
    EXPECT_EQ(strategy.getMoveTime(-10, signal), 88) << "(800 - 200) / 8000 s + 13 ms";
    config.mInterpolValx = 1000.0;
    EXPECT_DOUBLE_EQ(strategy.getThreadUsageTime(3.0, signal), 3.0);
}

TEST_F(DriveSpeedUtilityTest, TheSpeedEstimateWatchesTheWindowOnlyWhileEmbroidering)
{
    traces->connected = true;
    std::unique_ptr<EMMCmd::CEstimateDriveSpeed> estimate;
    // The estimate is made, fed and destroyed on the worker thread throughout this test.
    runOn(worker, [&estimate] { estimate = std::make_unique<EMMCmd::CEstimateDriveSpeed>(); });
    EXPECT_EQ(estimate->getCurrentSpeed(), 0);
    EXPECT_TRUE(SERI::test::traced(*traces, "myWindowIsRegistered is false: not in SYMI::eEmbroideryMode"));

    MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender modes;
    const auto mode = [&modes](SYMI::ERunModes run, SYMI::ESYMISubModes sub) {
        modes.send(static_cast<std::int32_t>(run), static_cast<std::int32_t>(sub));
        oxf::test::settle();
    };
    mode(SYMI::ERunModes::Service, SYMI::ESYMISubModes::Default);
    EXPECT_FALSE(estimate->isWindowRegistered());
    // The run mode stays the same, so here the sub mode alone switches the window on.
    mode(SYMI::ERunModes::Service, SYMI::ESYMISubModes::UserEmbroidery);
    EXPECT_TRUE(estimate->isWindowRegistered());
    // 60000000 is the number of microseconds in a minute, the speed that a period of 1 µs would
    // give.
    EXPECT_EQ(estimate->getCurrentSpeed(), 60000000) << "no period measured yet";

    const std::string name = EMMCmd::CEstimateDriveSpeed::kWindowName;
    const std::string other = "EMM_MoveEnabledDefaultFabric";
    const auto reach = [&](const std::string& window, bool in) {
        runOn(worker, [&] { estimate->onMessage(UMSI::CMsgUMSPositionWindowReached(window, in, 1, 0, nullptr)); });
    };
    // If the time before the first entry counted as a period, these 500 ms would give a speed of
    // 120.
    oxf::test::advance(std::chrono::milliseconds(500));
    reach(name, true);
    EXPECT_EQ(estimate->getCurrentSpeed(), 60000000) << "one entry measures no period";
    oxf::test::advance(std::chrono::milliseconds(20));
    reach(name, false);
    EXPECT_EQ(estimate->getTimeInWindowUs(), 20000);
    // With the 20 ms inside the window this makes 100 ms from entry to entry, and 60000000 /
    // 100000 = 600. The other window's entry in between must not restart the measurement.
    oxf::test::advance(std::chrono::milliseconds(80));
    reach(other, true);
    reach(name, true);
    EXPECT_EQ(estimate->getCurrentSpeed(), 600) << "one revolution in 100 ms";

    mode(SYMI::ERunModes::Sewing, SYMI::ESYMISubModes::Default);
    EXPECT_FALSE(estimate->isWindowRegistered());
    runOn(worker, [&estimate] { estimate.reset(); });
}

} // namespace
