/*
 * Plays whole sewing runs through the real foot commands over a fake foot, with the tests taking
 * the part of the main drive. The fixture builds the parts on their thread and scripts the foot's
 * answers; its helpers feed drive results, sensor records and time, and let the events settle. The
 * tests compare the moves sent, the active state, the changed parameters and the callback's log.
 * Taking from a log empties it, so the order of checks matters: an expectation covers what came
 * since the last take.
 */
#include "asl/asl/caslconfigurations.h"
#include "asl/asl/cgetsensordata.h"
#include "asl/asl/csewwithvsr.h"
#include "asl/asl/cstartmeasurement.h"
#include "asl/asl/cstopmeasurement.h"
#include "asl/asl/ivsrcommandexecutor.h"
#include "asl/testing/cdrivelog.h"
#include "asl/testing/cfoottest.h"
#include "asl/testing/cxmltext.h"
#include "frame/symi/imanagercb.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;
using PARI::test::CSeen;

// Builds the three bytes of one sensor record; dx and dy each have to fit into one char.
std::string record(int dx, int dy) { return std::string { 's', static_cast<char>(dx), static_cast<char>(dy) }; }

using ASL::test::fromXml;
using ASL::test::toXml;

// The fields are window, soft stop, a fixed 1, rotations and speed, as moveTo() sends them: a
// stitch is one rotation at speed 400, the release none at 100.
constexpr const char* kStitch = "'ASL_OneShot' 1 1 1 400";
constexpr const char* kBottom = "'USC_NeedleStopBottom' 1 1 1 100";
constexpr const char* kTop = "'USC_NeedleStopTop' 1 1 1 100";
constexpr const char* kRelease = "'USCT_BigWindow' 0 1 0 100";

// The runner that would execute the run: counts its ends.
struct CExecutor : ASL::IVsrCommandExecutor {
    void onCommandExecuted(ASL::CVsrCommand*) override { ++executed; }
    void onCommandFailed(ASL::CVsrCommand*, ASL::IVSRFootCB*) override {}
    void onCommandTimeout(ASL::CVsrCommand*, ASL::IVSRFootCB*) override {}
    int executed = 0;
};

struct CTokenOwner : SYMI::IManagerCB {
    void onDone() override { ++done; }
    void onFatalError() override {}
    int done = 0;
};

// A sewing run over the fake foot: the foot starts its measurement with a
// still record and stops it with 'a'; the test plays the main drive.
class SewRun : public ASL::test::CFootTest {
protected:
    void SetUp() override
    {
        CFootTest::SetUp();
        // Clears parameter values that an earlier test may have published, such as the needle stop
        // position.
        PARI::resetLatestValues();
        mConfigurations.addRange(new ASL::CASLStitchLengthRange(0, 1000, 4000));
        mFoot.answerAlways("1", record(0, 0));
        mFoot.answerAlways("J", "a");
        onThread([this] {
            mStart = std::make_unique<ASL::CStartMeasurement>(mReader.get(), mWriter.get());
            mStop = std::make_unique<ASL::CStopMeasurement>(thread(), mReader.get(), mWriter.get());
            mStop->startBehavior();
            mData = std::make_unique<ASL::CGetSensorData>(mReader.get(), mWriter.get());
            mData->setConfigurations(&mConfigurations);
            mData->setVersions(&mVersions);
            mData->mFilterLengthMode1 = 1;
            mData->mFilterLengthMode2 = 1;
            mData->mMaxSpeedMainDrive = 1200;
            mData->mMinSpeedMainDrive = 100;
            mData->mSpeedHysteresis = 10;
            mData->mSpeedToContMode = 100000;
            // Read as at boot, which takes the maximum speed.
            fromXml(*mData, toXml(*mData));
            mData->setShotModeEnabled(false);
            mData->setSwitchOffEnabled(true);
            mData->setStitchLength(2000);
            mSew = std::make_unique<ASL::CSewWithVsr>(thread(), mReader.get(), mWriter.get(),
                ASL::CSewWithVsr::SSteps { mRunner.get(), mData.get(), mStart.get(), mStop.get() });
            mSew->startBehavior();
            mDrive = std::make_unique<ASL::test::CDriveLog>();
            mChanges = std::make_unique<PARI::test::COwner>();
            mChanges->listenToParameter(PARI::VSR_INSERT_SECURING_STITCHES, true);
            mVersions.setResolutionX(1.0F);
            mVersions.setResolutionY(1.0F);
        });
        takeLines();
    }
    // Runs in the reverse order of SetUp(). mSew has to go before the commands it points to, as
    // SSteps owns none of them.
    void destroyParts() override
    {
        mChanges.reset();
        mDrive.reset();
        mSew.reset();
        mData.reset();
        mStop.reset();
        mStart.reset();
    }
    // Each of the two objects keeps the mode for itself, so they are switched together; mSew
    // chooses its way of starting by it.
    void shotMode(bool on)
    {
        onThread([&] {
            mSew->setShotMode(on);
            mData->setShotModeEnabled(on);
        });
    }
    void execute()
    {
        onThread([this] { mSew->execute(&mLog, &mExecutor); });
    }
    // The drive's answer to the last move.
    void drive(std::int32_t state, std::int32_t reason = 0)
    {
        UMSI::CMsgUMSResult::CMsgUMSResultSender sender;
        sender.send(std::int32_t { 0 }, state, 0U, reason);
        // Lets the chart handle the result, and the events it posts to itself, before the test
        // looks.
        oxf::test::settle();
    }
    void records(int count, int dx)
    {
        for (int n = 0; n < count; ++n) {
            mFoot.arrive(record(dx, 0));
            oxf::test::settle();
        }
    }
    // The foot streams still records while the time passes.
    void stillFor(std::chrono::milliseconds time)
    {
        // One still record is fed for each 50 ms, so 7900 ms makes 158 of them, and the reads
        // asked for in the passive state get their answers.
        for (auto left = time; left > 0ms; left -= 50ms) {
            mFoot.arrive(record(0, 0));
            oxf::test::advance(50ms);
            oxf::test::settle();
        }
    }
    void needleStopUp(bool up)
    {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        sender.send(
            PARI::CParameterPtr(new PARI::CParameter(PARI::VSR_NEEDLE_STOP_POSITION_IS_UP, new PARI::CVariant(up))));
        oxf::test::settle();
    }
    // From a start in continuous mode into regulation with a moving fabric.
    void sewing()
    {
        // The scripted answer to the start request completes the start measurement, so execute()
        // alone leads to sewingActive. The ASSERT below leaves this helper when it fails, not the
        // test that called it.
        execute();
        EXPECT_EQ(mDrive->take(), (Lines { "'' 1 1 0 100" }));
        ASSERT_STREQ(mSew->getActiveState(), "sewingActive");
        onThread([this] { mData->onPositionNotification(1); });
    }
    // The stop path after the needle is positioned: release, result.
    void finishStop()
    {
        // The first result ends the needle move. As the foot's stop answer is already in, the
        // chart passes through the waiting state and sends the release. The second result confirms
        // the release and ends the run.
        drive(0);
        EXPECT_EQ(mDrive->take(), (Lines { kRelease }));
        EXPECT_STREQ(mSew->getActiveState(), "disablingSecurityCircuit");
        drive(0);
        EXPECT_STREQ(mSew->getActiveState(), "vsrSewingIdle");
    }
    // Cutting off two characters fits a type of one digit and its blank. takeLines() hands over
    // the lines of other types too, and these are lost here, so a second call for another type
    // finds nothing.
    Lines lines(std::int32_t type)
    {
        Lines out;
        for (const auto& line : takeLines())
            if (line.rfind(std::to_string(type) + " ", 0) == 0)
                out.push_back(line.substr(2));
        return out;
    }

    CExecutor mExecutor;
    std::unique_ptr<ASL::CStartMeasurement> mStart;
    std::unique_ptr<ASL::CStopMeasurement> mStop;
    std::unique_ptr<ASL::CGetSensorData> mData;
    std::unique_ptr<ASL::CSewWithVsr> mSew;
    std::unique_ptr<ASL::test::CDriveLog> mDrive;
    std::unique_ptr<PARI::test::COwner> mChanges;
};

TEST_F(SewRun, ShotModeSewsOneStartStitchThenRegulatesAndStopsWithTheNeedlePositioned)
{
    shotMode(true);
    execute();
    EXPECT_EQ(mDrive->take(), (Lines { kStitch }));
    EXPECT_STREQ(mSew->getActiveState(), "sewingStartStitches");
    drive(1);
    EXPECT_STREQ(mSew->getActiveState(), "sewingStartStitches") << "a started move is not its end";
    // No securing stitch is pending, so the first position result already leads on: the request is
    // published as off, the measurement starts and the first read is asked for.
    drive(0);
    EXPECT_EQ(mChanges->take(), (std::vector<CSeen> { { PARI::VSR_INSERT_SECURING_STITCHES, "0 " } }));
    EXPECT_TRUE(mDrive->take().empty()) << "no securing stitch was asked for";
    // The measurement starts ("1") and regulation reads the fabric.
    EXPECT_STREQ(mSew->getActiveState(), "sewingActive");
    EXPECT_TRUE(mData->isRunning());
    records(1, 1);
    EXPECT_STREQ(mSew->getActiveState(), "sewingPassive") << "short of a stitch";
    records(1, 1);
    // The chart itself sends no move while it reads, so this stitch comes from mData's regulation.
    EXPECT_EQ(mDrive->take(), (Lines { kStitch })) << "a 2 mm stitch after 2 mm of travel";
    EXPECT_STREQ(mSew->getActiveState(), "sewingActive");
    onThread([this] { mSew->stopSewing(); });
    EXPECT_EQ(mDrive->take(), (Lines { kBottom })) << "the needle stops down unless told otherwise";
    EXPECT_STREQ(mSew->getActiveState(), "stopping");
    EXPECT_FALSE(mData->isRunning());
    finishStop();
    EXPECT_EQ(mLog.take(), (Lines { "done" }));
    EXPECT_EQ(mExecutor.executed, 1);
    const Lines info = lines(TCSI::eTraceInfo);
    EXPECT_NE(std::find(info.begin(), info.end(), "stoppedSewingWithVsr CommandDone"), info.end());
    EXPECT_EQ(mFoot.takeRequests().back(), "J");
}

TEST_F(SewRun, SecuringStitchesAskedForBeforeTheStartAreTheStartStitches)
{
    shotMode(true);
    onThread([this] { mSew->setInsertSecuringStitches(true); });
    EXPECT_EQ(mSew->getRemainingSecuringStitches(), 4U);
    execute();
    // The first stitch went out with execute(), so three results bring stitches 2 to 4, and the
    // fourth finds the count at 0 and goes on to the measurement.
    for (int n = 0; n < 4; ++n)
        drive(0);
    EXPECT_EQ(mDrive->take(), Lines(4, kStitch));
    EXPECT_EQ(mChanges->take(), (std::vector<CSeen> { { PARI::VSR_INSERT_SECURING_STITCHES, "0 " } }));
    EXPECT_EQ(mSew->getRemainingSecuringStitches(), 0U);
    EXPECT_STREQ(mSew->getActiveState(), "sewingActive");
}

TEST_F(SewRun, SecuringStitchesAskedForWhileSewingStopTheRunAndAreSewnBeforeTheNeedleIsPositionedAgain)
{
    // A speed other than the default 400 shows that the securing stitches use the configured
    // value.
    onThread([this] { mSew->mSecuringStitchSpeed = 250; });
    sewing();
    onThread([this] { mSew->setInsertSecuringStitches(true); });
    EXPECT_EQ(mDrive->take(), (Lines { kBottom }));
    EXPECT_STREQ(mSew->getActiveState(), "stopping");
    drive(0);
    EXPECT_STREQ(mSew->getActiveState(), "sewingSecuringStitches");
    // The first stitch went out on entering the state; three results bring the other three, and
    // the fourth brings the needle move.
    for (int n = 0; n < 4; ++n)
        drive(0);
    EXPECT_EQ(mDrive->take(),
        (Lines { "'ASL_OneShot' 1 1 1 250", "'ASL_OneShot' 1 1 1 250", "'ASL_OneShot' 1 1 1 250",
            "'ASL_OneShot' 1 1 1 250", kBottom }));
    EXPECT_STREQ(mSew->getActiveState(), "positioningNeedle");
    drive(0);
    EXPECT_STREQ(mSew->getActiveState(), "disablingSecurityCircuit") << "the stop measurement had answered";
    EXPECT_EQ(mDrive->take(), (Lines { kRelease }));
    drive(0);
    EXPECT_EQ(mLog.take(), (Lines { "done" }));
}

TEST_F(SewRun, AStopRequestSewsNoSecuringStitchesAndNeedleUpStopsAtTheTopWhateverTheParameterSays)
{
    struct Case {
        bool needleUpRequest;
        bool parameterUp;
        const char* window;
    };
    // The last case pairs a needle-up request with a parameter of false and shows that the request
    // wins.
    for (const Case c : { Case { false, false, kBottom }, Case { false, true, kTop }, Case { true, false, kTop } }) {
        needleStopUp(c.parameterUp);
        // Asked for before a start in continuous mode, they wait for the stop.
        onThread([this] { mSew->setInsertSecuringStitches(true); });
        sewing();
        onThread([&] {
            if (c.needleUpRequest)
                mSew->stopSewingNeedleUp();
            else
                mSew->stopSewing();
        });
        EXPECT_EQ(mDrive->take(), (Lines { c.window })) << c.needleUpRequest << c.parameterUp;
        finishStop();
        EXPECT_EQ(mLog.take(), (Lines { "done" }));
        EXPECT_EQ(mSew->getRemainingSecuringStitches(), 0U);
    }
    // A text where the flag belongs (a PC may publish any) counts as none:
    // the last stop position holds.
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender().send(PARI::CParameterPtr(
        new PARI::CParameter(PARI::VSR_NEEDLE_STOP_POSITION_IS_UP, new PARI::CVariant(std::string("up")))));
    oxf::test::settle();
    // The third case read false from the parameter even though its stop went to the top, so the
    // remembered position is down, and the text leaves it so.
    sewing();
    onThread([this] { mSew->stopSewing(); });
    EXPECT_EQ(mDrive->take(), (Lines { kBottom }));
    finishStop();
    EXPECT_TRUE(takeAssertions().empty());
}

TEST_F(SewRun, AFabricStillForTheSwitchOffTimeStopsTheRunAtTheNeedleTop)
{
    sewing();
    records(1, 5);
    EXPECT_STREQ(mSew->getActiveState(), "sewingActive");
    // The switch-off time starts with this first still record; the 7900 ms that follow stay short
    // of the default 8000 ms.
    records(1, 0);
    EXPECT_STREQ(mSew->getActiveState(), "sewingPassive");
    stillFor(7900ms);
    // A movement returns to sewingActive; the next passive time starts anew.
    records(1, 5);
    EXPECT_STREQ(mSew->getActiveState(), "sewingActive");
    stillFor(7950ms);
    EXPECT_STREQ(mSew->getActiveState(), "sewingPassive");
    mDrive->take();
    takeLines();
    // With the 7950 ms before, these 50 ms reach the 8000 ms of the second still phase; a timer
    // still running from the first phase would have struck long before.
    stillFor(50ms);
    EXPECT_STREQ(mSew->getActiveState(), "stopping");
    // The top window and 0 rotations set this move apart from a stop request, which would give
    // kBottom here.
    EXPECT_EQ(mDrive->take(), (Lines { "'USC_NeedleStopTop' 1 1 0 100" }));
    EXPECT_EQ(lines(TCSI::eTraceInfo).front(), "switchOffTime");
    finishStop();
    EXPECT_EQ(mLog.take(), (Lines { "done" }));
}

TEST_F(SewRun, AFailedSensorReadEndsTheRunWithTheStopMeasurementsResult)
{
    struct Case {
        const char* stopAnswer;
        const char* result;
    };
    // The run's result follows the foot's answer to the stop measurement, so a run broken off by a
    // failed read still ends as done if the stop succeeds.
    for (const Case c : { Case { "a", "done" }, Case { "x", "failed" } }) {
        mFoot.answerAlways("J", c.stopAnswer);
        sewing();
        // The read fails after three records that don't begin like a valid one.
        for (int n = 0; n < 3; ++n) {
            mFoot.arrive("q\x01\x01");
            oxf::test::settle();
        }
        EXPECT_STREQ(mSew->getActiveState(), "VSRSewingCancelled");
        EXPECT_EQ(mDrive->take(), (Lines { kBottom }));
        drive(0);
        EXPECT_EQ(mDrive->take(), (Lines { kRelease }));
        drive(0);
        EXPECT_EQ(mLog.take(), (Lines { c.result })) << c.stopAnswer;
        EXPECT_STREQ(mSew->getActiveState(), "vsrSewingIdle");
        takeLines();
    }
}

TEST_F(SewRun, ABlockedDriveStopsWithoutPositioningAndEveryRunAnswers)
{
    // During the start stitch: the run ends at once.
    shotMode(true);
    execute();
    mDrive->take();
    // Neither a needle move nor a release follows; a stray one would show up in the exact
    // comparison inside sewing() below.
    drive(-1, 4);
    EXPECT_EQ(mLog.take(), (Lines { "done" }));
    EXPECT_STREQ(mSew->getActiveState(), "vsrSewingIdle");
    shotMode(false);
    // While regulating: no needle positioning, no securing stitches.
    sewing();
    onThread([this] { mSew->setInsertSecuringStitches(false); });
    drive(-1, 2);
    EXPECT_TRUE(mSew->isMainDriveBlocked());
    EXPECT_EQ(mDrive->take(), (Lines { kRelease }));
    drive(0);
    EXPECT_EQ(mLog.take(), (Lines { "done" }));
    // A failed read with the drive already blocked: nothing is positioned,
    // and the run goes on to its stop all the same.
    sewing();
    // Both calls are made in one go on the thread: the failure is queued, while the blocked flag
    // is set at once, so the cancelled state is entered with the flag already set and relies on
    // its completion event.
    onThread([this] {
        mSew->commandFailed();
        UMSI::CMsgUMSResult blocked;
        blocked.mState = -1;
        blocked.mReason = 6;
        mSew->onMessage(blocked);
    });
    EXPECT_EQ(mDrive->take(), (Lines { kRelease }));
    drive(0);
    EXPECT_EQ(mLog.take(), (Lines { "done" }));
    EXPECT_STREQ(mSew->getActiveState(), "vsrSewingIdle");
}

TEST_F(SewRun, DriveResultsOutsideTheirTableAreTracedAndIgnored)
{
    sewing();
    for (const auto& [state, reason] : { std::pair { 2, 0 }, std::pair { -1, 7 }, std::pair { -1, -1 } })
        drive(state, reason);
    // Reason 3 belongs to the table but doesn't count as blocked, so it neither stops the run nor
    // appears among the error lines below.
    drive(-1, 3);
    EXPECT_STREQ(mSew->getActiveState(), "sewingActive");
    EXPECT_FALSE(mSew->isMainDriveBlocked());
    EXPECT_EQ(lines(TCSI::eTraceError),
        (Lines { "CMsgUMSResult with State 2 and Reason 0 ignored", "CMsgUMSResult with State -1 and Reason 7 ignored",
            "CMsgUMSResult with State -1 and Reason -1 ignored" }));
}

TEST_F(SewRun, AStopDuringTheStartStitchesReleasesTheDriveAndReportsDone)
{
    shotMode(true);
    execute();
    onThread([this] { mSew->stopSewing(); });
    // The needle move and the release go out without a wait between them, so a single result then
    // ends the run.
    EXPECT_EQ(mDrive->take(), (Lines { kStitch, kBottom, kRelease }));
    EXPECT_STREQ(mSew->getActiveState(), "sewingStartStitch_stopping");
    drive(0);
    EXPECT_EQ(mLog.take(), (Lines { "done" }));
    const Lines info = lines(TCSI::eTraceInfo);
    EXPECT_NE(std::find(info.begin(), info.end(), "stoppedSewingWithVsr in SewingStartStitch"), info.end());
}

TEST_F(SewRun, PreparedTerminationConfirmsTheStep)
{
    CTokenOwner owner;
    // The chart is idle here, but the enclosing working state handles the request, so a run in
    // progress would take it in the same way.
    onThread([&] { mSew->prepareTerminate(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&owner))); });
    EXPECT_TRUE(mSew->isTerminationPrepared());
    EXPECT_EQ(owner.done, 1);
}

TEST_F(SewRun, TheFootConfigurationsCarryBothPartsAndWriteBackWhatTheyRead)
{
    onThread([this] {
        mData->mBoostReduction = 0.5F;
        mData->mFilterLengthMode1 = 16;
        mData->mFilterLengthMode2 = 8;
        mData->mBaseResolution = 0.25F;
        mData->mSpeedToContMode = 300;
        mData->mMovedTooFastBeeper = -1;
        mData->mDecelerationBreakOn = true;
        mData->mTelegramValid = 2.5F;
        // 6000 and 3 differ from the defaults 8000 and 4, so an attribute lost on the way would
        // come back different.
        mSew->mSwitchOffTimeMs = 6000;
        mSew->mSecuringStitches = 3;
    });
    std::string written;
    onThread([&] {
        ASL::CAslConfigurations configurations;
        configurations.attachSensorDataConfiguration(mData.get());
        configurations.attachSewConfiguration(mSew.get());
        written = toXml(configurations);
    });
    EXPECT_NE(written.find("<VSRCalculationConfiguration TYPE=\"ASL_CGetSensorData\""), std::string::npos);
    EXPECT_NE(written.find("<SEW_WITH_VSR TYPE=\"ASL_CSewWithVsr\""), std::string::npos);
    onThread([&] {
        ASL::CGetSensorData data(mReader.get(), mWriter.get());
        ASL::CSewWithVsr sew(thread(), mReader.get(), mWriter.get(),
            ASL::CSewWithVsr::SSteps { mRunner.get(), &data, mStart.get(), mStop.get() });
        ASL::CAslConfigurations configurations;
        configurations.attachSensorDataConfiguration(&data);
        configurations.attachSewConfiguration(&sew);
        EXPECT_TRUE(fromXml(configurations, written));
        // Writing the freshly read objects again has to give the same text, which checks reading
        // and writing in one comparison.
        EXPECT_EQ(toXml(configurations), written);
        EXPECT_EQ(sew.mSwitchOffTimeMs, 6000U);
        EXPECT_FLOAT_EQ(data.mTelegramValid, 2.5F);
        EXPECT_EQ(data.getMaxSpeed(), 1200U) << "the maximum comes with every read";
    });
}

} // namespace
