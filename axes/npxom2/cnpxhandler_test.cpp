/*
 * Drives the handler, and at the end its manager, through messages, windows and parameter changes,
 * and compares what reaches the stepper. The fixture stores an XML configuration, builds the
 * handler on the axis thread and logs states and window times. A typical test calls make, posts
 * requests, opens a window if the move waits for one, lets the done report's delay pass and reads
 * the log. In the log, "prepare" gives the distance from the present position, not the target.
 */
#include "axes/npxom2/cnpxhandler.h"

#include "axes/npxom2/cneedlepositionxmgr.h"
#include "axes/npxom2/csteppercmdtriggerthickness.h"
#include "axes/npxom2/npxom2registration.h"
#include "axes/npxom2/npxom2trace.h"
#include "axes/testing/axestestsupport.h"
#include "drive/umsi/cmsgumspositionsetminwindowtime.h"
#include "frame/symi/cconfirmationtoken.h"
#include "frame/testing/ctokenowner.h"
#include "frame/thm/cthreadmgr.h"
#include "io/iopi/cstepperramptraversingtimecalculator.h"
#include "io/uhd/csteppercmdtriggerumsrestricted.h"
#include "parameters/pari/paramids.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace NPXI;
using NPXOM2::CNPXHandler;
using SYMI::test::CTokenOwner;
using TLog = std::vector<std::string>;

std::string stateText(const CMsgNPXStateChanged& m)
{
    const auto steps = m.getPositionSteps();
    // A dash stands for a state without a position.
    return "state " + (steps ? std::to_string(*steps) : std::string("-"));
}

std::string minTimeText(const UMSI::CMsgUMSPositionSetMinWindowTime& m)
{
    return "min " + m.mWindowName + " " + std::to_string(m.mMinTimeUs);
}

std::string thickness(const char* window, float min, float max)
{
    return "<Element TYPE=\"CStepperCmdTriggerThickness\"><UMSWindow>\"" + std::string(window)
        + "\"</UMSWindow><FabricThicknessMin>" + std::to_string(min) + " </FabricThicknessMin><FabricThicknessMax>"
        + std::to_string(max) + " </FabricThicknessMax></Element>";
}

// 0 .. 400 steps on -2 .. 2 mm with the origins 200 / 0: 100 steps a mm.
std::string configuration(const std::vector<std::string>& ramps, const std::vector<std::string>& triggers)
{
    std::string list;
    for (const std::string& trigger : triggers)
        list += trigger;
    // The calibration run of 450 steps is longer than the range of 400, which makes it the limit
    // for the calculator.
    return "<NPXOM2_CNPXHandler ID=\"1\" VERSION=\"0\"><LogicalUnitRangeMin>-2 </LogicalUnitRangeMin>"
           "<LogicalUnitRangeMax>2 </LogicalUnitRangeMax><LogicalUnitMappingOrigin>0 </LogicalUnitMappingOrigin>"
           "<DeviceUnitRangeMin>0 </DeviceUnitRangeMin><DeviceUnitRangeMax>400 </DeviceUnitRangeMax>"
           "<DeviceUnitMappingOrigin>200 </DeviceUnitMappingOrigin><CalibrationSteps>-450 </CalibrationSteps>"
           "<StepPositionAfterCalibration>-10 </StepPositionAfterCalibration>"
           "<UseStepperDiagnostic>0 </UseStepperDiagnostic><StepperCmdTriggerThickness SIZE=\""
        + std::to_string(triggers.size()) + " \">" + list + "</StepperCmdTriggerThickness>"
        + AXES::test::CAxisTest::ramps(ramps) + "</NPXOM2_CNPXHandler>\r\n";
}

// The handler looks up the first four by name when it reads; "Fast" is there for the strategy
// parameter to switch to.
const std::vector<std::string> kRamps { "Default", "Calibrate", "CurrentOff", "ReduceSwing", "Fast" };
// Unsorted on purpose; the two thin ones overlap.
const std::vector<std::string> kTriggers { thickness("NPX_Thick", 3.0F, 10.0F), thickness("NPX_Enable", 0.0F, 2.0F),
    thickness("NPX_Thin", 0.0F, 3.0F) };

class NeedlePositionXTest : public AXES::test::CAxisTest {
protected:
    NeedlePositionXTest()
        : CAxisTest("NPX", "NPXOM2", NPXOM2::getTraceArea(), CNPXHandler::kStepperName, CNPXHandler::kProbeOutput)
    {
    }
    void SetUp() override
    {
        CAxisTest::SetUp();
        NPXOM2::registerClasses();
        mPersistence->stored[CNPXHandler::kClassName] = configuration(kRamps, kTriggers);
        // Made on the axis thread, as the handler is, and both write to mLog, so a test sees
        // states and window times in the order they came.
        onThread([this] {
            mStates = std::make_unique<AXES::test::CLogged<CMsgNPXStateChanged>>(mLog, &stateText);
            mMinTimes
                = std::make_unique<AXES::test::CLogged<UMSI::CMsgUMSPositionSetMinWindowTime>>(mLog, &minTimeText);
        });
    }
    void TearDown() override
    {
        // A done report may still be waiting.
        passMs(CNPXHandler::kDoneDelayMs);
        onThread([this] {
            mHandler.reset();
            mStates.reset();
            mMinTimes.reset();
        });
        // Otherwise the next test would convert with the mapping of this one.
        CMsgNPXStateChanged::channel().clearKeptMessage();
        CAxisTest::TearDown();
    }

    // Builds the handler on its thread, reads the configuration and throws away what that logged,
    // including the first state. In a second call the new handler is constructed before the old
    // one is destroyed.
    bool make()
    {
        bool read = false;
        onThread([&] {
            mHandler = std::make_unique<CNPXHandler>(thread());
            read = mHandler->readConfiguration();
        });
        takeLog();
        return read;
    }
    // Every finished command holds the thread for the done report's wait.
    template <class M, class... A> void post(A... values)
    {
        publish(M::create(true, values...));
        passMs(CNPXHandler::kDoneDelayMs);
    }
    void moveMm(float mm, std::int32_t behavior = 0) { post<CMsgNPXMoveToPositionMm>(mm, behavior); }
    void moveSteps(std::int32_t steps, std::int32_t behavior = 0) { post<CMsgNPXMoveToPositionSteps>(steps, behavior); }
    // The move under way ends in its window; the done report waits 5 ms.
    void release(const std::string& windowName)
    {
        window(windowName, true);
        passMs(CNPXHandler::kDoneDelayMs);
        window(windowName, false);
    }
    // An at-once move that ends where it was sent.
    void standAt(std::int32_t steps)
    {
        moveSteps(steps, 1);
        takeLog();
    }
    // The log without the window times the triggers announce.
    TLog takeReports()
    {
        TLog out;
        // Comparing from index 0 drops entries that begin with "min " and keeps those that merely
        // contain it.
        for (std::string& entry : takeLog())
            if (entry.rfind("min ", 0) != 0)
                out.push_back(entry);
        return out;
    }
    // Steps and strategies of the moves so far.
    TLog takeMoves()
    {
        TLog out;
        // Cuts "prepare 300 within -3000" to "prepare 300". Entries without " within" stay whole,
        // because find then gives npos and substr takes everything.
        for (std::string& entry : takeMotions())
            if (entry != "move")
                out.push_back(entry.substr(0, entry.find(" within")));
        return out;
    }

    std::unique_ptr<CNPXHandler> mHandler;
    std::unique_ptr<AXES::test::CLogged<CMsgNPXStateChanged>> mStates;
    std::unique_ptr<AXES::test::CLogged<UMSI::CMsgUMSPositionSetMinWindowTime>> mMinTimes;
};

TEST_F(NeedlePositionXTest, TheFirstStateBringsTheMappingTheConversionsUse)
{
    ASSERT_TRUE(make());
    // Without it, nothing converts and mm moves are ignored; steps moves are not.
    CMsgNPXStateChanged::channel().clearKeptMessage();
    EXPECT_FALSE(CMsgNPXStateChanged::mmToSteps(1.0F));
    EXPECT_FALSE(CMsgNPXStateChanged::stepsToMm(300));
    // Dropped for want of a mapping, so the target keeps its initial 0, while the request in steps
    // below needs none.
    moveMm(1.0F, 1);
    EXPECT_EQ(mHandler->getTarget(), 0);
    moveSteps(5, 1);
    EXPECT_EQ(mHandler->getTarget(), 5);

    // Reading again publishes a new state, which brings the mapping back.
    ASSERT_TRUE(make());
    struct Case {
        float mm;
        std::int32_t steps;
    };
    // The distance from the origin is rounded before the origin's 200 is added: 0.125 mm is 12.5
    // steps, rounded to 13, giving 213, and -0.125 mm gives 200 - 13 = 187. 2.5 mm becomes 450,
    // beyond the range, since the conversion does not clamp.
    for (const Case& c :
        { Case { 1.0F, 300 }, Case { -1.0F, 100 }, Case { 0.125F, 213 }, Case { -0.125F, 187 }, Case { 2.5F, 450 } })
        EXPECT_EQ(CMsgNPXStateChanged::mmToSteps(c.mm), c.steps) << c.mm;
    EXPECT_EQ(CMsgNPXStateChanged::stepsToMm(300), 1.0F);

    // The move is clamped to the range.
    moveMm(2.5F, 1);
    EXPECT_EQ(takeLog(), (TLog { "strategy Default", "prepare 400 within -8000", "move", "state 400" }));
}

TEST_F(NeedlePositionXTest, AReversedDeviceRangeClampsIntoTheSameInterval)
{
    std::string reversed = configuration(kRamps, kTriggers);
    // replace throws when find has no match, so a changed configuration text cannot slip through
    // unnoticed.
    const auto swap = [&reversed](const std::string& from, const std::string& to) {
        reversed.replace(reversed.find(from), from.size(), to);
    };
    swap("<DeviceUnitRangeMin>0 ", "<DeviceUnitRangeMin>400 ");
    swap("<DeviceUnitRangeMax>400 ", "<DeviceUnitRangeMax>0 ");
    mPersistence->stored[CNPXHandler::kClassName] = reversed;
    ASSERT_TRUE(make());
    struct Case {
        std::int32_t steps;
        std::int32_t target;
    };
    // One value above the interval, one below it and one inside, which has to pass unchanged.
    for (const Case& c : { Case { 450, 400 }, Case { -50, 0 }, Case { 150, 150 } }) {
        moveSteps(c.steps, 1);
        EXPECT_EQ(mHandler->getTarget(), c.target) << c.steps;
    }
}

TEST_F(NeedlePositionXTest, RepeatedTargetsAndThePresentPositionBuildNothing)
{
    ASSERT_TRUE(make());
    moveMm(1.0F);
    moveMm(1.0F);
    // The second request names the target already accepted, so one preparation is all there is.
    EXPECT_EQ(takeMoves(), (TLog { "strategy Default", "prepare 300" }));
    release("NPX_Enable");
    EXPECT_EQ(takeReports(), (TLog { "move", "state 300" }));
    // The probe is set low when read and marks the windowed move.
    EXPECT_EQ(mProbe.values, (std::vector<std::int32_t> { 0, 1, 0 }));

    // A failed motion leaves the position behind the target.
    mStepper.failed = true;
    moveSteps(100, 1);
    mStepper.failed = false;
    takeLog();
    // 300 differs from the accepted 100 and passes the first check, but it is the present position
    // and the runner is idle, so no command is built. The target still moves on to 300.
    moveSteps(300);
    EXPECT_EQ(takeMoves(), TLog {});
    EXPECT_EQ(mHandler->getTarget(), 300);

    // At once: the queued move goes before the new one is handed over.
    moveSteps(0);
    // The move to 0 was prepared but never released, so the stepper still stands at 300 and the
    // way to 50 is -250 steps.
    moveSteps(50, 1);
    EXPECT_EQ(takeReports(),
        (TLog { "strategy Default", "prepare -300 within -3000", "strategy Default", "prepare -250 within -8000",
            "move", "state 50" }));
}

TEST_F(NeedlePositionXTest, MovesTowardsAnEndFromCloseBySwingLess)
{
    ASSERT_TRUE(make());
    struct Case {
        std::int32_t from;
        std::int32_t to;
        const char* ramp;
    };
    // 5 to 0 and 395 to 400 start inside the margin of 20 and head for the near end. 20 and 380
    // lie exactly on the margin, which does not count, and 5 to 10 leads away from the end.
    for (const Case& c : { Case { 5, 0, "ReduceSwing" }, Case { 20, 0, "Default" }, Case { 5, 10, "Default" },
             Case { 395, 400, "ReduceSwing" }, Case { 380, 400, "Default" } }) {
        standAt(c.from);
        moveSteps(c.to, 1);
        EXPECT_EQ(takeMoves().at(0), std::string("strategy ") + c.ramp) << c.from << " to " << c.to;
    }
}

TEST_F(NeedlePositionXTest, TheCurrentSwitchesOffPerRequestAndOnWithACalibrationToTheTarget)
{
    ASSERT_TRUE(make());
    post<CMsgNPXSetCurrent>(1);
    // Asking again while the current is already off still sends the ramp, so it appears twice.
    post<CMsgNPXSetCurrent>(1);
    EXPECT_EQ(takeMoves(), (TLog { "strategy CurrentOff", "prepare 0", "strategy CurrentOff", "prepare 0" }));
    // With the current off the target is only remembered, and the calibration request after it is
    // ignored altogether.
    moveSteps(120);
    post<CMsgNPXCalibrate>(1);
    EXPECT_EQ(takeMoves(), TLog {});

    // Queues the calibration; the way back is not prepared until the window has released the
    // reference run.
    post<CMsgNPXSetCurrent>(0);
    EXPECT_EQ(takeMoves(), (TLog { "strategy Calibrate", "prepare -450" }));
    window(CNPXHandler::kCalibrationWindow, true);
    passMs(20);
    passMs(CNPXHandler::kDoneDelayMs);
    // The calibration ends at -10, so the way to the target remembered while the current was off
    // is 120 + 10 = 130 steps.
    EXPECT_EQ(takeReports(), (TLog { "move", "strategy Default", "prepare 130 within -3000", "move", "state 120" }));

    // The fatal-error hook takes the same way.
    onThread([this] { mHandler->switchCurrentOff(); });
    passMs(CNPXHandler::kDoneDelayMs);
    EXPECT_TRUE(mHandler->isCurrentOff());
    EXPECT_EQ(takeMoves(), (TLog { "strategy CurrentOff", "prepare 0" }));
}

TEST_F(NeedlePositionXTest, ThePresserFootPositionChoosesTheWindowOfTheMoves)
{
    ASSERT_TRUE(make());
    ASSERT_NE(mHandler->getMoveTrigger(), nullptr);
    // Reading selects for thickness 0, which "NPX_Enable" and "NPX_Thin" both cover. Their
    // minimums are equal, so the configured order decides.
    EXPECT_EQ(mHandler->getMoveTrigger()->getWindowName(), "NPX_Enable");
    const auto foot = [this](float position) {
        announce(new PARI::CParameter(PARI::ZEL_PRESSER_FOOT_POSITION, new PARI::CVariant(position)));
        return mHandler->getCurrentThicknessTrigger()->mUMSWindow;
    };
    // 2.5 is above the maximum of 2 of "NPX_Enable", so the search goes on to the range ending at
    // 3.
    EXPECT_EQ(foot(2.5F), "NPX_Thin");
    // Within the trigger in use nothing changes, although an earlier one covers it too.
    EXPECT_EQ(foot(1.0F), "NPX_Thin");
    EXPECT_EQ(foot(5.0F), "NPX_Thick");
    // The trigger in use starts at 3 and no longer covers 1.0, so the search starts from the front
    // and finds "NPX_Enable" this time.
    EXPECT_EQ(foot(1.0F), "NPX_Enable");
    // Above every range: an Error line, and the trigger stays.
    clearLines();
    EXPECT_EQ(foot(11.0F), "NPX_Enable");
    EXPECT_EQ(takeLines().size(), 1u);
    // As a PC may publish it: the position as a text changes nothing.
    announce(new PARI::CParameter(PARI::ZEL_PRESSER_FOOT_POSITION, new PARI::CVariant(std::string("high"))));
    EXPECT_EQ(mHandler->getCurrentThicknessTrigger()->mUMSWindow, "NPX_Enable");
    // Values from outside may lead to an Error line but never to an assertion.
    EXPECT_EQ(takeAssertions(), std::vector<std::string> {});
}

TEST_F(NeedlePositionXTest, TheLongestStrokeSetsTheMoveWindowTime)
{
    ASSERT_TRUE(make());
    takeLog();
    // -2.3 mm is -30 steps with the origins: the time of 31 steps.
    post<CMsgNPXSetMaxTraversingRangeMm>(-1.0F, 1.0F, -2.3F);
    // Asked from the same calculator, so the test pins the step count, 30 plus one, and not a
    // time.
    const std::int32_t expected = mHandler->getCalculator()->getWorstCaseTime(31);
    EXPECT_EQ(takeLog(), (TLog { "min NPX_Enable " + std::to_string(expected) }));
    // The larger of the range, 400, and the calibration run, 450; it caps the step count.
    EXPECT_EQ(mHandler->getTraversingSteps(), 450);
}

TEST_F(NeedlePositionXTest, TheStrategyParameterReplacesTheDefaultByName)
{
    ASSERT_TRUE(make());
    const auto strategy = [this](const char* name) {
        announce(new PARI::CParameter(PARI::ZEL_NPX_STEPPER_STRATEGY, new PARI::CVariant(name)));
        return mHandler->getDefaultRamp()->getStrategyName();
    };
    // Taken before the switch, because changing the ramp recalculates the times in the same
    // calculator.
    const std::int32_t before = mHandler->getCalculator()->getWorstCaseTime(100);
    EXPECT_EQ(strategy("Fast"), "Fast");
    // The calculator times the moves with it.
    EXPECT_LT(mHandler->getCalculator()->getWorstCaseTime(100), before);
    clearLines();
    // An unknown name leaves the ramp in use and the calculator as they were.
    EXPECT_EQ(strategy("Nowhere"), "Fast");
    EXPECT_EQ(takeLines(), (TLog { "2 NPX Strategy: Nowhere not found!" }));
    // One more than the 450 traversing steps.
    EXPECT_EQ(mHandler->getCalculator()->getSize(), 451u);
}

TEST_F(NeedlePositionXTest, AnIncompleteConfigurationFailsTheReadAndSendsNoState)
{
    struct Case {
        const char* what;
        std::vector<std::string> ramps;
        bool stored;
        bool read;
    };
    // Of the ramps, ReduceSwing alone may be missing without failing the read.
    const Case cases[] = {
        { "without ReduceSwing", { "Default", "Calibrate", "CurrentOff" }, true, true },
        { "without CurrentOff", { "Default", "Calibrate" }, true, false },
        { "without Default", { "Calibrate", "CurrentOff" }, true, false },
        { "not stored", kRamps, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stored)
            mPersistence->stored[CNPXHandler::kClassName] = configuration(c.ramps, kTriggers);
        else
            mPersistence->stored.erase(CNPXHandler::kClassName);
        // A state kept from the case before would hide that a failed read sends none.
        CMsgNPXStateChanged::channel().clearKeptMessage();
        EXPECT_EQ(make(), c.read);
        EXPECT_EQ(CMsgNPXStateChanged::getLastState().get() != nullptr, c.read);
        EXPECT_EQ(mHandler->getMoveTrigger() != nullptr, c.read);
        // Not even a steps move is handed to a stepper without a configuration.
        moveSteps(77, 1);
        // With a stored but incomplete configuration the executor exists and the move is handed
        // on; with nothing stored there is no executor and nothing goes out.
        EXPECT_EQ(takeMoves().empty(), !c.stored);
    }
}

TEST_F(NeedlePositionXTest, TheManagerQueuesTheBootCalibrationAndSwitchesOffOnAFatalError)
{
    NPXOM2::CNeedlePositionXMGR manager;
    // Done before getThread is used, since doCreateSubSystem passes that thread to the handler.
    THM::registerThreadOwner(&manager);
    EXPECT_EQ(manager.getName(), "NPX");
    EXPECT_EQ(manager.getDefaultPriority(), 1);
    oxf::test::Runner on(manager.getThread());
    // The work captures locals by reference, so each post is followed by settle before the helper
    // returns.
    const auto onManager = [&on](std::function<void()> work) {
        on.post(std::move(work));
        oxf::test::settle();
    };
    CTokenOwner token;
    // The order matters: without the handler the read answers false, and without a configuration
    // the calibration is skipped.
    onManager([&] {
        manager.doCreateSubSystem();
        EXPECT_TRUE(manager.doReadConfiguration());
        // Confirmed at once; the run waits for its window.
        manager.doCalibrate(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&token)));
    });
    EXPECT_TRUE(token.done);
    EXPECT_FALSE(token.failed);
    EXPECT_EQ(takeMoves(), (TLog { "strategy Calibrate", "prepare -450" }));

    // The calibration is still waiting for its window here; switching off drops it, and the
    // current-off ramp goes out without a window.
    onManager([&] { manager.onSystemFatalError(); });
    passMs(CNPXHandler::kDoneDelayMs);
    EXPECT_EQ(takeMoves(), (TLog { "strategy CurrentOff", "prepare 0" }));
    EXPECT_TRUE(manager.getHandler()->isCurrentOff());
    onManager([&] {
        manager.doTerminate();
        // Without a handler the hook has nothing to do.
        manager.onSystemFatalError();
    });
    EXPECT_EQ(manager.getHandler(), nullptr);
}

} // namespace
