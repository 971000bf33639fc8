/*
 * Drives the thread tension handler, its configuration and its manager against a logging stepper,
 * stored texts and a message log, and checks positions to the exact step. A test stores
 * configuration text, builds the handler on the fixture's thread, runs the reference and then
 * sends tensions or messages. What comes back is read from separate records of state messages,
 * trace lines and prepared motions. Taking one of these records empties it, so an expectation
 * covers what happened since the previous take. The tests advance time themselves, so delayed work
 * happens at a known step.
 */
#include "thread/ttang1/cttahandler.h"

#include "frame/symi/cconfirmationtoken.h"
#include "frame/testing/cassertprobe.h"
#include "io/iopi/iopiregistration.h"
#include "io/uhd/csteppercmdcalibrate.h"
#include "io/testing/uhdtestsupport.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "parameters/pari/paramids.h"
#include "thread/testing/ttatestsupport.h"
#include "thread/ttai/cmsgttaapparatusconfigurationchanged.h"
#include "thread/ttai/cmsgttasetapparatusmode.h"
#include "thread/ttang1/cdynamicthreadtension.h"
#include "thread/ttang1/ctensioncalibration.h"
#include "thread/ttang1/cthreadhandler.h"
#include "thread/ttang1/cthreadingregulationmgr.h"
#include "thread/ttang1/ctracetension.h"
#include "frame/thm/cthreadmgr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

using namespace TTANG1;
using TTANG1::test::TTexts;

std::string ramp(const std::string& name)
{
    return "<Element TYPE=\"CStepperRampStrategyCalculatedRamp\"><StrategyName>\"" + name
        + "\"</StrategyName><MinStepUs>100 </MinStepUs><MaxStepUs>500 </MaxStepUs>"
          "<StrategyNameAfterAcceleration>\"\"</StrategyNameAfterAcceleration>"
          "<StrategyNameBeforeDecceleration>\"\"</StrategyNameBeforeDecceleration></Element>";
}

// 0 .. 400 steps for the tensions 0 .. 10: 40 steps a unit of tension.
std::string configuration(const char* mapping = "Tension2StepperOM")
{
    // The positions expected below follow from these numbers: a tension of 5.0 gives 200 steps,
    // the reference run asks for -500 and leaves the stepper at 40, and a tension that lowers the
    // position first goes 32 too far. SIZE states the number of ramp() elements that follow, so
    // the two change together.
    return std::string("<TTANG1_CTTAHandler ID=\"1\" VERSION=\"0\"><DefaultNoTensionPosition>5 "
                       "</DefaultNoTensionPosition><DeviceUnitRange TYPE=\"TTA_DeviceUnitRange\"><Min>0 </Min>"
                       "<Max>400 </Max></DeviceUnitRange><CalibrationSteps>-500 </CalibrationSteps>"
                       "<StepPositionAfterCalibration>40 </StepPositionAfterCalibration>"
                       "<HysteresisOffset>32 </HysteresisOffset><Tension2StepperPosition TYPE=\"")
        + mapping
        + "\"><TensionMin>0 </TensionMin><TensionMax>10 </TensionMax><StepMin>0 </StepMin><StepMax>400 "
          "</StepMax></Tension2StepperPosition><StepperRampStrategies TYPE=\"CStepperRampStrategyRoot\">"
          "<StrategyName>\"TTA\"</StrategyName><Strategies SIZE=\"3 \">"
        + ramp("Default") + ramp("Calibrate") + ramp("Dynamic")
        + "</Strategies></StepperRampStrategies></TTANG1_CTTAHandler>\r\n";
}

// Gives texts such as "state 118 0..400 -1": position, range, tension state. The position is
// dereferenced only after hasPositionSteps(), so a handler that has not been referenced shows "-".
std::string stateText(const TTAI::CMsgTTAStepperStateChanged& m)
{
    return "state " + (m.hasPositionSteps() ? std::to_string(*m.getPositionSteps()) : std::string("-")) + " "
        + std::to_string(m.mMinSteps) + ".." + std::to_string(m.mMaxSteps) + " " + std::to_string(m.mTensionState);
}

using AXES::test::CTokenOwner;

// Holds one handler with the stored texts it reads and the stepper it moves. The handler is built
// and destroyed on the fixture's thread through onThread(), while the test body checks the
// results.
class TensionHandlerTest : public TTANG1::test::CTtaTest {
protected:
    // The base class comes first because mPoints and mPersistence are used right after it. A test
    // that needs another text overwrites its entry before it builds the handler.
    void setUpServices() override
    {
        CTtaTest::setUpServices();
        IOPI::registerClasses();
        mPoints->registerIOPoint(CTTAHandler::kStepperName, &mStepper);
        mPersistence->stored[CTTAHandler::kClassName] = configuration();
        // The mapping needs this adjustment parameter to convert a tension at all, even with the
        // value 0.
        mPersistence->stored["TTA"] = TTANG1::test::storedSet(
            "TTA", { new PARI::CParameter(PARI::ZEL_THREAD_TENSION_ADJUSTMENT, new PARI::CVariant(0)) });
    }
    void tearDownServices() override
    {
        mPoints->unregisterIOPoint(CTTAHandler::kStepperName);
        CTtaTest::tearDownServices();
    }
    void SetUp() override
    {
        CTtaTest::SetUp();
        mStates = makeOnThread<TTANG1::test::CLogged<TTAI::CMsgTTAStepperStateChanged>>(mLog, &stateText, true);
    }
    void TearDown() override
    {
        // The handler goes first, on its own thread and before the base class is torn down. The
        // channel belongs to the message class and not to the fixture, so a message left in it
        // could reach into the next test.
        onThread([this] { mHandler.reset(); });
        mStates.reset();
        TTAI::CMsgTTAStepperStateChanged::channel().clearKeptMessage();
        CTtaTest::TearDown();
    }
    // Read and referenced; standing at 200.
    void ready()
    {
        onThread([this] {
            mHandler = std::make_unique<CTTAHandler>(thread());
            ASSERT_TRUE(mHandler->readConfiguration());
            mHandler->calibrate(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&mToken)));
        });
        settleReference();
        EXPECT_TRUE(mToken.done);
        // Moves the referenced stepper to 5.0 * 40 = 200. Both logs are emptied afterwards so that
        // a test sees its own moves alone.
        tension(5.0);
        takeLog();
        mStepLog.take();
    }
    // The reference run settles for a while before it reports.
    static void settleReference()
    {
        // The token is confirmed only once this time has passed; without the wait, calibrate() has
        // merely begun the run.
        oxf::test::advance(std::chrono::milliseconds(UHD::CStepperCmdCalibrate::kSettleMs));
        oxf::test::settle();
    }
    bool tension(double value, double offset = 0.0)
    {
        bool applied = false;
        onThread([&] { applied = mHandler->setTension(value, offset); });
        return applied;
    }
    template <class M, class... A> void publishMessage(A... values)
    {
        onThread([&] {
            typename M::Sender sender;
            sender.sendMessage(M::create(true, values...));
        });
    }
    // The steps of the stepper's prepared motions.
    TTexts motions()
    {
        TTexts out;
        // take() empties the log, so entries other than prepared motions are dropped for good
        // here. The text from " within" on is cut off; without that part find() gives npos and
        // substr() keeps the whole entry.
        for (const std::string& entry : mStepLog.take())
            if (entry.rfind("prepare", 0) == 0)
                out.push_back(entry.substr(0, entry.find(" within")));
        return out;
    }

    // Declared before mStepper, whose initializer takes it: members are built in the order of
    // declaration and destroyed in reverse.
    UHD::test::CLog mStepLog;
    UHD::test::CTestStepper mStepper { mStepLog };
    std::shared_ptr<TTANG1::test::CLogged<TTAI::CMsgTTAStepperStateChanged>> mStates;
    std::unique_ptr<CTTAHandler> mHandler;
    CTokenOwner mToken;
};

TEST_F(TensionHandlerTest, TheConfigurationReportsAnEmptyPositionAndTheReferenceConfirmsTheStep)
{
    onThread([this] {
        mHandler = std::make_unique<CTTAHandler>(thread());
        EXPECT_TRUE(mHandler->readConfiguration());
    });
    EXPECT_EQ(takeLog(), TTexts { "state - 0..400 -1" });
    // Not referenced: the tension is recorded, nothing moves.
    EXPECT_TRUE(tension(5.0));
    EXPECT_EQ(motions(), TTexts {});
    onThread([this] { mHandler->calibrate(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&mToken))); });
    EXPECT_FALSE(mToken.done);
    settleReference();
    EXPECT_TRUE(mToken.done);
    EXPECT_FALSE(mToken.failed);
    // The run of -500 ends with the position counted as 40, and 5.0 * 40 = 200 leaves 200 - 40 =
    // 160 steps to go.
    EXPECT_EQ(motions(), (TTexts { "prepare -500", "prepare 160" }));
    EXPECT_EQ(mHandler->getPosition(), 200) << "the tension recorded before the reference";
}

// A move down goes past the target by the hysteresis offset and comes back up, so the final
// approach has the same direction as a move up.
TEST_F(TensionHandlerTest, ALowerPositionIsApproachedFromBelow)
{
    ready();
    EXPECT_TRUE(tension(3.75));
    // 3.75 * 40 = 150, and 150 - 32 = 118: from 200 that is -82, then +32. Each leg reports its
    // own state.
    EXPECT_EQ(motions(), (TTexts { "prepare -82", "prepare 32" }));
    EXPECT_EQ(takeLog(), (TTexts { "state 118 0..400 -1", "state 150 0..400 -1" }));
    EXPECT_TRUE(tension(5.0));
    EXPECT_EQ(takeLog(), TTexts { "state 200 0..400 -1" }) << "upwards in one move";
    EXPECT_TRUE(tension(5.0));
    EXPECT_EQ(takeLog(), TTexts { "state 200 0..400 -1" }) << "standing there: reported at once";
    // Covers both calls with 5.0: the first goes from 150 to 200, the second finds no distance to
    // go and prepares no motion.
    EXPECT_EQ(motions(), TTexts { "prepare 50" });
}

TEST_F(TensionHandlerTest, PositionRequestsAreLimitedToTheRange)
{
    ready();
    publishMessage<TTAI::CMsgTTAStepperMoveToPosition>(500);
    EXPECT_EQ(takeLog(), TTexts { "state 400 0..400 -1" });
    // 2.5 * 40 = 100, reached directly. A setTension() to the same position would stop at 68
    // first.
    publishMessage<TTAI::CMsgTTAStepperMoveToTension>(2.5);
    EXPECT_EQ(takeLog(), TTexts { "state 100 0..400 -1" }) << "no overshoot";
    // Without the calibrated minimum: the regulator position the script told.
    publishMessage<MSGI::CMsgValue>(std::string("TTARegulatorPosition"), 10.0);
    takeLines();
    publishMessage<TTAI::CMsgTTAStepperMoveToRegulatorPosition>();
    // With no minimum published the target is the position after calibration less the told value:
    // 40 - 10 = 30. Once a minimum is published, it is the target itself, as the 20 below shows.
    EXPECT_EQ(takeLog(), TTexts { "state 30 0..400 -1" });
    EXPECT_EQ(takeLines(), TTexts { "3 Parameter SRC_TTA_DEVICE_UNIT_RANGE_MIN is not set!" });
    publishInt(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MIN, 20);
    publishMessage<TTAI::CMsgTTAStepperMoveToRegulatorPosition>();
    EXPECT_EQ(takeLog(), TTexts { "state 20 0..400 -1" });
    // A position from outside at the 32-bit end: the configured end, not a
    // run of two billion steps.
    publishInt(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MIN, std::numeric_limits<std::int32_t>::max());
    publishMessage<TTAI::CMsgTTAStepperMoveToRegulatorPosition>();
    EXPECT_EQ(takeLog(), TTexts { "state 400 0..400 -1" });
}

TEST_F(TensionHandlerTest, ACalibratedRangeEndPastTheOtherConfiguredEndIsNotTaken)
{
    ready();
    // As a PC may publish them on port 6: the minimum at the 32-bit end.
    publishBool(PARI::SRC_TTA_DEVICE_UNIT_RANGE_CALIBRATION_DONE, true);
    publishInt(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MIN, std::numeric_limits<std::int32_t>::max());
    // The published minimum is refused because it lies outside 0..400, so 0 stays the lower end
    // and 10.0 * 40 = 400 is reached in 200 steps from 200.
    tension(10.0);
    EXPECT_EQ(motions(), TTexts { "prepare 200" }) << "to 400, not a run of two billion steps";
    EXPECT_EQ(takeLog(), TTexts { "state 400 0..400 -1" });
    EXPECT_EQ(takeLines(),
        TTexts { "2 SRC_TTA_DEVICE_UNIT_RANGE_MIN 2147483647 lies outside the range 0..400: 0 taken" });
    publishInt(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MAX, std::numeric_limits<std::int32_t>::min());
    tension(2.5, 0.0);
    oxf::test::settle();
    // Only the last state counts here: going down from 400, the stepper first stops at 100 - 32 =
    // 68.
    EXPECT_EQ(takeLog().back(), "state 100 0..400 -1");
    EXPECT_EQ(takeLines(),
        TTexts { "2 SRC_TTA_DEVICE_UNIT_RANGE_MAX -2147483648 lies outside the range 0..400: 400 taken" });
}

TEST_F(TensionHandlerTest, AMappingOfAnUnknownClassFailsTheReadWithoutAnAssertion)
{
    mPersistence->stored[CTTAHandler::kClassName] = configuration("Tension2StepperSomethingElse");
    // The class name comes from stored text, so an unknown one is bad input and has to come back
    // as false, not as a program fault.
    OSSWin32::CAssertProbe probe;
    onThread([this] {
        mHandler = std::make_unique<CTTAHandler>(thread());
        EXPECT_FALSE(mHandler->readConfiguration());
    });
    EXPECT_EQ(probe.count(), 0);
    EXPECT_EQ(takeLog(), TTexts {}) << "no state before a configuration";
}

TEST_F(TensionHandlerTest, AMappingThatCannotConvertIsAnErrorLineAndNothingMoves)
{
    // Without the adjustment parameter the mapping converts nothing.
    mPersistence->stored["TTA"] = TTANG1::test::storedSet("TTA", {});
    OSSWin32::CAssertProbe probe;
    onThread([this] {
        mHandler = std::make_unique<CTTAHandler>(thread());
        ASSERT_TRUE(mHandler->readConfiguration());
        mHandler->calibrate(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&mToken)));
    });
    settleReference();
    takeLines();
    mStepLog.take();
    // setTension() returns true although nothing is converted, so its result does not tell whether
    // the stepper moves; the error line does.
    EXPECT_TRUE(tension(5.0));
    publishMessage<TTAI::CMsgTTASetTension>(10);
    EXPECT_EQ(motions(), TTexts {});
    const TTexts lines = takeLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "2 Tension mapping: tensionToSteps failed"), lines.end());
    EXPECT_EQ(probe.count(), 0);
}

TEST_F(TensionHandlerTest, AMoveToATensionWithoutAPositionIsAnErrorLine)
{
    OSSWin32::CAssertProbe probe;
    // Before the configuration gives a mapping.
    onThread([this] { mHandler = std::make_unique<CTTAHandler>(thread()); });
    takeLines();
    publishMessage<TTAI::CMsgTTAStepperMoveToTension>(2.5);
    EXPECT_EQ(takeLines(), TTexts { "2 Tension mapping: tensionToSteps failed" });
    // make_unique in ready() builds the new handler before the old one is released, so without
    // this reset two handlers would exist at once for a moment.
    onThread([this] { mHandler.reset(); });
    takeLog();

    ready();
    // NaN fails the conversion even with a mapping in place. The position stays 200, yet a state
    // is still reported.
    publishMessage<TTAI::CMsgTTAStepperMoveToTension>(std::nan(""));
    EXPECT_EQ(takeLog(), TTexts { "state 200 0..400 -1" }) << "stays where it stands";
    EXPECT_EQ(takeLines(), TTexts { "2 Tension mapping: tensionToSteps failed" });
    EXPECT_EQ(probe.count(), 0);
}

TEST_F(TensionHandlerTest, TensionCodesSwitchTheModes)
{
    ready();
    publishMessage<TTAI::CMsgTTASetNoTension>();
    EXPECT_EQ(takeLog(), TTexts { "state 5 0..400 10" });
    publishMessage<TTAI::CMsgTTAResetNoTension>();
    EXPECT_EQ(takeLog(), TTexts { "state 200 0..400 -1" }) << "back to the last tension";

    // Code 0 turns the no tension mode on and code 10 the maximum tension mode, and the second
    // does not turn the first off, so both hold afterwards.
    publishMessage<TTAI::CMsgTTASetTension>(0);
    publishMessage<TTAI::CMsgTTASetTension>(10);
    EXPECT_EQ(takeLog(), (TTexts { "state 5 0..400 0", "state 40 0..400 10" }));
    EXPECT_TRUE(mHandler->isNoTensionMode());
    EXPECT_TRUE(mHandler->isMaximumTensionMode());
    // With both modes on, the no tension mode decides the position, 5, while the state still shows
    // the last code, 10. The tension 5.0 is accepted but does not move the stepper to 200.
    EXPECT_TRUE(tension(5.0));
    EXPECT_EQ(takeLog(), TTexts { "state 5 0..400 10" }) << "no tension is tested first";

    // Outside values are refused with an Error line, not an assertion.
    publishMessage<TTAI::CMsgTTASetTension>(7);
    EXPECT_EQ(takeLog(), TTexts {});
    EXPECT_EQ(takeLines(), TTexts { "2 CMsgTTASetTension: unknown ThreadTension 7" });
    EXPECT_EQ(mHandler->getTensionState(), 10);
    EXPECT_EQ(takeAssertions(), TTexts {});
}

TEST_F(TensionHandlerTest, TheScriptsOverrunCorrectsThePosition)
{
    ready();
    publishMessage<MSGI::CMsgValue>(std::string("TTACalibrationOverrun"), 12.7);
    // The fraction is dropped first: 12.7 counts as 12, and 40 - 12 = 28. The result replaces the
    // 200 the handler stood at; the overrun is not subtracted from that.
    EXPECT_EQ(mHandler->getPosition(), 28);
    publishMessage<MSGI::CMsgValue>(std::string("Other"), 3.0);
    EXPECT_EQ(mHandler->getPosition(), 28);
}

// A script or a PC may send the values with any number.
TEST_F(TensionHandlerTest, StepValuesAPositionCannotHoldAreToldAndIgnored)
{
    ready();
    OSSWin32::CAssertProbe probe;
    // Valid values go first, so that the checks at the end can tell a kept value from a default:
    // 28 for the position, 30 for the regulator move.
    publishMessage<MSGI::CMsgValue>(std::string("TTACalibrationOverrun"), 12.7);
    publishMessage<MSGI::CMsgValue>(std::string("TTARegulatorPosition"), 10.0);
    takeLines();
    // The last is a count of its own, but 40 less it is none.
    for (const double steps : { std::nan(""), 1e300, -1e300, HUGE_VAL, 2147483648.0, -2147483647.0 }) {
        for (const char* name : { "TTACalibrationOverrun", "TTARegulatorPosition" }) {
            // The value has to fail under both names: 2147483648 is one past the largest 32-bit
            // count, and 40 - (-2147483647) = 2147483687 is past it too.
            publishMessage<MSGI::CMsgValue>(std::string(name), steps);
            const TTexts lines = takeLines();
            ASSERT_EQ(lines.size(), 1U) << name << " " << steps;
            EXPECT_EQ(lines.front().rfind(std::string("2 ") + name + " ", 0), 0U) << lines.front();
            EXPECT_NE(lines.front().find("is no step position: ignored"), std::string::npos) << lines.front();
        }
    }
    EXPECT_EQ(mHandler->getPosition(), 28);
    // Without the calibrated minimum: the regulator position.
    takeLog();
    publishMessage<TTAI::CMsgTTAStepperMoveToRegulatorPosition>();
    EXPECT_EQ(takeLog(), TTexts { "state 30 0..400 -1" }) << "the last regulator position that was one";
    EXPECT_EQ(probe.count(), 0);
}

TEST_F(TensionHandlerTest, CalibrationChangesRepublishTheCurvesOnceAfterHalfASecond)
{
    ready();
    // Logs the id, the number of values and the last value, so one short line stands for a whole
    // curve. back() needs a curve that is not empty.
    const auto curves = makeOnThread<TTANG1::test::CLoggedParameters<PARI::CMsgPARParameterChanged>>(
        mLog, std::vector<std::int32_t> { PARI::TR_TTA_SERVICE, PARI::TR_TTA_FACTORY },
        +[](const PARI::CMsgPARParameterChanged& m) {
            const auto& values = m.getParameter()->getValue(PARI::LAYER_TEMP, true)->getDoubleVector();
            return std::to_string(m.getParameter()->getId()) + " " + std::to_string(values.size()) + " "
                + std::to_string(static_cast<int>(values.back()));
        });
    publishInt(PARI::SRC_TTA_LOWER_TENSION_STEPS, 1);
    oxf::test::advance(std::chrono::milliseconds(300));
    publishInt(PARI::SRC_TTA_HIGHER_TENSION_STEPS, 2);
    // This is 499 ms after the first change but only 199 ms after the second: the curves that come
    // with the next millisecond show that the second change did not restart the wait.
    oxf::test::advance(std::chrono::milliseconds(199));
    EXPECT_EQ(takeLog(), TTexts {});
    oxf::test::advance(std::chrono::milliseconds(1));
    // Inputs 0 .. 10 not multiplied: tension 1.0 at most, 40 steps.
    EXPECT_EQ(takeLog(), (TTexts { "628 41 40", "627 41 40" }));
    oxf::test::advance(std::chrono::milliseconds(1000));
    EXPECT_EQ(takeLog(), TTexts {});
}

TEST_F(TensionHandlerTest, AThreadIsSelectedByItsStoredSet)
{
    mPersistence->stored["TTA_THREAD_Silk"] = TTANG1::test::storedSet(
        "TTA_THREAD_Silk", { new PARI::CParameter(PARI::ZEL_TTA_THREAD_DESCRIPTION, new PARI::CVariant("silk")) });
    const auto changed = makeOnThread<TTANG1::test::CLoggedParameters<PARI::CMsgPARParameterChanged>>(mLog,
        std::vector<std::int32_t> { PARI::ZEL_TTA_CURRENT_THREAD, PARI::ZEL_TTA_THREAD_DESCRIPTION },
        &TTANG1::test::changedText);
    const auto threads = makeOnThread<CThreadHandler>();
    // No set is stored for this name: the load is tried, as the list at the end shows, but neither
    // parameter changes.
    request(PARI::ZEL_TTA_CURRENT_THREAD, new PARI::CVariant("Cotton"));
    EXPECT_EQ(takeLog(), TTexts {});
    request(PARI::ZEL_TTA_CURRENT_THREAD, new PARI::CVariant("Silk"));
    // The thread's description is published before its name, so a receiver of the name finds the
    // description already up to date.
    EXPECT_EQ(takeLog(), (TTexts { "changed 505 \"silk\"", "changed 502 \"Silk\"" }));
    EXPECT_EQ(mPersistence->loads, (std::vector<std::string> { "TTA_THREAD_Cotton", "TTA_THREAD_Silk" }));
}

TEST_F(TensionHandlerTest, TheCalibrationSubModeSwitchesTheApparatusMode)
{
    const auto configuration = makeOnThread<CConfiguration>(thread(), 1);
    const auto app = makeOnThread<CTensionCalibrationApp>(*configuration);
    const auto mode = [this](std::int32_t subMode) { publishMessage<MACI::CMsgMACSystemModeChanged>(3, subMode); };
    mode(127);
    EXPECT_TRUE(app->isApparatusActive());
    mode(110);
    EXPECT_FALSE(app->isApparatusActive());
    publishMessage<TTAI::CMsgTTASetApparatusMode>(1);
    EXPECT_TRUE(app->isSubModeEntered());
    // The value 5 leaves the sub mode entered, while 0 ends it.
    publishMessage<TTAI::CMsgTTASetApparatusMode>(5);
    EXPECT_TRUE(app->isSubModeEntered());
    publishMessage<TTAI::CMsgTTASetApparatusMode>(0);
    EXPECT_FALSE(app->isSubModeEntered());
}

TEST_F(TensionHandlerTest, TheManagerAnswersItsReadStepWithoutACalibrationAndConfirmsTheCalibrateStep)
{
    std::string apparatus;
    const auto configurations = makeOnThread<TTANG1::test::CLogged<TTAI::CMsgTTAApparatusConfigurationChanged>>(
        mLog, +[](const TTAI::CMsgTTAApparatusConfigurationChanged&) { return std::string("apparatus"); }, true);
    CThreadingRegulationMGR manager;
    THM::registerThreadOwner(&manager);
    EXPECT_EQ(manager.getName(), "TTA");
    EXPECT_EQ(manager.getDefaultPriority(), 1);
    oxf::test::Runner on(manager.getThread());
    // Work is posted to the manager's own thread, and settle() lets it finish before the test
    // thread reads the results. The lambdas passed in capture locals by reference, so they have to
    // be done before the scope ends.
    const auto onManager = [&on](std::function<void()> work) {
        on.post(std::move(work));
        oxf::test::settle();
    };
    CTokenOwner token;
    onManager([&] {
        manager.doCreateSubSystem();
        // No "TensionCalibration" stored: no regulation, no apparatus message.
        EXPECT_TRUE(manager.doReadConfiguration());
        EXPECT_EQ(manager.getTensionCalibration(), nullptr);
        // No stored dynamic tension either: it stays off.
        EXPECT_FALSE(manager.getDynamicThreadTension()->mEnable);
        manager.doCalibrate(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&token)));
    });
    settleReference();
    EXPECT_TRUE(token.done);
    // No tension was set before the reference, so the stepper ends at 0 and not at the 40 it is
    // given after the run.
    EXPECT_EQ(takeLog(), (TTexts { "state - 0..400 -1", "state 0 0..400 -1" }));
    onManager([&] { manager.doTerminate(); });
    EXPECT_EQ(manager.getHandler(), nullptr);
    EXPECT_NE(manager.getDynamicThreadTension(), nullptr);
    // The dynamic tension outlives the handler: a later tension request and
    // window are served without it, and no stepper moves.
    request(PARI::ZEL_THREAD_TENSION, new PARI::CVariant(3.0F));
    publishBool(PARI::ZEL_TTA_USE_DYNAMIC_TENSION, true);
    EXPECT_EQ(takeLog(), TTexts {});

    // With a stored calibration the apparatus configuration follows; a
    // handler without its configuration fails the step.
    mPersistence->stored.erase(CTTAHandler::kClassName);
    mPersistence->stored["TensionCalibration"]
        = "<TensionCalibration ID=\"1\" VERSION=\"0\"><Regulation TYPE=\"CRegulation\"><KpLines "
          "TYPE=\"CKpLineCollection\"><Lines SIZE=\"0\"></Lines></KpLines><StableCounter>5</StableCounter>"
          "<StableTimeoutCounter>60</StableTimeoutCounter><AverageFilterLength>20</AverageFilterLength></Regulation>"
          "<RegulationCommands TYPE=\"CRegulationCmdCollection\"><Cmds SIZE=\"0\"></Cmds></RegulationCommands>"
          "</TensionCalibration>\r\n";
    CThreadingRegulationMGR second;
    THM::registerThreadOwner(&second);
    oxf::test::Runner onSecond(second.getThread());
    onSecond.post([&] {
        second.doCreateSubSystem();
        // The handler's failure makes the step fail, yet the apparatus configuration is still
        // announced, so a false result does not mean that nothing was loaded.
        EXPECT_FALSE(second.doReadConfiguration());
    });
    oxf::test::settle();
    EXPECT_EQ(takeLog(), TTexts { "apparatus" });
    onSecond.post([&] { second.doTerminate(); });
    oxf::test::settle();
    // TearDown above names only the state channel, so this one is cleared by the test that filled
    // it.
    TTAI::CMsgTTAApparatusConfigurationChanged::channel().clearKeptMessage();
}

// The data folder's records boot the component: the handler reads its
// configuration, the dynamic tension stays off, the standard thread's set
// loads, and the reference moves "stThreadTension".
TEST_F(TensionHandlerTest, TheDataFolderRecordsBootTheComponent)
{
    mPersistence->stored[CTTAHandler::kClassName] = AXES::test::recordOf("TTANG1_CTTAHandler1.xml");
    mPersistence->stored["TTA"] = AXES::test::storedSetOf("TTA");
    mPersistence->stored["TTA_THREAD_Standard"] = AXES::test::storedSetOf("TTA_THREAD_Standard");
    mPersistence->stored["CDynamicThreadTension"] = AXES::test::recordOf("CDynamicThreadTension1.xml");
    ASSERT_FALSE(mPersistence->stored["TTA"].empty());
    ASSERT_FALSE(mPersistence->stored["TTA_THREAD_Standard"].empty());
    CThreadingRegulationMGR manager;
    THM::registerThreadOwner(&manager);
    oxf::test::Runner on(manager.getThread());
    CTokenOwner token;
    on.post([&] {
        manager.doCreateSubSystem();
        EXPECT_TRUE(manager.doReadConfiguration());
        manager.doCalibrate(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&token)));
    });
    oxf::test::settle();
    settleReference();
    EXPECT_TRUE(token.done);
    EXPECT_FALSE(manager.getDynamicThreadTension()->mEnable);
    // These steps follow from the stored record and not from configuration(), so they change with
    // that record.
    EXPECT_EQ(motions(), (TTexts { "prepare -450", "prepare 0" }));
    EXPECT_EQ(mPersistence->loads.back(), "TTA_THREAD_Standard");
    on.post([&] { manager.doTerminate(); });
    oxf::test::settle();
}

} // namespace
