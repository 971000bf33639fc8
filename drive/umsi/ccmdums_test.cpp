#include "drive/testing/umsscripttestsupport.h"
#include "drive/umsi/cmsgumsdisablestart.h"
#include "drive/umsi/cmsgumsdisablestartresult.h"
#include "drive/umsi/cmsgumsdrivestate.h"
#include "drive/umsi/cmsgumsimmediatelybeforestart.h"
#include "drive/umsi/cmsgumsimmediatelybeforestartfailed.h"
#include "drive/umsi/cmsgumsimmediatelybeforestartok.h"
#include "drive/umsi/cmsgumsmovetowindow.h"
#include "drive/umsi/cmsgumspositionsetmaxspeed.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "drive/umsi/cmsgumsresult.h"
#include "drive/umsi/cwindowmanager.h"
#include "drive/umsi/iwindowdata.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

namespace {

using namespace UMSI;
using ::testing::ElementsAre;

// Logs what the commands send, in order.
class CSent : public CMsgUMSMoveToWindow::Receiver,
              public CMsgUMSPositionSetMaxSpeed::Receiver,
              public CMsgUMSDisableStart::Receiver,
              public CMsgUMSImmediatelyBeforeStartOk::Receiver,
              public CMsgUMSImmediatelyBeforeStartFailed::Receiver {
public:
    explicit CSent(UMS::test::CLog& log)
        : mLog(log)
    {
        CMsgUMSMoveToWindow::Receiver::setDirectCall(true);
        CMsgUMSPositionSetMaxSpeed::Receiver::setDirectCall(true);
        CMsgUMSDisableStart::Receiver::setDirectCall(true);
        CMsgUMSImmediatelyBeforeStartOk::Receiver::setDirectCall(true);
        CMsgUMSImmediatelyBeforeStartFailed::Receiver::setDirectCall(true);
    }
    void onMessage(const CMsgUMSImmediatelyBeforeStartOk&) override { mLog.add("start ok"); }
    void onMessage(const CMsgUMSImmediatelyBeforeStartFailed&) override { mLog.add("start failed"); }
    void onMessage(const CMsgUMSMoveToWindow& m) override
    {
        lastMove = static_cast<std::int32_t>(m.getSequenceNumber());
        mLog.add("move " + m.mWindowName + " " + std::to_string(m.mSpeed));
    }
    void onMessage(const CMsgUMSPositionSetMaxSpeed& m) override
    {
        mLog.add("max " + m.mWindowName + " " + std::to_string(m.mSpeedRpm) + (m.mUseBrake ? " brake" : ""));
    }
    void onMessage(const CMsgUMSDisableStart& m) override
    {
        lastDisable = static_cast<std::int32_t>(m.getSequenceNumber());
        mLog.add(std::string("disable ") + (m.mSet ? "1" : "0"));
    }
    std::atomic<std::int32_t> lastMove { 0 };
    std::atomic<std::int32_t> lastDisable { 0 };

private:
    UMS::test::CLog& mLog;
};

class MainShaftCommandTest : public UMS::test::CUmsScriptTest {
protected:
    void SetUp() override
    {
        CUmsScriptTest::SetUp();
        onThread([this] { mSent = std::make_unique<CSent>(mLog); });
    }
    void TearDown() override
    {
        mSessions.reset();
        onThread([this] { mSent.reset(); });
        CUmsScriptTest::TearDown();
    }
    static std::string move(const std::string& timeoutMs)
    {
        return element("CCmdUMSMoveToWindow",
            text("WindowName", "USC_NeedleStopTop") + value("SoftStop", "0") + value("Direction", "1")
                + value("Rotations", "1") + value("Speed", "300") + value("TimeoutMs", timeoutMs));
    }
    static std::string maxSpeed(const std::string& speed, bool permanent = false)
    {
        return element("CCmdUMSPositionSetMaxSpeed",
            text("WindowName", "FFY_SpeedLimit") + text("MaxSpeed", speed) + value("UseBrake", "1")
                + value("Permanent", permanent ? "1" : "0"));
    }
    void result(std::int32_t state)
    {
        CMsgUMSResult::Sender results;
        results.send(mSent->lastMove.load(), state, 0u, 0);
        oxf::test::settle();
    }
    void disableResult(std::int32_t state)
    {
        CMsgUMSDisableStartResult::Sender results;
        results.send(state, mSent->lastDisable.load());
        oxf::test::settle();
    }
    static void driveState(std::int32_t state)
    {
        CMsgUMSDriveState::Sender states;
        states.send(state);
        oxf::test::settle();
    }
    static void beforeStart()
    {
        CMsgUMSImmediatelyBeforeStart::Sender starts;
        starts.send();
        oxf::test::settle();
    }

    std::unique_ptr<CSent> mSent;
};

TEST_F(MainShaftCommandTest, AMoveWaitsForItsResult)
{
    struct Case {
        const char* timeoutMs;
        std::int32_t state;
        const char* result;
    };
    // A started move is no result.
    for (const Case& c : { Case { "-1", 0, "successful" }, Case { "-1", -1, "failed" }, Case { "-1", 1, "" },
             Case { "1000", 0, "successful" } }) {
        CMDITest::CScriptRun& run = start({ move(c.timeoutMs) });
        EXPECT_THAT(mLog.take(), ElementsAre("move USC_NeedleStopTop 300"));
        result(c.state);
        EXPECT_EQ(run.result(), c.result) << c.timeoutMs << " " << c.state;
        mSessions->stop(run);
    }
}

TEST_F(MainShaftCommandTest, AMoveWithoutTimeoutWaitsTenMilliseconds)
{
    CMDITest::CScriptRun& run = start({ move("0") });
    oxf::test::advance(std::chrono::milliseconds(9));
    EXPECT_EQ(run.result(), "");
    oxf::test::advance(std::chrono::milliseconds(1));
    EXPECT_EQ(run.result(), "failed");
}

TEST_F(MainShaftCommandTest, TheMaximumSpeedComesFromAVariableOrANumber)
{
    EXPECT_EQ(start({ maxSpeed("550") }).result(), "successful");
    EXPECT_EQ(start({ setVariable("limit", 321.7), maxSpeed("limit") }).result(), "successful");
    EXPECT_THAT(mLog.take(), ElementsAre("max FFY_SpeedLimit 550 brake", "max FFY_SpeedLimit 321 brake"));
    takeLines("CMDI");
    EXPECT_EQ(start({ maxSpeed("abc") }).result(), "failed");
    // "nan" reads as a number but names no speed.
    EXPECT_EQ(start({ maxSpeed("nan") }).result(), "failed");
    EXPECT_EQ(start({ maxSpeed("90", true) }).result(), "successful");
    EXPECT_THAT(mLog.take(), ElementsAre("max FFY_SpeedLimit 90 brake"));
    std::vector<std::string> errors;
    for (const CLine& line : lines())
        if (line.type == TCSI::eTraceError && line.text.find("CCmdUMSPositionSetMaxSpeed") != std::string::npos)
            errors.push_back(line.text);
    EXPECT_THAT(errors,
        ElementsAre("CCmdUMSPositionSetMaxSpeed: MaxSpeed-Variable: abc not defined!",
            "CCmdUMSPositionSetMaxSpeed: MaxSpeed-Variable: nan not defined!",
            "CCmdUMSPositionSetMaxSpeed: Permanent not Supported in this Version"));
}

TEST_F(MainShaftCommandTest, ChecksOfTheDriveWaitForTheExpectedState)
{
    auto check = [](const std::string& state, const std::string& timeoutMs) {
        return element("CCmdUMSCheckDriveState", value("TimeoutMs", timeoutMs) + value("State", state));
    };
    // The drive stands before the first state message.
    EXPECT_EQ(start({ check("0", "0") }).result(), "successful");
    EXPECT_EQ(start({ check("1", "0") }).result(), "failed");
    CMDITest::CScriptRun& limited = start({ check("1", "100") });
    CMDITest::CScriptRun& waiting = start({ check("1", "-1") });
    oxf::test::advance(std::chrono::milliseconds(100));
    EXPECT_EQ(limited.result(), "failed");
    CMsgUMSDriveState::Sender states;
    states.send(0);
    oxf::test::settle();
    EXPECT_EQ(waiting.result(), "");
    states.send(1);
    oxf::test::settle();
    EXPECT_EQ(waiting.result(), "successful");
    states.send(0);
    oxf::test::settle();

    CMDITest::CScriptRun& disabled
        = start({ element("CCmdUMSCheckDriveDisable", value("TimeoutMs", "-1") + value("Set", "1")) });
    CMsgUMSDisableStart::Sender prohibition;
    prohibition.send(true);
    oxf::test::settle();
    EXPECT_EQ(disabled.result(), "successful");
    prohibition.send(false);
    oxf::test::settle();
    mLog.take();
}

TEST_F(MainShaftCommandTest, AStartProhibitionEndsWithItsSession)
{
    CMDITest::CScriptRun& run = start({ element("CCmdUMSDisableStart", value("Disable", "1")) });
    EXPECT_THAT(mLog.take(), ElementsAre("disable 1"));
    EXPECT_EQ(run.result(), "");
    CMsgUMSDisableStartResult::Sender results;
    results.send(0, mSent->lastDisable.load());
    oxf::test::settle();
    EXPECT_EQ(run.result(), "successful");
    mSessions->stop(run);
    oxf::test::settle();
    EXPECT_THAT(mLog.take(), ElementsAre("disable 0"));
}

TEST_F(MainShaftCommandTest, ALockedDriveRunsItsCommandsAndAlwaysUnlocks)
{
    struct Case {
        const char* name;
        const char* timeoutMs;
        std::int32_t answer;
        std::vector<std::int32_t> driveStates;
        std::int32_t passMs;
        std::string nested;
        const char* result;
    };
    const std::string wait = held("NestedCommands", "CCmdWait", value("TimeoutMs", "30"));
    const Case cases[] = {
        { "granted", "-1", 0, {}, 30, wait, "successful" },
        { "nested fails", "-1", 0, {}, 0, held("NestedCommands", "CCmdFail"), "failed" },
        { "nothing nested", "-1", 0, {}, 0, held("NestedCommands", "NULL"), "successful" },
        { "started, no wait", "0", 1, {}, 0, wait, "failed" },
        { "started, then stands", "100", 1, { 1, 0 }, 30, wait, "successful" },
        { "started, times out", "100", 1, { 1 }, 100, wait, "failed" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMDITest::CScriptRun& run = start({ element("CCmdUMSLockDrive", value("TimeoutMs", c.timeoutMs) + c.nested) });
        EXPECT_THAT(mLog.take(), ElementsAre("disable 1"));
        disableResult(c.answer);
        for (std::int32_t state : c.driveStates)
            driveState(state);
        passMs(c.passMs);
        EXPECT_EQ(run.result(), c.result);
        EXPECT_THAT(mLog.take(), ElementsAre("disable 0"));
        mSessions->stop(run);
        oxf::test::settle();
        EXPECT_THAT(mLog.take(), ElementsAre()) << "released once";
    }
    driveState(0);
}

TEST_F(MainShaftCommandTest, ACancelledLockReleasesTheDrive)
{
    CMDITest::CScriptRun& run = start({ element("CCmdUMSLockDrive",
        value("TimeoutMs", "-1") + held("NestedCommands", "CCmdWait", value("TimeoutMs", "1000"))) });
    disableResult(0);
    EXPECT_THAT(mLog.take(), ElementsAre("disable 1"));
    mSessions->stop(run);
    oxf::test::settle();
    EXPECT_THAT(mLog.take(), ElementsAre("disable 0"));
}

TEST_F(MainShaftCommandTest, ABeforeStartCommandDecidesTheNextStart)
{
    struct Case {
        const char* name;
        const char* timeoutMs;
        std::string command;
        std::int32_t passMs;
        std::vector<std::string> log;
        const char* result;
    };
    const Case cases[] = {
        { "no command", "-1", held("CommandBeforeStart", "NULL"), 0, { "start ok" }, "successful" },
        { "command succeeds", "-1", held("CommandBeforeStart", "CCmdWait", value("TimeoutMs", "50")), 50,
            { "start ok" }, "successful" },
        { "command fails", "-1", held("CommandBeforeStart", "CCmdFail"), 0, { "start failed" }, "failed" },
        { "times out", "20", held("CommandBeforeStart", "CCmdWait", value("TimeoutMs", "50")), 50, { "start failed" },
            "failed" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMDITest::CScriptRun& run
            = start({ element("CCmdUMSBeforeStart", value("TimeoutMs", c.timeoutMs) + c.command) });
        EXPECT_EQ(run.result(), "");
        beforeStart();
        passMs(c.passMs);
        EXPECT_EQ(mLog.take(), c.log);
        EXPECT_EQ(run.result(), c.result);
        // Nothing holds the next start.
        beforeStart();
        EXPECT_THAT(mLog.take(), ElementsAre("start ok"));
        mSessions->stop(run);
    }
    EXPECT_EQ(
        start({ element("CCmdUMSBeforeStart", value("TimeoutMs", "0") + held("CommandBeforeStart", "NULL")) }).result(),
        "failed");
}

TEST_F(MainShaftCommandTest, AStartHeldByACancelledCommandIsRefused)
{
    for (const char* type : { "CCmdUMSBeforeStart", "CCmdUMSDelayStart" }) {
        SCOPED_TRACE(type);
        const std::string nested = std::string(type) == "CCmdUMSBeforeStart" ? "CommandBeforeStart" : "Commands";
        CMDITest::CScriptRun& run
            = start({ element(type, value("TimeoutMs", "-1") + held(nested, "CCmdWait", value("TimeoutMs", "1000"))) });
        beforeStart();
        EXPECT_THAT(mLog.take(), ElementsAre());
        mSessions->stop(run);
        oxf::test::settle();
        EXPECT_THAT(mLog.take(), ElementsAre("start failed"));
    }
}

TEST_F(MainShaftCommandTest, ADelayedStartWaitsForTheCommands)
{
    struct Case {
        const char* name;
        const char* timeoutMs;
        std::string commands;
        std::int32_t startAtMs;
        // At the start's request, and 60 ms later.
        const char* resultAtStart;
        std::vector<std::string> logAtStart;
        std::vector<std::string> logLater;
        const char* result;
    };
    const std::string wait = held("Commands", "CCmdWait", value("TimeoutMs", "50"));
    // Without a party left a start is confirmed at once.
    const Case cases[] = {
        { "commands succeed", "-1", wait, 10, "", {}, { "start ok" }, "successful" },
        // The failure ends the script, which cancels the commands.
        { "no time for a start", "0", wait, 10, "failed", { "start failed" }, {}, "failed" },
        { "times out", "20", wait, 10, "", {}, { "start failed" }, "failed" },
        { "commands fail", "-1", held("Commands", "CCmdFail"), 0, "failed", { "start ok" }, {}, "failed" },
        { "ended before the start", "-1", wait, 60, "successful", { "start ok" }, {}, "successful" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMDITest::CScriptRun& run
            = start({ element("CCmdUMSDelayStart", value("TimeoutMs", c.timeoutMs) + c.commands) });
        passMs(c.startAtMs);
        beforeStart();
        EXPECT_EQ(run.result(), c.resultAtStart);
        EXPECT_EQ(mLog.take(), c.logAtStart);
        passMs(60);
        EXPECT_EQ(mLog.take(), c.logLater);
        EXPECT_EQ(run.result(), c.result);
        mSessions->stop(run);
    }
    EXPECT_EQ(start({ element("CCmdUMSDelayStart", value("TimeoutMs", "-1") + held("Commands", "NULL")) }).result(),
        "successful");
}

TEST_F(MainShaftCommandTest, TheResultOfTheSessionsMoveIsChecked)
{
    auto check = [](const std::string& state, const std::string& timeoutMs) {
        return element("CCmdUMSCheckResult", value("Result", state) + value("TimeoutMs", timeoutMs));
    };
    // No move yet: the state is 0.
    EXPECT_EQ(start({ check("0", "0") }).result(), "successful");
    EXPECT_EQ(start({ check("-1", "0") }).result(), "failed");
    CMDITest::CScriptRun& limited = start({ check("-1", "50") });
    passMs(50);
    EXPECT_EQ(limited.result(), "failed");

    CMDITest::CScriptRun& matching = start({ check("-1", "-1") });
    CMDITest::CScriptRun& other = start({ check("1", "-1") });
    CMsgUMSResult::Sender results;
    // Only the session's own request counts; none was sent, so it is 0.
    results.send(7, -1, 0u, 0);
    oxf::test::settle();
    EXPECT_EQ(matching.result(), "");
    results.send(0, -1, 0u, 0);
    oxf::test::settle();
    EXPECT_EQ(matching.result(), "successful");
    EXPECT_EQ(other.result(), "failed");
}

TEST_F(MainShaftCommandTest, AWindowIsReachedInItsDirection)
{
    struct Message {
        bool in;
        std::int32_t direction;
    };
    struct Case {
        const char* inWindow;
        const char* direction;
        const char* timeoutMs;
        std::vector<Message> messages;
        const char* result;
    };
    const Case cases[] = {
        { "1", "0", "-1", { { false, 1 }, { true, -1 } }, "successful" },
        { "1", "1", "-1", { { true, -1 } }, "" },
        { "1", "1", "-1", { { true, -1 }, { true, 1 } }, "successful" },
        { "0", "-1", "-1", { { false, -1 } }, "successful" },
        { "1", "1", "0", { { true, -1 } }, "failed" },
        { "1", "0", "50", {}, "failed" },
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "UMST_Reached" + std::to_string(n++);
        SCOPED_TRACE(name);
        CMDITest::CScriptRun& run = start({ element("CCmdUMSPositionWindowReached",
            text("WindowName", name) + value("InWindow", c.inWindow) + value("Direction", c.direction)
                + value("TimeoutMs", c.timeoutMs)) });
        EXPECT_EQ(CWindowManager::getInstance().getReceiverCount(name), 1u);
        for (const Message& m : c.messages)
            window(name, m.in, m.direction);
        passMs(50);
        EXPECT_EQ(run.result(), c.result);
        EXPECT_EQ(CWindowManager::getInstance().getReceiverCount(name), *c.result == '\0' ? 1u : 0u);
        mSessions->stop(run);
    }
}

TEST_F(MainShaftCommandTest, TheSessionWatchesItsWindowsTogether)
{
    auto reg = [](const char* name, const char* on) {
        return element("CCmdUMSContextWindowRegister", text("WindowName", name) + value("Register", on));
    };
    auto reached = [](const char* in) {
        return element("CCmdUMSContextWindowReached", value("InWindow", in) + value("TimeoutMs", "-1"));
    };
    CMDITest::CScriptRun& run = start({ reg("UMST_CtxA", "1"), reg("UMST_CtxB", "1"), reached("1"),
        reg("UMST_CtxA", "0"), reached("0"), wait(1000) });
    window("UMST_CtxB", false);
    window("UMST_Other", true);
    EXPECT_EQ(CWindowManager::getInstance().getReceiverCount("UMST_CtxA"), 1u);
    window("UMST_CtxA", true);
    EXPECT_EQ(CWindowManager::getInstance().getReceiverCount("UMST_CtxA"), 0u);
    // A is no longer watched.
    window("UMST_CtxA", false);
    window("UMST_CtxB", true);
    EXPECT_EQ(run.result(), "");
    window("UMST_CtxB", false);
    passMs(1000);
    EXPECT_EQ(run.result(), "successful");

    CMDITest::CScriptRun& limited
        = start({ element("CCmdUMSContextWindowReached", value("InWindow", "1") + value("TimeoutMs", "20")) });
    passMs(20);
    EXPECT_EQ(limited.result(), "failed");
}

TEST_F(MainShaftCommandTest, AWindowStateGoesIntoAVariable)
{
    auto command = [](const char* name, const char* permanently) {
        return element("CCmdUMSWindowStateToVariable",
            text("WindowName", name) + text("Variable", "inside") + value("UpdatePermanently", permanently));
    };
    for (const char* permanently : { "0", "1" }) {
        SCOPED_TRACE(permanently);
        const std::string name = std::string("UMST_State") + permanently;
        CMDITest::CScriptRun& run = start({ command(name.c_str(), permanently), wait(1000) });
        EXPECT_FALSE(run.hasVariable("inside"));
        window(name, true);
        EXPECT_EQ(run.variable("inside"), 1.0);
        window(name, false);
        EXPECT_EQ(run.variable("inside"), *permanently == '1' ? 0.0 : 1.0);
        EXPECT_EQ(CWindowManager::getInstance().getReceiverCount(name), *permanently == '1' ? 1u : 0u);
        // The end of the script ends the following too.
        passMs(1000);
        EXPECT_EQ(run.result(), "successful");
        EXPECT_EQ(CWindowManager::getInstance().getReceiverCount(name), 0u);
        mSessions->stop(run);
    }
}

TEST_F(MainShaftCommandTest, TheResolutionNeedsWindowData)
{
    const std::string command = element("CCmdUMSResolutionToVariable", text("Variable", "resolution"));
    EXPECT_EQ(start({ command }).result(), "failed");

    struct CWindowData : IWindowData {
        std::int32_t getResolution() override { return 512; }
        bool getWindowDefault(const std::string&, std::int16_t&, std::int16_t&) override { return false; }
        bool getWindow(const std::string&, std::int16_t&, std::int16_t&) override { return false; }
        std::int16_t getWindowValue(const std::string&) override { return -1; }
    } data;
    CMDITest::CScriptRun& run = start({ command });
    EXPECT_EQ(run.result(), "successful");
    EXPECT_EQ(run.variable("resolution"), 512.0);
}

} // namespace
