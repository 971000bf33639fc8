/*
 * Runs the upper-shaft script commands end to end: a script goes to a session, its command finds
 * the control that the manager keeps for the session's thread, and the tests play the machine by
 * sending the messages it would send. A run's result is an empty string while the command still
 * waits, then "successful" or "failed". Messages are handled on other threads, so a test settles
 * the framework after sending and before it checks. Time moves when a test advances it, which
 * makes the timeouts repeatable.
 */
#include "drive/testing/umsitestsupport.h"
#include "drive/usc/cuppershaftcontrolmgr.h"
#include "drive/usc/cuppershaftcontrolemc.h"
#include "drive/usc/cuppershaftcontrolswc.h"
#include "drive/usc/cuppershaftcontrolvsr.h"
#include "drive/usc/cuppershaftcontrolvsrfreehand.h"
#include "drive/usc/cuppershaftcontrolzudavarev.h"
#include "drive/usci/iuppershaftcontrolcb.h"
#include "drive/usci/usciregistration.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "messaging/testing/cmdiscripttestsupport.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

namespace {

using namespace USC;
using CMDITest::CScriptText;

// Stands for the callback of a control's owner. The tests compare its address to see whether a
// command has put it back.
class CStartedCB : public USCI::IUpperShaftControlCB {
public:
    void onStarted() override { ++starts; }
    void onStopped(bool) override { ++stops; }
    int starts = 0;
    int stops = 0;
};

// The sequence number of the last move sent.
class CMoveId : public UMSI::CMsgUMSMoveToWindow::Receiver {
public:
    // The receiver has to exist before the move is sent, otherwise last stays 0 and a result built
    // from it does not match the control's motion request.
    CMoveId() { setDirectCall(true); }
    void onMessage(const UMSI::CMsgUMSMoveToWindow& message) override
    {
        last = static_cast<std::int32_t>(message.getSequenceNumber());
    }
    // Written where the message is delivered and read by the test body, which may be another
    // thread.
    std::atomic<std::int32_t> last { 0 };
};

class UpperShaftCommandTest : public UMS::test::CUmsTest, public CScriptText {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the later steps send messages. The commands and the
        // manager are registered before the session is opened, so a script finds both from its
        // first command on.
        CUmsTest::SetUp();
        PARI::resetLatestValues();
        CMDI::registerScriptCommands();
        USCI::registerCommands();
        USCI::IUpperShaftControlMGR::registerInstance(&mManager);
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender changed;
        // The controls derive their maximum speed from parameters; these two give the sewing and
        // the embroidery side a known limit in each test.
        changed.send(PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_SPEED_LIMIT, new PARI::CVariant(1000))));
        changed.send(PARI::CParameterPtr(new PARI::CParameter(PARI::EBY_SPEED_LIMIT, new PARI::CVariant(800))));
        mSessions = std::make_unique<CMDITest::CScriptSessions>("USCS");
    }
    void TearDown() override
    {
        // The control is released on the session's own thread and while the session still exists,
        // since the manager finds it by that thread. Resetting mSessions first would leave no
        // thread to ask for.
        mSessions->on([this] { mManager.releaseControl(mSessions->thread()); });
        mSessions.reset();
        USCI::IUpperShaftControlMGR::unregisterInstance(&mManager);
        // The public parameter set outlives the controls that made it, so it is dropped here;
        // otherwise the next test would start with the set of this one.
        CUpperShaftControl::releasePublicParameters();
        oxf::test::settle();
        PARI::resetLatestValues();
        CUmsTest::TearDown();
    }

    // Suits commands that finish without further messages or time. One that still waits after
    // settling gives an empty string, and a test that wants to go on with it keeps the CScriptRun
    // instead.
    std::string run(const std::string& command)
    {
        CMDITest::CScriptRun& run = mSessions->start(script({ command }));
        oxf::test::settle();
        return run.result();
    }
    static std::string getControl(const std::string& body = "") { return element("CCmdUSCGetControl", body); }
    CUpperShaftControlSWC* control()
    {
        // Null both when the session has no control and when it has one of another type.
        return dynamic_cast<CUpperShaftControlSWC*>(mManager.getControl(mSessions->thread()));
    }
    // The sewing control, left Init and standing.
    CUpperShaftControlSWC* standingControl()
    {
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The callers check the returned pointer with ASSERT_NE.
        EXPECT_EQ(run(getControl(value("ControlType", "0"))), "successful");
        MSSI::CMsgMSSSet::Sender mss;
        mss.send(static_cast<std::int32_t>(MSSI::eMSSStop), 0u);
        oxf::test::settle();
        return control();
    }

    CUpperShaftControlMGR mManager;
    std::unique_ptr<CMDITest::CScriptSessions> mSessions;
};

// For each type the first request creates the control and the second fails because the session
// already has one. ControlType -1 releases it, and a second release fails as there is nothing
// left. The release also clears the way for the next case.
TEST_F(UpperShaftCommandTest, GetControlCreatesAndReleasesTheSessionsControl)
{
    struct Case {
        std::string body;
        const std::type_info& type;
    };
    // Without attributes: the embroidery-module control.
    for (const Case& c :
        { Case { "", typeid(CUpperShaftControlEMC) }, Case { value("ControlType", "0"), typeid(CUpperShaftControlSWC) },
            Case { value("ControlType", "2"), typeid(CUpperShaftControlVSR) },
            Case { value("ControlType", "5"), typeid(CUpperShaftControlVSRFreeHand) } }) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(run(getControl(c.body)), "successful");
        EXPECT_EQ(run(getControl(c.body)), "failed");
        USCI::IUpperShaftControl* created = mManager.getControl(mSessions->thread());
        ASSERT_NE(created, nullptr);
        // Compares the exact type; a dynamic_cast would also accept a class derived from the
        // expected one.
        EXPECT_TRUE(typeid(*created) == c.type);
        EXPECT_EQ(run(getControl(value("ControlType", "-1"))), "successful");
        EXPECT_EQ(run(getControl(value("ControlType", "-1"))), "failed");
    }
    // An unknown type fails and leaves the session without a control.
    EXPECT_EQ(run(getControl(value("ControlType", "7"))), "failed");
    EXPECT_EQ(control(), nullptr);
}

// The same command text is run before and after the control is made, so the missing control is the
// one difference between the failure and the success.
TEST_F(UpperShaftCommandTest, ConditionSetsNeedAControl)
{
    const std::string command = element("CCmdUSCSetStartRunConditions",
        text("StartCondition", "SWC_VSRMode") + text("RunCondition", "SWC_PunchingMode"));
    EXPECT_EQ(run(command), "failed");
    EXPECT_EQ(run(getControl(value("ControlType", "0"))), "successful");
    EXPECT_EQ(run(command), "successful");
    EXPECT_EQ(control()->getStartCondition(), "SWC_VSRMode");
    EXPECT_EQ(control()->getRunCondition(), "SWC_PunchingMode");
}

TEST_F(UpperShaftCommandTest, WithoutAManagerOrAControlTheCommandsFail)
{
    const std::string needControl[] = {
        element("CCmdUSCSetStartRunConditions", ""),
        element("CCmdUSCStartFading", value("TimeoutMs", "-1")),
        element("CCmdUSCStartKickback", ""),
        element("CCmdUSCStopResume", value("SoftStop", "0") + value("TimeoutMs", "-1")),
        element("CCmdUSCStopResume", value("SoftStop", "-1") + value("TimeoutMs", "-1")),
    };
    for (const std::string& command : needControl)
        EXPECT_EQ(run(command), "failed") << command;
    USCI::IUpperShaftControlMGR::unregisterInstance(&mManager);
    for (const char* type : { "0", "-1" })
        EXPECT_EQ(run(getControl(value("ControlType", type))), "failed") << type;
    // TearDown unregisters the manager, so it is registered again. The null control then shows
    // that the failed requests created nothing.
    USCI::IUpperShaftControlMGR::registerInstance(&mManager);
    EXPECT_EQ(control(), nullptr);
}

TEST_F(UpperShaftCommandTest, AKickbackCommandStartsTheKickbackAndSucceedsAtOnce)
{
    CUpperShaftControlSWC* usc = standingControl();
    ASSERT_NE(usc, nullptr);
    // The command does not wait for the motion: it has succeeded while the chart still stands in
    // waitPos and no machine result has been sent.
    EXPECT_EQ(run(element("CCmdUSCStartKickback", "")), "successful");
    EXPECT_STREQ(usc->getActiveState(), "waitPos");
}

TEST_F(UpperShaftCommandTest, StartFadingGivesTheStartedCallbackBack)
{
    CUpperShaftControlSWC* usc = standingControl();
    ASSERT_NE(usc, nullptr);
    std::unique_ptr<CMoveId> moves;
    onThread([&] { moves = std::make_unique<CMoveId>(); });
    CStartedCB owner;
    mSessions->on([&] { usc->setStartedCB(&owner); });
    // TimeoutMs 0 starts the fading all the same.
    EXPECT_EQ(run(element("CCmdUSCStartFading", value("TimeoutMs", "0"))), "failed");
    EXPECT_STREQ(usc->getActiveState(), "checkStartConditions");
    USCI::IUpperShaftControlCB* held = nullptr;
    // Serves as a plain read: resetStartedCB clears the callback when it is given the one held, so
    // null returns the owner and leaves it set.
    mSessions->on([&] { held = usc->resetStartedCB(nullptr); });
    EXPECT_EQ(held, &owner);

    // Back in stop, then a fading start that the machine reports.
    CCVI::CMsgCCVConditionSetResult::Sender conditions;
    // A failed condition set takes the chart out of checkStartConditions, so the second fading
    // start begins from rest.
    conditions.send(std::string("USC_Default"), false);
    oxf::test::settle();
    CMDITest::CScriptRun& fading
        = mSessions->start(script({ element("CCmdUSCStartFading", value("TimeoutMs", "-1")) }));
    conditions.send(std::string("USC_Default"), true);
    oxf::test::settle();
    EXPECT_STREQ(usc->getActiveState(), "speed");
    // The chart is already in speed, but the command waits for the machine's report and not for
    // the chart.
    EXPECT_EQ(fading.result(), "");
    UMSI::CMsgUMSResult::Sender results;
    // State 1 with the number of the last move is what the control takes as "running". With
    // another number the report would not count as its own and the command would stay open.
    results.send(moves->last.load(), 1, 0u, 0);
    oxf::test::settle();
    EXPECT_EQ(fading.result(), "successful");
    mSessions->on([&] { held = usc->resetStartedCB(nullptr); });
    EXPECT_EQ(held, &owner);
}

TEST_F(UpperShaftCommandTest, StartFadingByDefaultFailsAfterAMillisecondWithoutAStart)
{
    CUpperShaftControlSWC* usc = standingControl();
    ASSERT_NE(usc, nullptr);
    CStartedCB owner;
    mSessions->on([&] { usc->setStartedCB(&owner); });
    // Without the attribute the command stays open after the messages have settled, unlike with
    // TimeoutMs 0, which fails at once.
    CMDITest::CScriptRun& fading = mSessions->start(script({ element("CCmdUSCStartFading", "") }));
    oxf::test::settle();
    EXPECT_EQ(fading.result(), "");
    EXPECT_STREQ(usc->getActiveState(), "checkStartConditions");
    // At the message timers' next tick.
    oxf::test::advance(std::chrono::milliseconds(10));
    EXPECT_EQ(fading.result(), "failed");
    USCI::IUpperShaftControlCB* held = nullptr;
    mSessions->on([&] { held = usc->resetStartedCB(nullptr); });
    EXPECT_EQ(held, &owner);
}

TEST_F(UpperShaftCommandTest, AResumeAfterASoftStopWaitsForTheStart)
{
    CUpperShaftControlSWC* usc = standingControl();
    ASSERT_NE(usc, nullptr);
    std::unique_ptr<CMoveId> moves;
    onThread([&] { moves = std::make_unique<CMoveId>(); });
    USCI::CMsgUSCState::Sender state;
    UMSI::CMsgUMSResult::Sender results;
    // With its receiver (TimeoutMs above 0) a hard stop reported ends it;
    // without (negative) that report does not reach it and the start does.
    for (const auto& [timeoutMs, result] : { std::pair { "50", "failed" }, std::pair { "-1", "successful" } }) {
        SCOPED_TRACE(timeoutMs);
        // The two flags are running and soft stop: false, true reports a standing machine after a
        // soft stop, the state from which a resume is allowed to wait.
        state.send(false, true);
        CMDITest::CScriptRun& resume = mSessions->start(
            script({ element("CCmdUSCStopResume", value("SoftStop", "-1") + value("TimeoutMs", timeoutMs)) }));
        oxf::test::settle();
        EXPECT_EQ(resume.result(), "");
        // The same report with the second flag false is a hard stop. It ends the run with timeout
        // 50 and leaves the one with -1 waiting for the start below.
        state.send(false, false);
        oxf::test::settle();
        if (std::string(result) == "successful") {
            EXPECT_EQ(resume.result(), "");
            results.send(moves->last.load(), 1, 0u, 0);
            oxf::test::settle();
        }
        EXPECT_EQ(resume.result(), result);
    }
}

TEST_F(UpperShaftCommandTest, ResumeAfterAHardStopFailsAtOnce)
{
    ASSERT_NE(standingControl(), nullptr);
    USCI::CMsgUSCState::Sender state;
    // The last report before the command is a hard stop, so there is nothing to resume and the
    // command fails although it has no time limit.
    state.send(false, false);
    EXPECT_EQ(run(element("CCmdUSCStopResume", value("SoftStop", "-1") + value("TimeoutMs", "-1"))), "failed");
}

// Each case starts the machine, asks for a stop, lets something happen, and then reports the hard
// stop. The result is checked before and after that report.
TEST_F(UpperShaftCommandTest, AStopWaitsForAStopOfItsKind)
{
    CUpperShaftControlSWC* usc = standingControl();
    ASSERT_NE(usc, nullptr);
    std::unique_ptr<CMoveId> moves;
    onThread([&] { moves = std::make_unique<CMoveId>(); });
    CCVI::CMsgCCVConditionSetResult::Sender conditions;
    UMSI::CMsgUMSResult::Sender results;
    MSSI::CMsgMSSSet::Sender mss;
    struct Case {
        const char* softStop;
        const char* timeoutMs;
        // What happens after the stop was asked for; the result then, and
        // after the hard stop.
        std::function<void()> then;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        // This chart has no soft stop: a soft stop asked for ends as a hard one.
        { "1", "-1", [] {}, "", "failed" },
        { "0", "-1", [] {}, "", "successful" },
        // A soft-stop report is not the hard stop asked for.
        { "0", "-1",
            [&] {
                // State 0 with reason 5 is the soft-stop report. The command must stay open until
                // the report with reason 0 arrives further down.
                results.send(moves->last.load(), 0, 0u, 5);
                oxf::test::settle();
            },
            "", "successful" },
        { "0", "0", [] {}, "failed", "failed" },
        // Time runs out before the hard stop comes.
        { "0", "30", [] { oxf::test::advance(std::chrono::milliseconds(15)); }, "", "failed" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.softStop) + " " + c.timeoutMs);
        // Every pass needs a running machine: a start request, conditions that hold, and the
        // report that the last move runs. The stop at the end of a pass leaves the chart in
        // stopZero, from where the next one starts.
        mss.send(static_cast<std::int32_t>(MSSI::eMSSStartFC), 50u);
        conditions.send(std::string("USC_Default"), true);
        oxf::test::settle();
        results.send(moves->last.load(), 1, 0u, 0);
        oxf::test::settle();
        CMDITest::CScriptRun& stop = mSessions->start(
            script({ element("CCmdUSCStopResume", value("SoftStop", c.softStop) + value("TimeoutMs", c.timeoutMs)) }));
        oxf::test::settle();
        EXPECT_STREQ(usc->getActiveState(), "posSWC");
        c.then();
        EXPECT_EQ(stop.result(), c.before);
        // For the last case 15 ms have passed already, so these 20 make 35 and exceed its limit of
        // 30 before the hard stop is reported. The cases with -1 pass the same time and still
        // wait.
        oxf::test::advance(std::chrono::milliseconds(20));
        results.send(moves->last.load(), 0, 0u, 0);
        oxf::test::settle();
        EXPECT_EQ(stop.result(), c.after);
        EXPECT_STREQ(usc->getActiveState(), "stopZero");
    }
}

} // namespace
