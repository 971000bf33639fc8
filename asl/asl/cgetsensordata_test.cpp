/*
 * Drives the sensor command with hand-made records and checks the drive messages, callback answers
 * and traces that result. The fixture sets simple numbers, passes them through the configuration
 * so that the derived limits follow, and start() brings the command into a run. Each read() then
 * executes the command once and feeds it one record. The drive log and trace lines are emptied as
 * they are taken, so an expectation covers what happened since the last take.
 */
#include "asl/asl/cgetsensordata.h"
#include "asl/asli/cmsgaslfabricmovedtoofast.h"
#include "asl/testing/cdrivelog.h"
#include "asl/testing/cfoottest.h"
#include "asl/testing/cxmltext.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

using ASL::test::fromXml;
using ASL::test::toXml;

// Built from a list of characters, so zero counts stay in the string and a still record has its
// full three bytes. Counts have to fit a signed byte, -128 to 127.
std::string record(int dx, int dy) { return std::string { 's', static_cast<char>(dx), static_cast<char>(dy) }; }

// A sensor-data command on the foot's thread over the fake foot, with a
// configuration whose numbers make the speeds easy to follow.
class SensorData : public ASL::test::CFootTest {
protected:
    void SetUp() override
    {
        CFootTest::SetUp();
        mConfigurations.addRange(new ASL::CASLStitchLengthRange(0, 1000, 20000));
        onThread([this] {
            mData = std::make_unique<ASL::CGetSensorData>(mReader.get(), mWriter.get());
            mData->setConfigurations(&mConfigurations);
            mData->setVersions(&mVersions);
            mDrive = std::make_unique<ASL::test::CDriveLog>();
            mTooFast = std::make_unique<ASL::test::CMessageLines<ASLI::CMsgASLFabricMovedTooFast>>(
                [](const ASLI::CMsgASLFabricMovedTooFast&) { return std::string("too fast"); });
            // At resolution 1 a count is a distance of 1, which makes the expected means readable
            // directly.
            mVersions.setResolutionX(1.0F);
            mVersions.setResolutionY(1.0F);
            ASL::CGetSensorData& d = *mData;
            // One slot in continuous mode makes the mean equal to the latest record; the 4 of shot
            // mode is also the ceiling for still records.
            d.mFilterLengthMode1 = 1;
            d.mFilterLengthMode2 = 4;
            d.mBoostStopDetect = 2;
            d.mBaseResolution = 1.0F;
            // Keeps the modes from changing by themselves: at 1.75 and a length of 2000 the way to
            // continuous mode needs a mean of 58.3, and the way back a mean of 0.
            d.mSpeedToShotMode = 0;
            d.mSpeedToContMode = 100000;
            d.mMaxSpeedMainDrive = 3000;
            d.mSpeedHysteresis = 0;
        });
        // Assigning the fields is not enough, since the maximum speed and usable filter lengths
        // are derived only in describe().
        apply();
        takeLines();
    }
    void destroyParts() override
    {
        mTooFast.reset();
        mDrive.reset();
        mData.reset();
    }
    // Through the configuration, as a read at boot would.
    void apply()
    {
        std::string xml;
        onThread([&] { xml = toXml(*mData); });
        // Writing also runs describe() and may trace; dropping those lines leaves only the traces
        // of the read for the tests.
        takeLines();
        onThread([&] { ASSERT_TRUE(fromXml(*mData, xml)); });
    }
    // A run in the mode, at the stitch length, in the needle phase.
    void start(bool shotMode, std::uint32_t length, std::uint16_t phase)
    {
        onThread([&] {
            mData->setShotModeEnabled(shotMode);
            mData->setStitchLength(length);
            mData->setSwitchOffEnabled(true);
            mData->init();
            mData->startRegulation();
            mData->onPositionNotification(phase);
        });
        // Switching the mode can itself move the drive, so the logs are emptied before the test
        // looks at them.
        mDrive->take();
        takeLines();
    }
    // One execution that reads this record; the callback's answer.
    Lines read(const std::string& bytes)
    {
        // The read must be pending before the bytes arrive, and settling lets the foot's thread
        // evaluate them before the answer is taken.
        run(*mData);
        mFoot.arrive(bytes);
        oxf::test::settle();
        return mLog.take();
    }
    // Takes all lines but returns those of one trace type, so the others are lost to later checks.
    // Cutting two characters relies on a type of one digit.
    Lines lines(std::int32_t type)
    {
        Lines out;
        for (const auto& line : takeLines())
            if (line.rfind(std::to_string(type) + " ", 0) == 0)
                out.push_back(line.substr(2));
        return out;
    }
    // Sends a real message, so the subscription made in the constructor is covered too.
    void changeParameter(std::int32_t id, std::int32_t value)
    {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        sender.send(
            PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value))));
        oxf::test::settle();
    }

    std::unique_ptr<ASL::CGetSensorData> mData;
    std::unique_ptr<ASL::test::CDriveLog> mDrive;
    std::unique_ptr<ASL::test::CMessageLines<ASLI::CMsgASLFabricMovedTooFast>> mTooFast;
};

TEST_F(SensorData, ContinuousSpeedFollowsTheMeanSpeedOverTelegramTimeAndStitchLength)
{
    // 6,000,000 / (300 × 2000) = 10 per count.
    onThread([this] { mData->mTelegramValid = 300.0F; });
    start(false, 2000, 1);
    // The root of 900 + 1600 is 50, which makes the speed 500.
    EXPECT_EQ(read(record(30, 40)), (Lines { "done" }));
    EXPECT_EQ(mDrive->take(), (Lines { "'' 1 1 0 500" }));
    // The flag is read with each send and needs no new start.
    onThread([this] { mData->mDecelerationBreakOn = true; });
    read(record(0, 70));
    EXPECT_EQ(mDrive->take(), (Lines { "'' 1 1 1 700" })) << "rotations tell the brake";
    EXPECT_FLOAT_EQ(mData->getMeanSpeed(), 70.0F);
}

TEST_F(SensorData, SpeedsAtTheHysteresisAreSentAndThoseStrictlyBetweenAreNot)
{
    onThread([this] {
        mData->mTelegramValid = 300.0F;
        mData->mSpeedHysteresis = 20;
    });
    start(false, 2000, 1);
    // After the start the last speed is 0 and below the hysteresis: even 10 goes out.
    read(record(1, 0));
    EXPECT_EQ(mDrive->take(), (Lines { "'' 1 1 0 10" }));
    read(record(50, 0));
    EXPECT_EQ(mDrive->take(), (Lines { "'' 1 1 0 500" }));
    // From 500, a count of 52 gives 520, exactly one hysteresis away, and is sent. 500 is again 20
    // away; 510 and 490 lie inside; 480 is at the limit.
    for (int dx : { 52, 50, 51, 49, 48 })
        read(record(dx, 0));
    EXPECT_EQ(mDrive->take(), (Lines { "'' 1 1 0 520", "'' 1 1 0 500", "'' 1 1 0 480" }));
    // The idle speed starts again from 0 and becomes the lower bound.
    changeParameter(PARI::VSR_IDLE_SPEED, 300);
    // The count asks for 10, which the new lower bound lifts to 300.
    read(record(1, 0));
    EXPECT_EQ(mDrive->take(), (Lines { "'' 1 1 0 300" }));
    // An idle speed published as a text (a PC may publish any) is none.
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender().send(
        PARI::CParameterPtr(new PARI::CParameter(PARI::VSR_IDLE_SPEED, new PARI::CVariant(std::string("fast")))));
    oxf::test::settle();
    // The lower bound is still 300 and equals the last speed, so nothing is sent. Had the text
    // counted as 0, a speed of 10 would have gone out.
    read(record(1, 0));
    EXPECT_EQ(mDrive->take(), (Lines {}));
    EXPECT_TRUE(takeAssertions().empty());
}

TEST_F(SensorData, TooFastIsToldOnTheFirstAndEveryEleventhFurtherRecordAndTheSpeedClamped)
{
    onThread([this] {
        mData->mTelegramValid = 300.0F;
        mData->mMaxSpeedMainDrive = 1000;
        mData->mSpeedHysteresis = 10;
    });
    // Needed for the maximum of 1000 to take effect in place of the fixture's 3000.
    apply();
    start(false, 2000, 1);
    std::vector<int> told;
    for (int n = 1; n <= 23; ++n) {
        // 120 counts ask for 1200, above the maximum of 1000.
        read(record(120, 0));
        if (!mTooFast->take().empty())
            told.push_back(n);
    }
    // Ten records pass silently after each message, hence the distance of 11.
    EXPECT_EQ(told, (std::vector<int> { 1, 12, 23 }));
    EXPECT_EQ(mDrive->take(), (Lines { "'' 1 1 0 1000" })) << "clamped, and the same speed is not sent again";
    // Its speed of 500 clears the countdown that the message on record 23 had just started.
    read(record(50, 0));
    read(record(120, 0));
    EXPECT_EQ(mTooFast->take().size(), 1U) << "a record within the maximum re-arms the message";
    // A speed limit below the configured maximum does not lower it; above raises it.
    changeParameter(PARI::SEW_SPEED_LIMIT, 800);
    EXPECT_EQ(mData->getMaxSpeed(), 1000U);
    changeParameter(PARI::SEW_SPEED_LIMIT, 1500);
    EXPECT_EQ(mData->getMaxSpeed(), 1500U);
}

TEST_F(SensorData, ShotModeSewsOneStitchPerStitchLengthOfTravel)
{
    // 2 mm: the squared travel reaches 4 on the second count.
    start(true, 2000, 0);
    EXPECT_EQ(read(record(1, 0)), (Lines { "fabricNotMoved" })) << "short of a stitch";
    EXPECT_TRUE(mDrive->take().empty());
    // Two counts in x give 2 squared = 4, equal to the limit, which is enough.
    read(record(1, 0));
    EXPECT_EQ(mDrive->take(), (Lines { "'ASL_OneShot' 1 1 1 400" }));
    read(record(1, 0));
    EXPECT_TRUE(mDrive->take().empty()) << "the travel starts again after a stitch";
    EXPECT_TRUE(mData->isInShotMode());
}

TEST_F(SensorData, TheMachineDelayTermAloneCanTriggerTheStitch)
{
    struct Case {
        float quad;
        bool stitch;
    };
    // With one slot the mean is the record itself, not a quarter of it.
    onThread([this] { mData->mFilterLengthMode2 = 1; });
    apply();
    // The sums are 4 and 3.9 against a limit of 4, just on either side of it.
    for (const Case c : { Case { 3.0F, true }, Case { 2.9F, false } }) {
        onThread([&] { mData->mMachineDelayQuad = c.quad; });
        // Travel 1 and a mean of 1: 1 + quad × 1 against 4.
        start(true, 2000, 1);
        // Travel alone would be short of the stitch, so a move can only come from the delay term.
        read(record(1, 0));
        EXPECT_EQ(mDrive->take().size(), c.stitch ? 1U : 0U) << c.quad;
    }
}

TEST_F(SensorData, FastFabricChangesToContinuousModeOnlyBelowTenMillimetres)
{
    onThread([this] {
        // At 1.75 and a length of 2000 this gives a threshold of 0.058, so a mean of 1 is fast
        // enough to leave shot mode.
        mData->mSpeedToContMode = 100;
        mData->mSpeedToShotMode = 2000;
        // Makes the first record reach the stitch condition, without which the change of mode is
        // not examined.
        mData->mMachineDelayQuad = 100.0F;
        mData->mFilterLengthMode2 = 1;
    });
    apply();
    start(true, 2000, 1);
    read(record(1, 0));
    // 6000000 / 3500 is 1714.29, cut to a whole number for the drive but traced with its decimals.
    EXPECT_EQ(mDrive->take(), (Lines { "'' 1 1 0 1714" }));
    EXPECT_FALSE(mData->isInShotMode());
    const Lines info = lines(TCSI::eTraceInfo);
    ASSERT_EQ(info.size(), 2U);
    EXPECT_EQ(info[0], "Umschalten shotMode -> continuousMode. Meanspeed: 1");
    EXPECT_EQ(info[1], "shotMode -> continuousMode: doRunMainDrive( rotation = 1714.29 );");
    // At needle down a mean at or below the shot threshold (1.17) goes back, once.
    onThread([this] { mData->onPositionNotification(2); });
    // In phase 2 the filter does not run, so the mean of 1 from the previous record is what gets
    // compared.
    read(record(0, 0));
    EXPECT_EQ(mDrive->take(), (Lines { "'USC_NeedleStopTop' 1 1 0 100" }));
    EXPECT_TRUE(mData->isInShotMode());
    EXPECT_EQ(lines(TCSI::eTraceInfo), (Lines { "switchToShotMode" }));
    // Here the mean of 141 is far above the threshold of 0.29; only the length of 10000 prevents
    // the change.
    start(true, 10000, 1);
    for (int n = 0; n < 5; ++n)
        read(record(100, 100));
    // Each record travels far beyond one stitch, yet gives exactly one, as the rest is cleared
    // with the sums.
    EXPECT_EQ(mDrive->take(), Lines(5, "'ASL_OneShot' 1 1 1 400"));
    EXPECT_TRUE(mData->isInShotMode());
}

TEST_F(SensorData, AStillRecordWithSwitchOffEnabledIsReportedAsNotMoved)
{
    onThread([this] {
        // A still record has mean 0 and speed 0, below both 0.5 and 100 + 10, so neither
        // standstill limit is passed.
        mData->mSwitchOffSpeed = 0.5F;
        mData->mMinSpeedMainDrive = 100;
        mData->mSpeedHysteresis = 10;
    });
    start(false, 2000, 1);
    EXPECT_EQ(read(record(0, 0)), (Lines { "fabricNotMoved" }));
    onThread([this] { mData->setSwitchOffEnabled(false); });
    EXPECT_EQ(read(record(0, 0)), (Lines { "done" }));
    onThread([this] { mData->setSwitchOffEnabled(true); });
    // Shot mode enabled counts every continuous record as movement.
    onThread([this] { mData->setShotModeEnabled(true); });
    EXPECT_EQ(read(record(0, 0)), (Lines { "done" }));
}

TEST_F(SensorData, TheBoostGrowsOverStillRecordsUpToTheStillCeilingAndScalesWithShortStitches)
{
    struct Case {
        std::uint32_t length;
        float factor;
    };
    // The lengths lie on both sides of 2000, where the factor changes from length / 3000 to a
    // fixed 2/3.
    for (const Case c : { Case { 1500, 0.5F }, Case { 1999, 1999.0F / 3000.0F }, Case { 2000, 2.0F / 3.0F },
             Case { 6000, 2.0F / 3.0F } }) {
        onThread([this] { mData->mTelegramValid = 300.0F; });
        start(false, c.length, 1);
        // Boost base 15 × 1, slope 1 × 1; armed from the second still record, ceiling 4.
        read(record(0, 0));
        EXPECT_FLOAT_EQ(mData->getBoost(), 0.0F);
        // The fourth value repeats the third because the still count has stopped at its ceiling.
        const float expected[] = { 2 * 0.7F + 15, 3 * 0.7F + 15, 4 * 0.7F + 15, 4 * 0.7F + 15 };
        for (float base : expected) {
            read(record(0, 0));
            EXPECT_FLOAT_EQ(mData->getBoost(), base * c.factor) << c.length;
        }
        EXPECT_EQ(mData->getStillCount(), 4U);
    }
    // A movement takes the boost into the mean once, then it decays.
    onThread([this] { mData->mBoostReduction = 5.0F; });
    start(false, 2000, 1);
    for (int n = 0; n < 2; ++n)
        read(record(0, 0));
    const float boost = mData->getBoost();
    // Two still records leave a boost of 10.93; the movement gives a mean of 11.93 and reduces the
    // boost to 5.93.
    read(record(1, 0));
    EXPECT_FLOAT_EQ(mData->getMeanSpeed(), 1.0F + boost);
    EXPECT_FLOAT_EQ(mData->getBoost(), boost - 5.0F);
    EXPECT_EQ(mData->getStillCount(), 0U);
}

TEST_F(SensorData, FilterLengthsOutsideTheRingAreLimitedWhenReadAndTheStillCeilingKept)
{
    onThread([this] {
        mData->mFilterLengthMode1 = 0;
        mData->mFilterLengthMode2 = 25;
    });
    // The limiting happens while the configuration is read, and this is where its two errors are
    // traced.
    apply();
    const Lines errors = lines(TCSI::eTraceError);
    EXPECT_EQ(errors,
        (Lines { "ASL_CGetSensorData: cVSR_FILTER_DEFAULTLEN_MODE1 = 0 outside 1 to 20, taking 1",
            "ASL_CGetSensorData: cVSR_FILTER_DEFAULTLEN_MODE2 = 25 outside 1 to 20, taking 20" }));
    start(true, 2000, 1);
    EXPECT_EQ(mData->getFilterLength(), 20U);
    onThread([this] { mData->mMachineDelayQuad = 0.0F; });
    for (int n = 0; n < 30; ++n)
        read(record(0, 0));
    // The count runs to the stored 25 although the filter itself is limited to 20 slots.
    EXPECT_EQ(mData->getStillCount(), 25U);
    start(false, 2000, 1);
    EXPECT_EQ(mData->getFilterLength(), 1U);
    // With the length raised from 0 to 1 the division is valid, and the mean is simply the last
    // count.
    for (int n = 0; n < 3; ++n)
        read(record(1, 0));
    EXPECT_FLOAT_EQ(mData->getMeanSpeed(), 1.0F);
}

TEST_F(SensorData, TheStitchLengthDefaultsIsClampedToTheModesRangeAndSetOnce)
{
    const float clamp = 3000.0F * 1.75F * 3.0F;
    // No length has been set so far, which makes init() take the default and trace an error.
    onThread([this] { mData->init(); });
    EXPECT_EQ(lines(TCSI::eTraceError), (Lines { "CGetSensorData::init(): stitchLength not set, use default 2000" }));
    EXPECT_EQ(mData->getStitchLength(), 2000U);
    EXPECT_FLOAT_EQ(mData->getSpeedClamp(), clamp * 2000.0F / 60000.0F) << "the start's divisor";
    onThread([this] { mData->setStitchLength(3000); });
    // 3000 × 1.75 × 3 × 3000 / 6000000 = 7.875.
    EXPECT_FLOAT_EQ(mData->getSpeedClamp(), clamp * 3000.0F / 6000000.0F);
    EXPECT_EQ(lines(TCSI::eTraceInfo), (Lines { "squareOfStitchLengthInCounts=9" }));
    ASLI::CMsgASLSetStitchLength::CMsgASLSetStitchLengthSender sender;
    // The fixture's range ends at 20000, so the length is cut to that with an error.
    sender.send(25000U);
    oxf::test::settle();
    EXPECT_EQ(mData->getStitchLength(), 20000U);
    EXPECT_EQ(lines(TCSI::eTraceError), (Lines { "StitchLength = 25000um was sent. StitchLength max=4.0mm allowed." }));
    sender.send(500U);
    oxf::test::settle();
    // Lifted to the range's minimum; in contrast to the upper end this leaves no error.
    EXPECT_EQ(mData->getStitchLength(), 1000U);
    EXPECT_TRUE(lines(TCSI::eTraceError).empty()) << "below the minimum silently";
    // The limited length counts as the one set, so the same value returns before anything is
    // calculated or traced.
    onThread([this] { mData->setStitchLength(1000); });
    EXPECT_TRUE(takeLines().empty()) << "the length set already does nothing";
}

TEST_F(SensorData, RecordsThatDoNotDecodeOrDoNotComeEndTheReadAsTheCommandBaseSays)
{
    // Not regulating: the record is taken as done and not looked at.
    EXPECT_EQ(read(record(100, 0)), (Lines { "done" }));
    EXPECT_TRUE(mDrive->take().empty());
    start(false, 2000, 1);
    run(*mData);
    // Three records with a wrong letter lead to a single "failed" at the callback.
    for (int n = 0; n < 3; ++n) {
        mFoot.arrive("x\x01\x02");
        oxf::test::settle();
    }
    EXPECT_EQ(mLog.take(), (Lines { "failed" }));
    EXPECT_EQ(
        lines(TCSI::eTraceError), (Lines { "VSR-Command execution command CGetSensorData failed. First character:x" }));
    run(*mData);
    // Each step lets one read timeout of 400 ms pass; again the callback hears of it once, after
    // the third.
    for (int n = 0; n < 3; ++n) {
        oxf::test::advance(400ms);
        oxf::test::settle();
    }
    EXPECT_EQ(mLog.take(), (Lines { "timeout" }));
    EXPECT_TRUE(mDrive->take().empty());
}

TEST_F(SensorData, SwitchingShotModeWhileStillMeasuringMovesTheDrive)
{
    start(false, 2000, 1);
    // The read stays pending without a record, so the command is measuring and the last verdict is
    // still false, as the extra move requires.
    run(*mData);
    oxf::test::settle();
    ASSERT_TRUE(mData->isMeasuring());
    onThread([this] { mData->setShotModeEnabled(true); });
    // Enabling asks for the needle stop with one rotation, disabling sends an empty window with
    // none.
    EXPECT_EQ(mDrive->take(), (Lines { "'USC_NeedleStopTop' 1 1 1 100" }));
    onThread([this] { mData->setShotModeEnabled(false); });
    EXPECT_EQ(mDrive->take(), (Lines { "'' 1 1 0 100" }));
    EXPECT_EQ(lines(TCSI::eTraceInfo),
        (Lines { "vsrIsActivelyRunning", "VSR_SHOTMODE_IS_ENABLED = true", "vsrIsActivelyRunning",
            "VSR_SHOTMODE_IS_ENABLED = false" }));
    // Completes the pending read, so the test does not end in the middle of a command.
    mFoot.arrive(record(0, 0));
    oxf::test::settle();
    mLog.take();
}

} // namespace
