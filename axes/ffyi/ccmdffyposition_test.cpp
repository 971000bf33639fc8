#include "axes/ffyi/ccmdffyposition.h"

#include "axes/ffyi/cmsgffyworkfeedstatechanged.h"
#include "axes/ffyi/ffyiregistration.h"
#include "axes/testing/cloggedreceiver.h"
#include "messaging/testing/ccmdscripttest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace FFYI;
using TTexts = std::vector<std::string>;

std::string feedText(const CMsgFFYSetWorkFeedMm& m)
{
    return "feed " + std::to_string(m.mFeedMm).substr(0, 4) + " " + std::to_string(m.mBehavior);
}

std::string stepsText(const CMsgFFYMoveToPositionSteps& m)
{
    return "steps " + std::to_string(m.mPositionSteps) + " " + std::to_string(m.mBehavior);
}

// What the commands send, logged at once on the sending thread.
struct CSent {
    AXES::test::CTextLog log;
    AXES::test::CLoggedReceiver<CMsgFFYSetWorkFeedMm> feeds { log, &feedText, true };
    AXES::test::CLoggedReceiver<CMsgFFYMoveToPositionSteps> steps { log, &stepsText, true };
    TTexts take() { return log.take(); }
};

class FabricFeedYCommandTest : public CMDITest::CCmdScriptTest {
protected:
    void SetUp() override
    {
        CCmdScriptTest::SetUp();
        registerMessages();
        registerCommands();
        onThread([this] { mSent = std::make_unique<CSent>(); });
    }
    void TearDown() override
    {
        onThread([this] { mSent.reset(); });
        CMsgFFYWorkFeedStateChanged::channel().clearKeptMessage();
        CCmdScriptTest::TearDown();
    }

    static void state(std::optional<std::int32_t> steps, std::optional<double> mm = std::nullopt)
    {
        CMsgFFYWorkFeedStateChanged::Sender states;
        states.send(steps, mm, -200, 200, 0.0F, 10.0F, 0, 0.0F);
        oxf::test::settle();
    }
    std::string run(const std::vector<std::string>& commands)
    {
        CMDITest::CScriptRun& run = start(script(commands));
        oxf::test::settle();
        return run.result();
    }
    // The Error lines of the commands, taken away.
    TTexts errors()
    {
        TTexts found;
        for (const CLine& line : lines())
            if (line.type == TCSI::eTraceError && line.text.find("CCmdFFY") == 0)
                found.push_back(line.text);
        clearLines();
        return found;
    }

    std::unique_ptr<CSent> mSent;
};

TEST_F(FabricFeedYCommandTest, TheStateReadersFailWithTheirTextsUntilAPositionIsKnown)
{
    struct Case {
        const char* command;
        const char* unknown;
        const char* invalid;
    };
    const Case cases[] = {
        { "CCmdFFYIsReverseFeed", "CCmdFFYIsReverseFeed: CCmdFFYIsReverseFeed: current position is unknown",
            "CCmdFFYIsReverseFeed: CCmdFFYIsReverseFeed: no valid current position" },
        { "CCmdFFYPushPosition", "CCmdFFYPushPosition: CCmdFFYPushPosition: current position is unknown",
            "CCmdFFYPushPosition: CCmdFFYPushPosition: no valid current position" },
        { "CCmdFFYWorkFeedMmToVariable", "CCmdFFYWorkFeedMmToVariable: current position is unknown",
            "CCmdFFYWorkFeedMmToVariable:  no valid current position" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        CMsgFFYWorkFeedStateChanged::channel().clearKeptMessage();
        clearLines();
        const std::string command = element(
            c.command, std::string(c.command) == "CCmdFFYWorkFeedMmToVariable" ? text("WorkFeedMm", "mm") : "");
        EXPECT_EQ(run({ command }), "failed");
        EXPECT_EQ(errors(), TTexts { c.unknown });
        // The first state of a feed has no position.
        state(std::nullopt);
        EXPECT_EQ(run({ command }), "failed");
        EXPECT_EQ(errors(), TTexts { c.invalid });
    }
}

TEST_F(FabricFeedYCommandTest, OnlyAPositionBelowTheOriginIsReverse)
{
    state(0);
    EXPECT_EQ(run({ element("CCmdFFYIsReverseFeed") }), "failed");
    EXPECT_EQ(errors(), TTexts {});
    state(-1);
    EXPECT_EQ(run({ element("CCmdFFYIsReverseFeed") }), "successful");
}

TEST_F(FabricFeedYCommandTest, AMoveGoesToAVariableOrANumberWithoutWaiting)
{
    const auto move
        = [](const char* position) { return element("CCmdFFYMoveToVariableMm", text("PositionMm", position)); };
    EXPECT_EQ(run({ move("2.5") }), "successful");
    EXPECT_EQ(run({ setVariable("target", 1.25), move("target") }), "successful");
    EXPECT_EQ(run({ move("3.5mm") }), "successful");
    EXPECT_EQ(mSent->take(), (TTexts { "feed 2.50 0", "feed 1.25 0", "feed 3.50 0" }));

    EXPECT_EQ(run({ move("abc") }), "failed");
    EXPECT_EQ(errors(), TTexts { "CCmdFFYMoveToVariableMm: Position-Variable: abc not defined!" });
    EXPECT_EQ(mSent->take(), TTexts {});
}

TEST_F(FabricFeedYCommandTest, PoppedPositionsComeBackInReverseAndOnlyMovesAway)
{
    const std::string push = element("CCmdFFYPushPosition");
    const std::string pop = element("CCmdFFYPopPosition", value("Behavior", "1"));
    EXPECT_EQ(run({ pop }), "failed");
    EXPECT_EQ(errors(), TTexts { "CCmdFFYPopPosition: No Position-Context available. Missing CCmdFFYPushPositionMm" });

    // One session: the pushes and pops share its stack.
    state(10);
    CMDITest::CScriptRun& session = start(script({ push, wait(10), push, wait(10), pop, wait(10), pop, pop }));
    oxf::test::settle();
    state(20);
    advance(10);
    oxf::test::settle();
    advance(10);
    oxf::test::settle();
    EXPECT_EQ(mSent->take(), TTexts {});
    advance(10);
    oxf::test::settle();
    EXPECT_EQ(session.result(), "failed");
    EXPECT_EQ(mSent->take(), TTexts { "steps 10 1" });
    EXPECT_EQ(errors(), TTexts { "CCmdFFYPopPosition: FFYPopPosition: No Position on Stack" });
}

TEST_F(FabricFeedYCommandTest, TheFeedInMmGoesIntoAVariable)
{
    state(100, 2.5);
    CMDITest::CScriptRun& run = start(script({ element("CCmdFFYWorkFeedMmToVariable", text("WorkFeedMm", "feed")) }));
    oxf::test::settle();
    EXPECT_EQ(run.result(), "successful");
    EXPECT_DOUBLE_EQ(run.variable("feed"), 2.5);
}

} // namespace
