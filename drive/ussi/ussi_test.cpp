#include "drive/testing/umsitestsupport.h"
#include "drive/ussi/cmsgussset.h"
#include "drive/ussi/cmsgussstate.h"
#include "drive/ussi/ussiregistration.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "messaging/testing/cmdiscripttestsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using namespace USSI;
using ::testing::ElementsAre;

class CSetLog : public CMsgUSSSet::Receiver {
public:
    explicit CSetLog(UMS::test::CLog& log)
        : mLog(log)
    {
        setDirectCall(true);
    }
    void onMessage(const CMsgUSSSet& m) override
    {
        // Delivered with the last value already kept.
        mLog.add(std::string("set ") + (m.mActivate ? "1" : "0")
            + (CMsgUSSSet::getLastActivate() == m.mActivate ? "" : " stale"));
    }

private:
    UMS::test::CLog& mLog;
};

class SecurityMessageTest : public UMS::test::CUmsTest, public CMDITest::CScriptText {
protected:
    void SetUp() override
    {
        CUmsTest::SetUp();
        CMDI::registerScriptCommands();
        registerCommands();
        mSessions = std::make_unique<CMDITest::CScriptSessions>("USSS");
        // The last values are process-wide: each test starts from off.
        if (CMsgUSSState::getLastActive())
            state(false);
        if (CMsgUSSSet::getLastActivate()) {
            CMsgUSSSet::Sender sender;
            sender.send(false);
            oxf::test::settle();
        }
    }
    void TearDown() override
    {
        mSessions.reset();
        CUmsTest::TearDown();
    }
    CMDITest::CScriptRun& start(const std::string& command)
    {
        CMDITest::CScriptRun& run = mSessions->start(script({ command }));
        oxf::test::settle();
        return run;
    }
    static std::string checkState(const std::string& active, const std::string& timeoutMs)
    {
        return element("CCmdUSSCheckState", value("TimeoutMs", timeoutMs) + value("Active", active));
    }
    static std::string checkSet(const std::string& activate, const std::string& timeoutMs)
    {
        return element("CCmdUSSCheckSet", value("TimeoutMs", timeoutMs) + value("Activate", activate));
    }
    void state(bool active)
    {
        CMsgUSSState::Sender sender;
        sender.send(active);
        oxf::test::settle();
    }

    std::unique_ptr<CMDITest::CScriptSessions> mSessions;
};

TEST_F(SecurityMessageTest, ARequestIsSentOnlyWhenItChanges)
{
    std::unique_ptr<CSetLog> log;
    onThread([&] { log = std::make_unique<CSetLog>(mLog); });
    EXPECT_FALSE(CMsgUSSSet::getLastActivate());
    CMsgUSSSet::Sender sender;
    EXPECT_FALSE(CMsgUSSSet::sendMsgUSSSet(sender, false));
    EXPECT_TRUE(CMsgUSSSet::sendMsgUSSSet(sender, true));
    EXPECT_FALSE(CMsgUSSSet::sendMsgUSSSet(sender, true));
    EXPECT_TRUE(CMsgUSSSet::sendMsgUSSSet(sender, false));
    oxf::test::settle();
    EXPECT_THAT(mLog.take(), ElementsAre("set 1", "set 0"));
    onThread([&] { log.reset(); });
}

TEST_F(SecurityMessageTest, TheStateIsSentEveryTimeAndKept)
{
    EXPECT_FALSE(CMsgUSSState::getLastActive());
    state(true);
    EXPECT_TRUE(CMsgUSSState::getLastActive());
    state(true);
    state(false);
    EXPECT_FALSE(CMsgUSSState::getLastActive());
}

TEST_F(SecurityMessageTest, ChecksSucceedAtOnceWhenTheLastValueMatches)
{
    EXPECT_EQ(start(checkState("0", "0")).result(), "successful");
    EXPECT_EQ(start(checkState("1", "0")).result(), "failed");
    EXPECT_EQ(start(checkSet("0", "0")).result(), "successful");
    EXPECT_EQ(start(checkSet("1", "0")).result(), "failed");
    state(true);
    EXPECT_EQ(start(checkState("1", "0")).result(), "successful");
}

TEST_F(SecurityMessageTest, AStateCheckListensToTheFirstMessageOnly)
{
    CMDITest::CScriptRun& limited = start(checkState("1", "100"));
    CMDITest::CScriptRun& waiting = start(checkState("1", "-1"));
    // A first message with the other value leaves both waiting for their
    // time-outs: the true that follows is not heard.
    state(false);
    state(true);
    EXPECT_EQ(waiting.result(), "");
    EXPECT_EQ(limited.result(), "");
    oxf::test::advance(std::chrono::milliseconds(100));
    EXPECT_EQ(limited.result(), "failed");
    EXPECT_EQ(waiting.result(), "");

    // A first message with the expected value ends the wait.
    state(false);
    CMDITest::CScriptRun& heard = start(checkState("1", "-1"));
    state(true);
    EXPECT_EQ(heard.result(), "successful");
}

TEST_F(SecurityMessageTest, ASetCheckSeesTheRequest)
{
    CMDITest::CScriptRun& run = start(checkSet("1", "-1"));
    CMsgUSSSet::Sender sender;
    CMsgUSSSet::sendMsgUSSSet(sender, true);
    oxf::test::settle();
    EXPECT_EQ(run.result(), "successful");
}

} // namespace
