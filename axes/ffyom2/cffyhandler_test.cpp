/*
 * Tests the fabric feed Y's handler, its speed limiter and its manager through the messages they
 * receive, with stored texts as configuration, parameters and step tables. The fixture stores
 * these texts first; make() then builds a handler on the feed's thread and lets it read them. A
 * test posts messages or announces parameters, opens the windows that waiting moves need, and
 * compares the text log of strategies, moves, states and window limits. Taking the log empties it,
 * so an expectation covers what came since the last take, and the order of posts and takes
 * matters.
 */
#include "axes/ffyom2/cffyhandler.h"

#include "axes/ffyom2/cfabricfeedymgr.h"
#include "axes/ffyom2/cffymaxspeed.h"
#include "axes/ffyom2/ffyom2trace.h"
#include "axes/testing/axestestsupport.h"
#include "drive/umsi/cmsgumspositionsetminwindowtime.h"
#include "frame/symi/cconfirmationtoken.h"
#include "frame/testing/cassertprobe.h"
#include "frame/testing/ctokenowner.h"
#include "frame/thm/cthreadmgr.h"
#include "parameters/pari/cparamsetpacker.h"
#include "parameters/pari/paramids.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferwriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace FFYI;
using FFYOM2::CFFYHandler;
using FFYOM2::CFFYMaxSpeed;
using SYMI::test::CTokenOwner;
using TLog = std::vector<std::string>;

// An absent value becomes "-", so a state without a position reads "state - -". The mm are cut to
// five characters, not rounded: 2.5 becomes "2.500000" and then "2.500".
std::string stateText(const CMsgFFYWorkFeedStateChanged& m)
{
    const auto steps = m.getWorkFeedSteps();
    const auto mm = m.getWorkFeedMm();
    char text[64];
    // The strings made here live until the end of the whole call expression, so their c_str()
    // pointers hold while snprintf reads them. Stored in a pointer variable beforehand, they would
    // dangle.
    std::snprintf(text, sizeof text, "state %s %s", steps ? std::to_string(*steps).c_str() : "-",
        mm ? std::to_string(*mm).substr(0, 5).c_str() : "-");
    return text;
}

std::string speedText(const UMSI::CMsgUMSPositionSetMaxSpeed& m)
{
    return "max " + m.mWindowName + " " + std::to_string(m.mSpeedRpm) + (m.mUseBrake ? " brake" : "");
}

// takeMoves() drops entries by the prefix "min ", so the two must change together.
std::string minTimeText(const UMSI::CMsgUMSPositionSetMinWindowTime& m)
{
    return "min " + m.mWindowName + " " + std::to_string(m.mMinTimeUs) + (m.mUseBrake ? " brake" : "");
}

// Logical 0 .. 10 mm on -200 .. 200 steps, both origins 0: 40 steps a mm.
std::string configuration(const std::vector<std::string>& ramps, bool remainder = false, const char* mmOrigin = "0",
    const char* afterCalibration = "-210")
{
    // With the default -210 the calibration ends outside the device range, which gives the return
    // moves their lengths: 0 - (-210) = 210 steps to target 0 and 200 - (-210) = 410 to target
    // 200.
    return "<FFYOM2_CFFYHandler ID=\"1\" VERSION=\"0\"><LogicalUnitRangeMin>0 </LogicalUnitRangeMin>"
           "<LogicalUnitRangeMax>10 </LogicalUnitRangeMax><LogicalUnitMappingOrigin>"
        + std::string(mmOrigin)
        + " </LogicalUnitMappingOrigin>"
          "<DeviceUnitRangeMin>-200 </DeviceUnitRangeMin><DeviceUnitRangeMax>200 </DeviceUnitRangeMax>"
          "<DeviceUnitMappingOrigin>0 </DeviceUnitMappingOrigin><CalibrationSteps>-450 </CalibrationSteps>"
          "<StepPositionAfterCalibration>"
        + std::string(afterCalibration) + " </StepPositionAfterCalibration><UseStepRemainder>"
        + std::string(remainder ? "1" : "0")
        + " </UseStepRemainder><MaxSpeed>1000 </MaxSpeed><MaxSpeedStitchLength>4 </MaxSpeedStitchLength>"
          "<MaxSpeedSlope>100 </MaxSpeedSlope>"
        + AXES::test::CAxisTest::ramps(ramps) + "</FFYOM2_CFFYHandler>\r\n";
}

// Rows every step from `from` to `to` at 0.025 mm a step, plus `offset`.
std::string table(const char* className, const char* attribute, std::int32_t from, std::int32_t to, double offset)
{
    // Both ends get a row, so SIZE is to - from + 1: -200 to 200 makes 401. Without an offset the
    // rows invert the configuration's 40 steps a mm, as step 100 gets 100 * 0.025 = 2.5 mm.
    std::string rows;
    for (std::int32_t step = from; step <= to; ++step)
        rows += "<Element TYPE=\"CStepTableRow\"><Step>" + std::to_string(step) + " </Step><PositionMm>"
            + std::to_string(step * 0.025 + offset) + " </PositionMm></Element>";
    return "<" + std::string(className) + " ID=\"1\" VERSION=\"0\"><" + attribute
        + " TYPE=\"CStepTable\"><Table SIZE=\"" + std::to_string(to - from + 1) + " \">" + rows + "</Table></"
        + attribute + "></" + className + ">\r\n";
}

// A read fails without Default, Calibrate or CurrentOff but passes without Forward and Back.
// LMSCalibration and Fast serve the test of the default ramp.
const std::vector<std::string> kRamps { "Default", "Calibrate", "CurrentOff", "Forward", "Back", "LMSCalibration",
    "Fast" };

class FabricFeedYTest : public AXES::test::CAxisTest {
protected:
    FabricFeedYTest()
        : CAxisTest("FFY", "FFYOM2", FFYOM2::getTraceArea(), CFFYHandler::kStepperName, CFFYHandler::kProbeOutput)
    {
    }
    void SetUp() override
    {
        CAxisTest::SetUp();
        // The texts must be stored before make(), since the handler reads them in
        // readConfiguration(). A test that needs other ones overwrites or erases an entry and
        // calls make() again.
        mPersistence->stored[CFFYHandler::kClassName] = configuration(kRamps);
        PARI::CParamSetPacker set(CFFYHandler::kParameterSet);
        // The value 0 leaves the device origin where the configuration puts it; the last argument,
        // 10, is the largest balance, by which the steps for one unit are worked out.
        set.getParamSet().addParameter(PARI::CParameterPtr(new PARI::CParameter(
            PARI::SEW_FEED_DOG_BALANCE_ADJUSTMENT, new PARI::CVariant(0), nullptr, new PARI::CVariant(10))));
        SERI::CStringBufferWriter writer(mPersistence->stored[CFFYHandler::kParameterSet]);
        SERI::CObj2XMLStreamer streamer(&writer);
        streamer.streamObject(set);
        mPersistence->stored["CFFYStepperAdjustment"]
            = table("CFFYStepperAdjustment", "FFYStepperAdjustmentTable", -200, 200, 0.0);
        // The offset of 1 mm tells the two tables apart: step 100 is 2.5 mm in the plain one and
        // 3.5 mm in this one.
        mPersistence->stored["CFFYStepperAdjustmentUFY"]
            = table("CFFYStepperAdjustmentUFY", "FFYStepperAdjustmentTableUFY", -200, 200, 1.0);
        onThread([this] {
            mStates = std::make_unique<AXES::test::CLogged<CMsgFFYWorkFeedStateChanged>>(mLog, &stateText);
            mSpeeds = std::make_unique<AXES::test::CLogged<UMSI::CMsgUMSPositionSetMaxSpeed>>(mLog, &speedText);
            mMinTimes
                = std::make_unique<AXES::test::CLogged<UMSI::CMsgUMSPositionSetMinWindowTime>>(mLog, &minTimeText);
        });
    }
    void TearDown() override
    {
        onThread([this] {
            // The handler goes first, while the loggers still stand, and on the thread it was
            // built on.
            mHandler.reset();
            mStates.reset();
            mSpeeds.reset();
            mMinTimes.reset();
        });
        // The channel keeps a state message beyond the handler's life; dropping it stops one
        // test's state from reaching the next.
        CMsgFFYWorkFeedStateChanged::channel().clearKeptMessage();
        CAxisTest::TearDown();
    }

    // A handler that has read its configuration, with the log emptied.
    bool make()
    {
        bool read = false;
        onThread([&] {
            // On a second make() the new handler is constructed before the assignment destroys the
            // old one, so both exist for a moment. The old one is gone by the time the
            // configuration is read.
            mHandler = std::make_unique<CFFYHandler>(thread());
            read = mHandler->readConfiguration();
        });
        // This also discards the first state, "state - -". A test that wants to see it has to
        // build the handler itself.
        takeLog();
        return read;
    }
    template <class M, class... A> void post(A... values) { publish(M::create(true, values...)); }
    // The log without the window times the triggers announce.
    TLog takeMoves()
    {
        // Entries of the kind "max " stay in, and what is filtered out is lost, because takeLog()
        // has already emptied the log. Tests of window times call takeLog() directly.
        TLog out;
        for (std::string& entry : takeLog())
            if (entry.rfind("min ", 0) != 0 && entry != "startup" && entry != "enable")
                out.push_back(entry);
        return out;
    }
    // Behaviour 0 leaves the move prepared until its window opens, so release() has to follow; 1
    // runs it at once.
    void feed(float mm, std::int32_t behavior = 0) { post<CMsgFFYSetWorkFeedMm>(mm, behavior); }
    // The move under way ends: released in its window, then done.
    void release(const char* windowName = CFFYHandler::kEnableWindow)
    {
        // The order counts: opening the window starts the move, the wait lets the delayed done
        // report come, and only then does the window close. The default window suits feeds; a
        // calibration needs its own.
        window(windowName, true);
        // The done report waits while the shaft is in the feed's window.
        passMs(CFFYHandler::kDoneDelayMs);
        window(windowName, false);
    }

    // Built, read and reset inside onThread(), since it belongs to the thread it is given.
    std::unique_ptr<CFFYHandler> mHandler;
    std::unique_ptr<AXES::test::CLogged<CMsgFFYWorkFeedStateChanged>> mStates;
    std::unique_ptr<AXES::test::CLogged<UMSI::CMsgUMSPositionSetMaxSpeed>> mSpeeds;
    std::unique_ptr<AXES::test::CLogged<UMSI::CMsgUMSPositionSetMinWindowTime>> mMinTimes;
};

TEST_F(FabricFeedYTest, MillimetresMapLinearlyRoundedHalfAwayFromZeroAndClamped)
{
    ASSERT_TRUE(make());
    struct Case {
        double mm;
        std::int32_t steps;
    };
    // At 40 steps a mm, 0.0125 mm is half a step and rounds to 1, its negative to -1. 20 mm would
    // be 800 steps and stops at the range end 200.
    for (const Case& c :
        { Case { 2.5, 100 }, Case { -0.0125, -1 }, Case { 0.0125, 1 }, Case { 20.0, 200 }, Case { -20.0, -200 } }) {
        // mmToSteps() writes to its argument, so it gets a copy and the case keeps its mm for the
        // failure text.
        double value = c.mm;
        EXPECT_EQ(mHandler->mmToSteps(value), c.steps) << c.mm;
    }
    // Steps go back through the table of the feed mode.
    double mm = -1.0;
    onThread([&] { EXPECT_TRUE(mHandler->stepsToMm(100, mm)); });
    EXPECT_DOUBLE_EQ(mm, 2.5);

    // A missing step table does not fail the read; only the way back from steps to mm is lost, and
    // -1.0 shows that the argument was left alone.
    mPersistence->stored.erase("CFFYStepperAdjustment");
    ASSERT_TRUE(make());
    mm = -1.0;
    onThread([&] { EXPECT_FALSE(mHandler->stepsToMm(100, mm)); });
    EXPECT_EQ(mm, -1.0);
    // A move in steps still moves; its state keeps the mm of the last feed.
    feed(2.5F, 1);
    post<CMsgFFYMoveToPositionSteps>(40, 1);
    TLog states;
    for (const std::string& entry : takeLog())
        if (entry.rfind("state", 0) == 0)
            states.push_back(entry);
    EXPECT_EQ(states, (TLog { "state 100 2.500", "state 40 2.500" }));
}

TEST_F(FabricFeedYTest, AStoredRangeAtThe32BitEndsFailsTheReadStep)
{
    // The ends lie 4294967295 steps apart, more than a signed 32-bit number holds, so the read has
    // to refuse the range before any stroke is worked out from it.
    std::string stored = configuration(kRamps);
    const std::string range
        = "<DeviceUnitRangeMin>-200 </DeviceUnitRangeMin><DeviceUnitRangeMax>200 </DeviceUnitRangeMax>";
    // The searched text must match what configuration() writes, blanks included. If it is not
    // found, replace() throws instead of leaving the range as it was.
    stored.replace(stored.find(range), range.size(),
        "<DeviceUnitRangeMin>-2147483648 </DeviceUnitRangeMin><DeviceUnitRangeMax>2147483647 </DeviceUnitRangeMax>");
    mPersistence->stored[CFFYHandler::kClassName] = stored;
    clearLines();
    EXPECT_FALSE(make());
    EXPECT_EQ(takeLines(),
        (std::vector<std::string> { "2 Configuration FFYOM2_CFFYHandler: the device range "
                                    "-2147483648..2147483647 spans more than 32 bits" }));
}

TEST_F(FabricFeedYTest, AStepTargetBeyondTheRangeStopsAtItsEnd)
{
    ASSERT_TRUE(make());
    clearLines();
    // The target is clamped to the range and the move still made, with one line in the trace for
    // each clamped request.
    post<CMsgFFYMoveToPositionSteps>(2147483647, 1);
    EXPECT_EQ(mHandler->getTarget(), 200);
    post<CMsgFFYMoveToPositionSteps>(-5000, 1);
    EXPECT_EQ(mHandler->getTarget(), -200);
    EXPECT_EQ(takeLines(),
        (std::vector<std::string> { "2 PositionSteps 2147483647 outside the range -200..200: moves to 200",
            "2 PositionSteps -5000 outside the range -200..200: moves to -200" }));
}

TEST_F(FabricFeedYTest, TheFirstStateHasNoPositionAndEachFinishedMoveReportsOne)
{
    // Built here without make(), which would throw away the state sent by the read. At that point
    // no command has finished, so neither steps nor mm are known.
    onThread([this] {
        mHandler = std::make_unique<CFFYHandler>(thread());
        mHandler->readConfiguration();
    });
    EXPECT_EQ(takeMoves(), (TLog { "state - -" }));

    // The same feed twice gives one prepared motion and, after the release, one state.
    feed(2.5F);
    feed(2.5F);
    EXPECT_EQ(takeMotions(), (TLog { "strategy Forward", "prepare 100 within -8000" }));
    release();
    EXPECT_EQ(takeMoves(), (TLog { "move", "state 100 2.500" }));
    EXPECT_EQ(mHandler->getPosition(), 100);
    // The probe is set low when read and marks the windowed move.
    EXPECT_EQ(mProbe.values, (std::vector<std::int32_t> { 0, 1, 0 }));

    // 1.25 mm is step 50, so from 100 the move is -50 steps, and the negative direction picks the
    // ramp Back.
    feed(1.25F);
    release();
    EXPECT_EQ(takeMotions(), (TLog { "strategy Back", "prepare -50 within -3000", "move" }));
}

TEST_F(FabricFeedYTest, AFeedToThePositionOfAnIdleFeedOnlySetsTheTarget)
{
    ASSERT_TRUE(make());
    // A failed motion leaves the position at 0 and the target at 100.
    mStepper.failed = true;
    feed(2.5F, 1);
    EXPECT_EQ(mHandler->getPosition(), 0);
    mStepper.failed = false;
    takeLog();

    // The target is still 100 from the failed move, but the feed stands idle at 0. That nothing
    // moves shows the comparison is made with the position, not with the old target.
    feed(0.0F);
    EXPECT_EQ(takeMotions(), TLog {});
    EXPECT_EQ(mHandler->getTarget(), 0);
    feed(2.5F);
    EXPECT_EQ(takeMotions(), (TLog { "strategy Forward", "prepare 100 within -8000" }));
}

TEST_F(FabricFeedYTest, TheCurrentOffRefusesMovesAndSwitchingItOnCalibratesToTheLastTarget)
{
    ASSERT_TRUE(make());
    // 1 switches the current off and 0 switches it on again. The switch-off runs without a window
    // as a move of 0 steps on its own ramp, and it reports a state like other finished commands.
    post<CMsgFFYSetCurrent>(1);
    EXPECT_EQ(takeMoves(), (TLog { "strategy CurrentOff", "prepare 0 within -8000", "move", "state 0 0.000" }));
    // Both feeds are refused as moves, yet the later one is remembered: 5 mm becomes the target
    // 200 that the calibration below ends at.
    feed(2.5F);
    feed(5.0F);
    EXPECT_EQ(takeMotions(), TLog {});
    EXPECT_TRUE(mHandler->isCurrentOff());

    post<CMsgFFYSetCurrent>(0);
    EXPECT_EQ(takeMotions(), (TLog { "strategy Calibrate", "prepare -450 within -8000" }));
    release(CFFYHandler::kCalibrationWindow);
    passMs(20);
    // Only the return move reports a state. It covers 410 steps, from -210 after the calibration
    // to 200, and needs no further window.
    EXPECT_EQ(
        takeMoves(), (TLog { "move", "strategy Default", "prepare 410 within -3000", "move", "state 200 5.000" }));
    EXPECT_FALSE(mHandler->isCurrentOff());
}

TEST_F(FabricFeedYTest, ACalibrationWaitsForItsWindowUnlessItRunsAtOnce)
{
    ASSERT_TRUE(make());
    post<CMsgFFYCalibrate>(0);
    EXPECT_EQ(takeMotions(), (TLog { "strategy Calibrate", "prepare -450 within -8000" }));
    // The feed's own window must not release a calibration. Only the calibration window does, and
    // the return of 210 steps to target 0 then follows by itself.
    window(CFFYHandler::kEnableWindow, true);
    EXPECT_EQ(takeMotions(), TLog {});
    window(CFFYHandler::kCalibrationWindow, true);
    passMs(20);
    EXPECT_EQ(takeMotions(), (TLog { "move", "strategy Default", "prepare 210 within -3000", "move" }));
    window(CFFYHandler::kCalibrationWindow, false);

    // Behaviour 1 runs both parts with no window open.
    post<CMsgFFYCalibrate>(1);
    passMs(20);
    EXPECT_EQ(takeMotions(),
        (TLog { "strategy Calibrate", "prepare -450 within -8000", "move", "strategy Default",
            "prepare 210 within -8000", "move" }));
}

TEST_F(FabricFeedYTest, TheDefaultRampFollowsTheStrategyMessageAndTheSubMode)
{
    ASSERT_TRUE(make());
    const std::int32_t defaultUs = mHandler->getCalculator().getWorstCaseTime(100);
    struct Case {
        const char* what;
        std::function<void()> send;
        const char* ramp;
    };
    // The cases share one handler and build on each other: the unknown name has to replace "Fast",
    // and the other sub mode has to end "LMSCalibration". In another order they would prove less.
    const Case cases[] = {
        { "a named one", [this] { post<CMsgFFYStepperStrategy>(std::string("Fast")); }, "Fast" },
        { "an unknown one", [this] { post<CMsgFFYStepperStrategy>(std::string("Nowhere")); }, "Default" },
        { "buttonhole calibration", [this] { post<MACI::CMsgMACSystemModeChanged>(5, 110); }, "LMSCalibration" },
        { "another sub mode", [this] { post<MACI::CMsgMACSystemModeChanged>(5, 0); }, "Default" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.send();
        ASSERT_TRUE(mHandler->getDefaultRamp());
        EXPECT_EQ(mHandler->getDefaultRamp()->getStrategyName(), c.ramp);
        // 451 is one more than the 450 steps of the calibration run and holds for every ramp here,
        // so a new ramp changes the times but not the number of strokes covered.
        EXPECT_EQ(mHandler->getCalculator().getSize(), 451u);
        // The calculator times the moves with it; only "Fast" steps faster.
        EXPECT_EQ(mHandler->getCalculator().getWorstCaseTime(100) < defaultUs, std::string(c.ramp) == "Fast");
    }
    EXPECT_EQ(mHandler->getCalculator().getWorstCaseTime(100), defaultUs);
}

TEST_F(FabricFeedYTest, TheUpperFeedTableFollowsTheFootUntilTheFlagHasSpoken)
{
    ASSERT_TRUE(make());
    const auto foot = [this](const char* name) {
        announce(new PARI::CParameter(PARI::ZEL_PRESSER_FOOT_NAME, new PARI::CVariant(name)));
    };
    // The name counts by its family, with or without a text after it. An empty name says nothing
    // about the foot and leaves the mode as it is.
    foot("FAMILY5 Standard");
    EXPECT_TRUE(mHandler->isUpperFeedMode());
    double mm = 0.0;
    onThread([&] { mHandler->stepsToMm(100, mm); });
    EXPECT_DOUBLE_EQ(mm, 3.5);
    foot("");
    EXPECT_TRUE(mHandler->isUpperFeedMode());
    foot("FAMILY1");
    EXPECT_FALSE(mHandler->isUpperFeedMode());

    // Once the flag has come, even as false, the foot's name no longer decides; only the flag
    // itself changes the mode after that.
    announce(new PARI::CParameter(PARI::ZEL_UPPER_FEED_IS_ACTIVATED, new PARI::CVariant(false)));
    foot("FAMILY5");
    EXPECT_FALSE(mHandler->isUpperFeedMode());
    announce(new PARI::CParameter(PARI::ZEL_UPPER_FEED_IS_ACTIVATED, new PARI::CVariant(true)));
    EXPECT_TRUE(mHandler->isUpperFeedMode());
}

TEST_F(FabricFeedYTest, TheFeedDogBalanceMovesTheDeviceOriginAndTheFeedWithIt)
{
    const auto balance = [](int value) {
        announce(new PARI::CParameter(
            PARI::SEW_FEED_DOG_BALANCE_ADJUSTMENT, new PARI::CVariant(value), nullptr, new PARI::CVariant(10)));
    };
    // 2 × (-210 - 200) is not positive: the balance leaves the origin at 0.
    ASSERT_TRUE(make());
    feed(2.5F);
    release();
    takeLog();
    balance(3);
    EXPECT_EQ(takeMotions(), TLog {});
    EXPECT_EQ(mHandler->getTarget(), 100);

    // 2 × (250 - 200) steps over the largest balance 10: 10 steps a unit.
    mPersistence->stored[CFFYHandler::kClassName] = configuration(kRamps, false, "0", "250");
    ASSERT_TRUE(make());
    feed(2.5F);
    release();
    takeLog();
    // Balance 3 shifts the origin by 30 steps, so the target goes from 100 to 130 and the feed
    // moves by 30. The state still reports 2.500 mm, as the requested feed has not changed.
    balance(3);
    EXPECT_EQ(mHandler->getTarget(), 130);
    EXPECT_EQ(takeMotions(), (TLog { "strategy Forward", "prepare 30 within -3000" }));
    release();
    EXPECT_EQ(takeMoves(), (TLog { "move", "state 130 2.500" }));
    // The balance is taken as absolute, not added up: the same value again moves nothing, and -2
    // puts the target at 100 - 20 = 80, which is -50 steps from 130.
    balance(3);
    EXPECT_EQ(takeMotions(), TLog {});
    balance(-2);
    EXPECT_EQ(takeMotions(), (TLog { "strategy Back", "prepare -50 within -3000" }));
    release();
    EXPECT_EQ(mHandler->getPosition(), 80);

    // While the current is off only the target follows.
    post<CMsgFFYSetCurrent>(1);
    takeLog();
    balance(0);
    EXPECT_EQ(takeMotions(), TLog {});
    EXPECT_EQ(mHandler->getTarget(), 100);

    // Beyond its own range a balance is refused.
    clearLines();
    // Applied, 11 would shift the target by 110 steps to the range end 200; the unchanged 100
    // shows that the value is dropped and not clamped to 10.
    balance(11);
    EXPECT_EQ(mHandler->getTarget(), 100);
    EXPECT_EQ(takeLines(), (std::vector<std::string> { "2 SEW_FEED_DOG_BALANCE_ADJUSTMENT beyond its range ignored" }));
}

TEST_F(FabricFeedYTest, AParameterOfAnotherTypeChangesNothing)
{
    ASSERT_TRUE(make());
    OSSWin32::CAssertProbe assertions;
    // The mode is compared with its value before the texts arrive, so the check does not depend on
    // how a handler starts.
    const bool upperFeed = mHandler->isUpperFeedMode();
    // As a PC may publish them: a balance and a flag as texts.
    announce(new PARI::CParameter(PARI::SEW_FEED_DOG_BALANCE_ADJUSTMENT, new PARI::CVariant(std::string("left"))));
    announce(new PARI::CParameter(PARI::ZEL_UPPER_FEED_IS_ACTIVATED, new PARI::CVariant(std::string("on"))));
    EXPECT_EQ(assertions.count(), 0);
    EXPECT_EQ(mHandler->isUpperFeedMode(), upperFeed);
    // The flag that is no flag has not spoken: the foot still decides.
    announce(new PARI::CParameter(PARI::ZEL_PRESSER_FOOT_NAME, new PARI::CVariant("FAMILY5 Standard")));
    EXPECT_TRUE(mHandler->isUpperFeedMode());
}

TEST_F(FabricFeedYTest, AStepRemainderCarriesWhatTheStepsFellShortOf)
{
    mPersistence->stored[CFFYHandler::kClassName] = configuration(kRamps, true);
    ASSERT_TRUE(make());
    // 0.01 mm is 0.4 steps: none, and the remainder keeps all of it.
    feed(0.01F, 1);
    EXPECT_NEAR(mHandler->getStepRemainder(), 0.01, 1e-6);
    // The carried 0.01 mm makes this feed 0.02 mm, or 0.8 steps, which rounds to 1. One step is
    // 0.025 mm, so the remainder turns negative: 0.02 - 0.025 = -0.005. The tolerance is there
    // because 0.01F is not exactly 0.01.
    feed(0.01F, 1);
    EXPECT_NEAR(mHandler->getStepRemainder(), -0.005, 1e-6);
    EXPECT_EQ(mHandler->getTarget(), 1);
    // A clamped feed carries nothing on, and what is no position is no feed.
    feed(20.0F, 1);
    EXPECT_EQ(mHandler->getStepRemainder(), 0.0);
    feed(std::numeric_limits<float>::quiet_NaN(), 1);
    EXPECT_EQ(mHandler->getStepRemainder(), 0.0);
    EXPECT_EQ(mHandler->getTarget(), 200);
    // A move in steps starts afresh.
    feed(0.01F, 1);
    // The first feed leaves a remainder for this move to clear. The requested position then comes
    // from the step table: 7 * 0.025 = 0.175 mm.
    post<CMsgFFYMoveToPositionSteps>(7, 1);
    EXPECT_EQ(mHandler->getStepRemainder(), 0.0);
    EXPECT_DOUBLE_EQ(mHandler->getRequestedPosition(), 0.175);
}

TEST_F(FabricFeedYTest, TheLongestStrokeOfTheRangeSetsTheWindowTime)
{
    ASSERT_TRUE(make());
    // The stroke of 1 mm, the message's last value, is 40 steps. The later handlers read the same
    // ramps, so this time stays valid for them too.
    const std::int32_t strokeUs = mHandler->getCalculator().getWorstCaseTime(40);
    // The speed limiter answers the same message.
    post<CMsgFFYSetMaxTraversingRangeMm>(0.0F, 10.0F, 1.0F);
    // The limiter's 400 comes from the range's far end: 10 mm is 6 beyond the stitch length 4, and
    // 1000 - 6 * 100 = 400.
    EXPECT_EQ(takeLog(), (TLog { "min FFY_Enable " + std::to_string(strokeUs) + " brake", "max FFY_SpeedLimit 400" }));
    // Nothing to stroke: the time goes back to 0.
    post<CMsgFFYSetMaxTraversingRangeMm>(2.0F, 2.0F, 1.0F);
    // The limiter answers with a time of 0 as well, which ends the limit set by the message
    // before.
    EXPECT_EQ(takeLog(), (TLog { "min FFY_Enable 0 brake", "min FFY_SpeedLimit 0" }));

    // A table that ends inside the range ends the walk there.
    mPersistence->stored["CFFYStepperAdjustment"]
        = table("CFFYStepperAdjustment", "FFYStepperAdjustmentTable", -200, 20, 0.0);
    // The table now stops at step 20, or 0.5 mm. The walk still finds the full stroke of 40 steps,
    // as the time is the same as with the whole table.
    ASSERT_TRUE(make());
    post<CMsgFFYSetMaxTraversingRangeMm>(0.0F, 10.0F, 1.0F);
    // The handler's entry comes before the limiter's, and at() throws on an empty log, so a
    // missing message fails the test.
    EXPECT_EQ(takeLog().at(0), "min FFY_Enable " + std::to_string(strokeUs) + " brake");

    // With a logical origin the walk's positions stay absolute: a stroke of
    // 1 mm from 0 mm is 40 steps, not the 120 of a position taken as
    // relative twice.
    mPersistence->stored[CFFYHandler::kClassName] = configuration(kRamps, false, "-2");
    ASSERT_TRUE(make());
    post<CMsgFFYSetMaxTraversingRangeMm>(0.0F, 0.5F, 1.0F);
    EXPECT_EQ(takeLog().at(0), "min FFY_Enable " + std::to_string(strokeUs) + " brake");
}

TEST_F(FabricFeedYTest, AConfigurationWithoutItsPartsFailsTheRead)
{
    struct Case {
        const char* what;
        std::vector<std::string> ramps;
        const char* erased;
        bool read;
    };
    const Case cases[] = {
        { "no Forward and Back", { "Default", "Calibrate", "CurrentOff" }, nullptr, true },
        { "no Default", { "Calibrate", "CurrentOff" }, nullptr, false },
        { "no Calibrate", { "Default", "CurrentOff" }, nullptr, false },
        { "no CurrentOff", { "Default", "Calibrate" }, nullptr, false },
        { "no configuration", kRamps, CFFYHandler::kClassName, false },
        { "no parameter set", kRamps, CFFYHandler::kParameterSet, false },
    };
    // The stored texts are copied and put back in each round, so that a part erased for one case
    // is there again for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto kept = mPersistence->stored;
        mPersistence->stored[CFFYHandler::kClassName] = configuration(c.ramps);
        // Erasing has to come after the configuration is written, because one case erases that
        // very entry.
        if (c.erased != nullptr)
            mPersistence->stored.erase(c.erased);
        clearLines();
        EXPECT_EQ(make(), c.read);
        // A failed read reports exactly one line and a good one none, so the absence of Forward
        // and Back is not even noted.
        EXPECT_EQ(takeLines().size(), c.read ? 0u : 1u);
        mPersistence->stored = kept;
    }
}

TEST_F(FabricFeedYTest, LongStrokesLimitTheSpeedInTheirWindowUntilTheyEnd)
{
    // The limiter stands alone here: no handler is made, so the log holds only its own messages.
    std::unique_ptr<CFFYMaxSpeed> limiter;
    onThread([&] {
        limiter = std::make_unique<CFFYMaxSpeed>();
        limiter->mMaxSpeed = 1000.0;
        limiter->mMaxSpeedStitchLength = 4.0;
        limiter->mMaxSpeedSlope = 100.0;
    });
    struct Case {
        float lower;
        float upper;
        TLog sent;
    };
    // The end farther from 0 counts, whatever its sign: -6 gives 1000 - (6 - 4) * 100 = 800 and
    // 5.5 gives 850. The order matters, since only changes are sent: the range to 6 repeats 800
    // and stays silent, and the time 0 is sent only where a limit was in force. Exactly 4 mm is
    // not yet limited.
    const Case cases[] = {
        { -3.0F, 3.0F, {} },
        { -6.0F, 2.0F, { "max FFY_SpeedLimit 800" } },
        { 2.0F, 6.0F, {} },
        { -1.0F, 5.5F, { "max FFY_SpeedLimit 850" } },
        { -2.0F, 2.0F, { "min FFY_SpeedLimit 0" } },
        { -4.0F, 4.0F, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lower);
        post<CMsgFFYSetMaxTraversingRangeMm>(c.lower, c.upper, 1.0F);
        EXPECT_EQ(takeLog(), c.sent);
    }
    onThread([&] { limiter.reset(); });
}

TEST_F(FabricFeedYTest, TheManagerConfirmsTheCalibrateStepAtOnceAndTheRunWaitsForItsWindow)
{
    FFYOM2::CFabricFeedYMGR manager;
    // The manager owns the thread that the Runner below drives, and its handler is built there;
    // the fixture's mHandler stays empty in this test.
    THM::registerThreadOwner(&manager);
    EXPECT_EQ(manager.getName(), "FFY");
    EXPECT_EQ(manager.getDefaultPriority(), 1);
    oxf::test::Runner on(manager.getThread());
    const auto onManager = [&on](std::function<void()> work) {
        on.post(std::move(work));
        // Waiting until the posted work has settled lets the test read the token and the log right
        // after the call.
        oxf::test::settle();
    };
    CTokenOwner token;
    onManager([&] {
        manager.doCreateSubSystem();
        EXPECT_TRUE(manager.doReadConfiguration());
        manager.doCalibrate(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&token)));
    });
    // The step is confirmed although no window has opened and the run is only prepared. A caller
    // must not take the confirmation as a sign that the feed stands at its target.
    EXPECT_TRUE(token.done);
    EXPECT_FALSE(token.failed);
    // The read state comes from the manager's thread, the moves from the
    // executor's: only the moves keep their order.
    TLog started = takeMoves();
    // The state is looked up and taken out before the comparison, because its place among the
    // moves can differ from run to run.
    const auto state = std::find(started.begin(), started.end(), "state - -");
    ASSERT_NE(state, started.end());
    started.erase(state);
    EXPECT_EQ(started, (TLog { "strategy Calibrate", "prepare -450 within -8000" }));
    // The run waits for the calibration window, then returns to the target 0.
    window(CFFYHandler::kEnableWindow, true);
    EXPECT_EQ(takeMotions(), TLog {});
    window(CFFYHandler::kEnableWindow, false);
    window(CFFYHandler::kCalibrationWindow, true);
    passMs(20);
    EXPECT_EQ(takeMoves(), (TLog { "move", "strategy Default", "prepare 210 within -3000", "move", "state 0 0.000" }));
    // Terminating on the manager's thread destroys the handler there, before the Runner and the
    // manager leave scope.
    onManager([&] { manager.doTerminate(); });
    EXPECT_EQ(manager.getHandler(), nullptr);
}

} // namespace
