#include "drive/testing/umsitestsupport.h"
#include "drive/umsi/cmsgumsdisablestart.h"
#include "drive/umsi/cmsgumsdisablestartresult.h"
#include "drive/umsi/cmsgumsdrivestate.h"
#include "drive/umsi/cmsgumsmovetowindow.h"
#include "drive/umsi/cmsgumspositionsetmaxspeed.h"
#include "drive/umsi/cmsgumsresult.h"
#include "drive/umsi/umsiregistration.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "messaging/testing/cmdiscripttestsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

namespace {

using namespace UMSI;
using CMDITest::CScriptText;
using ::testing::ElementsAre;

// Logs what the commands send, in order.
class CSent : public CMsgUMSMoveToWindow::Receiver,
              public CMsgUMSPositionSetMaxSpeed::Receiver,
              public CMsgUMSDisableStart::Receiver {
public:
    explicit CSent(UMS::test::CLog& log)
        : mLog(log)
    {
        CMsgUMSMoveToWindow::Receiver::setDirectCall(true);
        CMsgUMSPositionSetMaxSpeed::Receiver::setDirectCall(true);
        CMsgUMSDisableStart::Receiver::setDirectCall(true);
    }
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

class MainShaftCommandTest : public UMS::test::CUmsTest, public CScriptText {
protected:
    void SetUp() override
    {
        CUmsTest::SetUp();
        CMDI::registerScriptCommands();
        registerCommands();
        mSessions = std::make_unique<CMDITest::CScriptSessions>("UMSS");
        onThread([this] { mSent = std::make_unique<CSent>(mLog); });
    }
    void TearDown() override
    {
        mSessions.reset();
        onThread([this] { mSent.reset(); });
        CUmsTest::TearDown();
    }
    CMDITest::CScriptRun& start(const std::vector<std::string>& commands)
    {
        CMDITest::CScriptRun& run = mSessions->start(script(commands));
        oxf::test::settle();
        return run;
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

    std::unique_ptr<CMDITest::CScriptSessions> mSessions;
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
    EXPECT_EQ(start({ maxSpeed("90", true) }).result(), "successful");
    EXPECT_THAT(mLog.take(), ElementsAre("max FFY_SpeedLimit 90 brake"));
    std::vector<std::string> errors;
    for (const CLine& line : lines())
        if (line.type == TCSI::eTraceError && line.text.find("CCmdUMSPositionSetMaxSpeed") != std::string::npos)
            errors.push_back(line.text);
    EXPECT_THAT(errors,
        ElementsAre("CCmdUMSPositionSetMaxSpeed: MaxSpeed-Variable: abc not defined!",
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

} // namespace
