#include "axes/ffxi/ccmdffxposition.h"

#include "axes/ffxi/cmsgffxworkfeedstatechanged.h"
#include "axes/ffxi/ffxiregistration.h"
#include "axes/testing/cloggedreceiver.h"
#include "messaging/testing/ccmdscripttest.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace FFXI;
using TTexts = std::vector<std::string>;

std::string moveText(const CMsgFFXMoveToPositionSteps& m)
{
    return "steps " + std::to_string(m.mPositionSteps) + " " + std::to_string(m.mBehavior);
}

class FabricFeedXCommandTest : public CMDITest::CCmdScriptTest {
protected:
    void SetUp() override
    {
        CCmdScriptTest::SetUp();
        registerMessages();
        registerCommands();
        onThread([this] { mMoves = std::make_unique<CMoves>(mLog, &moveText, true); });
    }
    void TearDown() override
    {
        onThread([this] { mMoves.reset(); });
        CMsgFFXWorkFeedStateChanged::channel().clearKeptMessage();
        CCmdScriptTest::TearDown();
    }

    // 0..400 steps over 0..10 mm, both origins 0.
    static void state(std::optional<std::int32_t> steps)
    {
        CMsgFFXWorkFeedStateChanged::Sender states;
        states.send(steps, 0, 400, 0.0F, 10.0F, 0, 0.0F);
        oxf::test::settle();
    }
    static std::string setMm(const char* mm) { return element("CCmdFFXSetWorkFeedMm", value("Mm", mm)); }
    TTexts errors()
    {
        TTexts found;
        for (const CLine& line : lines())
            if (line.type == TCSI::eTraceError && line.text.find("CCmdFFX") == 0)
                found.push_back(line.text);
        clearLines();
        return found;
    }

    using CMoves = AXES::test::CLoggedReceiver<CMsgFFXMoveToPositionSteps>;
    AXES::test::CTextLog mLog;
    std::unique_ptr<CMoves> mMoves;
};

TEST_F(FabricFeedXCommandTest, MillimetresMapToStepsRoundedAndUnclamped)
{
    EXPECT_FALSE(CMsgFFXWorkFeedStateChanged::mmToSteps(2.5F).has_value());
    EXPECT_FALSE(CMsgFFXWorkFeedStateChanged::stepsToMm(100).has_value());
    state(std::nullopt);
    const std::pair<float, std::int32_t> cases[] = { { 2.5F, 100 }, { -0.0125F, -1 }, { 20.0F, 800 }, { 0.0F, 0 } };
    for (const auto& [mm, steps] : cases)
        EXPECT_EQ(CMsgFFXWorkFeedStateChanged::mmToSteps(mm), steps) << mm;
    EXPECT_FLOAT_EQ(*CMsgFFXWorkFeedStateChanged::stepsToMm(100), 2.5F);
    EXPECT_FLOAT_EQ(*CMsgFFXWorkFeedStateChanged::stepsToMm(-3), -0.075F);
}

TEST_F(FabricFeedXCommandTest, AMoveWaitsForAStateAtItsTarget)
{
    EXPECT_EQ(start(script({ setMm("2.5") })).result(), "failed");
    EXPECT_EQ(errors(),
        TTexts { "CCmdFFXSetWorkFeedMm: FFX not yet initialized. Missing CMsgFFXWorkFeedStateChanged" });

    state(100);
    EXPECT_EQ(start(script({ setMm("2.5") })).result(), "successful");
    EXPECT_EQ(mLog.take(), TTexts {}) << "already there";

    CMDITest::CScriptRun& run = start(script({ setMm("1") }));
    EXPECT_EQ(mLog.take(), TTexts { "steps 40 0" });
    state(std::nullopt);
    state(39);
    EXPECT_EQ(run.result(), "");
    state(40);
    EXPECT_EQ(run.result(), "successful");
    state(100);
    EXPECT_EQ(run.result(), "successful");
}

TEST_F(FabricFeedXCommandTest, PoppedPositionsComeBackInReverseAndAPopAlwaysSucceeds)
{
    const std::string push = element("CCmdFFXPushPositionMm");
    const std::string pop = element("CCmdFFXPopPositionMm");
    EXPECT_EQ(start(script({ push })).result(), "failed");
    EXPECT_EQ(start(script({ pop })).result(), "failed");
    EXPECT_EQ(errors(), TTexts { "CCmdFFXPopPositionMm: No Position-Context available. Missing CCmdFFXPushPositionMm" });

    state(40);
    CMDITest::CScriptRun& run = start(script({ push, wait(10), push, wait(10), pop, pop, pop }));
    state(80);
    advance(10);
    oxf::test::settle();
    state(0);
    advance(10);
    oxf::test::settle();
    EXPECT_EQ(mLog.take(), TTexts { "steps 80 0" });
    state(80);
    EXPECT_EQ(mLog.take(), TTexts { "steps 40 0" });
    state(40);
    EXPECT_EQ(run.result(), "failed");
    EXPECT_EQ(errors(), TTexts { "CCmdFFXPopPositionMm: No Position on Stack" });

    // The move back fails without a state; the pop succeeds all the same.
    CMDITest::CScriptRun& lost = start(script({ push, wait(10), pop }));
    CMsgFFXWorkFeedStateChanged::channel().clearKeptMessage();
    advance(10);
    oxf::test::settle();
    EXPECT_EQ(lost.result(), "successful");
    EXPECT_EQ(errors(),
        TTexts { "CCmdFFXSetWorkFeedMm: FFX not yet initialized. Missing CMsgFFXWorkFeedStateChanged" });
}

} // namespace
