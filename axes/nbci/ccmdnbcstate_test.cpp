#include "axes/nbci/ccmdnbcstate.h"

#include "axes/nbci/cmsgnbcstatechanged.h"
#include "axes/nbci/nbciregistration.h"
#include "messaging/testing/ccmdscripttest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace NBCI;

class NeedleBarClutchCommandTest : public CMDITest::CCmdScriptTest {
protected:
    void SetUp() override
    {
        CCmdScriptTest::SetUp();
        registerMessages();
        registerCommands();
    }
    void TearDown() override
    {
        CMsgNBCStateChanged::channel().clearKeptMessage();
        CCmdScriptTest::TearDown();
    }
    static void clutch(bool clutched)
    {
        CMsgNBCStateChanged::Sender().send(clutched);
        oxf::test::settle();
    }
    static std::string wait(bool clutched, std::optional<std::int32_t> timeoutMs)
    {
        return element("CCmdNBCState",
            value("Clutched", clutched ? "1" : "0")
                + (timeoutMs ? value("TimeoutMs", std::to_string(*timeoutMs)) : std::string()));
    }
    std::string after(std::int32_t ms, CMDITest::CScriptRun& run)
    {
        advance(ms);
        oxf::test::settle();
        return run.result();
    }
};

TEST_F(NeedleBarClutchCommandTest, AClutchThatNeverReportedIsClutched)
{
    EXPECT_EQ(start(script({ wait(true, 0) })).result(), "successful");
    EXPECT_EQ(start(script({ wait(false, 0) })).result(), "failed");
    clutch(false);
    EXPECT_EQ(start(script({ wait(false, 0) })).result(), "successful");
    EXPECT_EQ(start(script({ wait(true, 0) })).result(), "failed");
}

TEST_F(NeedleBarClutchCommandTest, TheWaitEndsWithTheWantedStateOrItsTimeout)
{
    CMDITest::CScriptRun& timedOut = start(script({ wait(false, 500) }));
    clutch(true);
    EXPECT_EQ(after(499, timedOut), "");
    EXPECT_EQ(after(1, timedOut), "failed");

    CMDITest::CScriptRun& reached = start(script({ wait(false, 500) }));
    EXPECT_EQ(after(250, reached), "");
    clutch(false);
    EXPECT_EQ(reached.result(), "successful");
    clutch(true);
    EXPECT_EQ(after(500, reached), "successful");

    // Without TimeoutMs the wait is 1 ms, over at the framework's next tick;
    // a negative one has no limit.
    CMDITest::CScriptRun& brief = start(script({ wait(false, std::nullopt) }));
    EXPECT_EQ(brief.result(), "");
    EXPECT_EQ(after(10, brief), "failed");
    CMDITest::CScriptRun& endless = start(script({ wait(false, -1) }));
    EXPECT_EQ(after(60000, endless), "");
    clutch(false);
    EXPECT_EQ(endless.result(), "successful");
}

} // namespace
