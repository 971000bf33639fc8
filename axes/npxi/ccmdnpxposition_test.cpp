/*
 * Tests the needle position commands by running them in scripts, publishing states by hand and
 * logging the move messages they send. No handler answers the moves here: a test plays that part
 * by calling state() with the step count it wants reported. The fixture's states map 10 steps to a
 * mm, so expected values can be worked out by hand. The last test leaves the scripts aside and
 * checks how a move message reads its neighbours back from XML.
 */
#include "axes/npxi/ccmdnpxposition.h"

#include "axes/npxi/npxiregistration.h"
#include "axes/testing/cloggedreceiver.h"
#include "messaging/testing/ccmdscripttest.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace NPXI;
using TTexts = std::vector<std::string>;

std::string mmText(const CMsgNPXMoveToPositionMm& m)
{
    // Four characters of the six-decimal text are kept, so 1.0 reads \"1.00\" but -1.5 reads
    // \"-1.5\", the sign taking one place.
    return "mm " + std::to_string(m.mMm).substr(0, 4) + " " + std::to_string(m.mBehavior);
}

std::string stepsText(const CMsgNPXMoveToPositionSteps& m)
{
    return "steps " + std::to_string(m.mPositionSteps) + " " + std::to_string(m.mBehavior);
}

// What the commands send, logged at once on the sending thread.
struct CSent {
    // Must stay the first member: the two receivers below take it in their initialisers, and
    // members are built in order of declaration.
    AXES::test::CTextLog log;
    AXES::test::CLoggedReceiver<CMsgNPXMoveToPositionMm> moves { log, &mmText, true };
    AXES::test::CLoggedReceiver<CMsgNPXMoveToPositionSteps> steps { log, &stepsText, true };
    TTexts take() { return log.take(); }
};

class NeedlePositionXCommandTest : public CMDITest::CCmdScriptTest {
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
        // The receivers go before the base class tears down its surroundings.
        onThread([this] { mSent.reset(); });
        // The channel would otherwise keep the last state beyond this test, and a test that
        // expects to start without one would fail.
        CMsgNPXStateChanged::channel().clearKeptMessage();
        CCmdScriptTest::TearDown();
    }

    // -25 .. 25 steps on -2.5 .. 2.5 mm, origins 0: 10 steps a mm.
    static void state(std::optional<std::int32_t> steps)
    {
        CMsgNPXStateChanged::Sender states;
        states.send(steps, -25, 25, -2.5F, 2.5F, 0, 0.0F);
        oxf::test::settle();
    }
    static std::string moveMm(const char* mm)
    {
        return element("CCmdNPXMoveToPositionMm", value("Mm", mm) + value("Behavior", "0"));
    }
    static std::string moveVariable(const char* kind, const char* name)
    {
        return element(kind, text("Variable", name) + value("Behavior", "1"));
    }
    // Gives the result after settling without moving the time on; it is empty while the script
    // still waits.
    std::string run(const std::vector<std::string>& commands)
    {
        CMDITest::CScriptRun& run = start(script(commands));
        oxf::test::settle();
        return run.result();
    }
    TTexts errors()
    {
        TTexts found;
        // Keeps just the error lines that begin with a command of this package, then clears all
        // lines, so the next call sees only newer ones.
        for (const CLine& line : lines())
            if (line.type == TCSI::eTraceError && line.text.find("CCmdNPX") == 0)
                found.push_back(line.text);
        clearLines();
        return found;
    }

    std::unique_ptr<CSent> mSent;
};

TEST_F(NeedlePositionXCommandTest, AMoveEndsWhenAStateReportsItsTarget)
{
    // Without a state nothing moves.
    EXPECT_EQ(run({ moveMm("1.0") }), "failed");
    state(10);
    // Already there, or beyond the range the handler would clamp to.
    EXPECT_EQ(run({ moveMm("1.0") }), "successful");
    // 2.6 mm is step 26, one beyond the upper limit of 25.
    EXPECT_EQ(run({ moveMm("2.6") }), "failed");
    EXPECT_EQ(mSent->take(), TTexts {});

    CMDITest::CScriptRun& moving = start(script({ moveMm("-1.5") }));
    oxf::test::settle();
    EXPECT_EQ(mSent->take(), TTexts { "mm -1.5 0" });
    // Neither an unknown position nor step 3 is the target of -15, so the script goes on waiting.
    state(std::nullopt);
    state(3);
    EXPECT_EQ(moving.result(), "");
    state(-15);
    EXPECT_EQ(moving.result(), "successful");
    // The receiver has gone off the channel.
    state(-15);
    EXPECT_EQ(moving.result(), "successful");
}

TEST_F(NeedlePositionXCommandTest, VariableMovesAreSentInSteps)
{
    state(0);
    struct Case {
        const char* kind;
        double value;
        const char* sent;
        std::int32_t reached;
    };
    // The step value -2.7 is cut to -2, while 1.2 mm becomes step 12; the trailing 1 is the
    // Behavior from moveVariable.
    for (const Case& c : { Case { "CCmdNPXMoveToVariableSteps", -2.7, "steps -2 1", -2 },
             Case { "CCmdNPXMoveToVariableMm", 1.2, "steps 12 1", 12 } }) {
        SCOPED_TRACE(c.kind);
        CMDITest::CScriptRun& moving = start(script({ setVariable("x", c.value), moveVariable(c.kind, "x") }));
        oxf::test::settle();
        EXPECT_EQ(mSent->take(), TTexts { c.sent });
        state(c.reached);
        EXPECT_EQ(moving.result(), "successful");
        // A variable that does not exist.
        EXPECT_EQ(run({ setVariable("y", 1.0), moveVariable(c.kind, "x") }), "failed");
    }
    // 1e12 does not fit a 32-bit step count, so the command fails before anything is sent.
    EXPECT_EQ(run({ setVariable("x", 1e12), moveVariable("CCmdNPXMoveToVariableSteps", "x") }), "failed");
    EXPECT_EQ(mSent->take(), TTexts {});
}

TEST_F(NeedlePositionXCommandTest, PoppedPositionsComeBackInReverseAndEndAnyway)
{
    const std::string push = element("CCmdNPXPushPositionMm");
    const std::string pop = element("CCmdNPXPopPositionMm", value("Behavior", "1"));
    EXPECT_EQ(run({ pop }), "failed");
    EXPECT_EQ(
        errors(), TTexts { "CCmdNPXPopPositionMm: No Position-Context available. Missing CCmdNPXPushPositionMm" });
    // No position known: nothing to push.
    state(std::nullopt);
    EXPECT_EQ(run({ push }), "failed");

    state(10);
    // Pushes 1 mm at step 10 and, after the wait, 2 mm at step 20. The three pops then meet 2 mm,
    // 1 mm and an empty stack.
    CMDITest::CScriptRun& session = start(script({ push, wait(10), push, pop, pop, pop }));
    oxf::test::settle();
    state(20);
    advance(10);
    oxf::test::settle();
    // The first pop is already there; the second moves back to 1 mm.
    EXPECT_EQ(mSent->take(), TTexts { "mm 1.00 1" });
    // Reporting step 10 ends the second pop, and only then does the third one run. Its error names
    // the empty stack, not a missing context, because the context outlives its last position.
    state(10);
    EXPECT_EQ(session.result(), "failed");
    EXPECT_EQ(errors(), TTexts { "CCmdNPXPopPositionMm: No Position on Stack" });

    // A pop whose move fails (the range shrank under it) still succeeds.
    state(20);
    CMDITest::CScriptRun& shrunk = start(script({ push, wait(10), pop }));
    oxf::test::settle();
    CMsgNPXStateChanged::Sender states;
    // The pushed 2 mm is still step 20, but the range now ends at 5, so the inner move fails
    // without sending while the pop reports success.
    states.send(std::optional<std::int32_t>(0), -5, 5, -0.5F, 0.5F, 0, 0.0F);
    advance(10);
    oxf::test::settle();
    EXPECT_EQ(shrunk.result(), "successful");
    EXPECT_EQ(mSent->take(), TTexts {});
}

TEST_F(NeedlePositionXCommandTest, ThePositionInMmGoesIntoAVariable)
{
    const std::string toVariable = element("CCmdNPXPositionMmToVariable", text("Variable", "needle"));
    const TTexts missing { "CCmdNPXPositionMmToVariable: NPX not yet initialized. Missing CMsgNPXStateChanged" };
    EXPECT_EQ(run({ toVariable }), "failed");
    EXPECT_EQ(errors(), missing);
    state(-15);
    // A known position does not help when the variable has no name; the error text is the same as
    // without a state.
    EXPECT_EQ(run({ element("CCmdNPXPositionMmToVariable", text("Variable", "")) }), "failed");
    EXPECT_EQ(errors(), missing);
    CMDITest::CScriptRun& read = start(script({ toVariable }));
    oxf::test::settle();
    EXPECT_EQ(read.result(), "successful");
    EXPECT_DOUBLE_EQ(read.variable("needle"), -1.5);
}

TEST_F(NeedlePositionXCommandTest, ANeighbourOf100ReadsAsNone)
{
    // Written with a neighbour of 7, read with 100 in its place.
    CMsgNPXMoveToPositionMm* written = CMsgNPXMoveToPositionMm::create(false, 1.5F, 7.0F, -0.5F, 0);
    std::string xml;
    SERI::CStringBufferWriter writer(xml);
    SERI::CObj2XMLStreamer out(&writer);
    out.streamObject(*written);
    written->destroy();
    // The 8 skips the tag itself. If the tag is missing, npos + 8 wraps round to a small number,
    // which is why the assertion below compares with the same sum.
    const std::size_t from = xml.find("<LastMm>") + 8;
    ASSERT_NE(from, std::string::npos + 8);
    // Only the text of LastMm changes; the blank after the number must not keep it from being read
    // as exactly 100.
    xml.replace(from, xml.find("</LastMm>") - from, "100 ");
    CMsgNPXMoveToPositionMm* read = CMsgNPXMoveToPositionMm::create(false);
    SERI::CStringBufferReader reader(xml.c_str(), static_cast<std::int32_t>(xml.size()));
    SERI::CXML2ObjStreamer streamer(&reader);
    streamer.streamObject(*read);
    EXPECT_EQ(streamer.getState(), SERI::IStreamer::eGood) << xml;
    EXPECT_FALSE(read->getLastMm().has_value());
    // The other neighbour keeps its value, so the two are judged separately.
    EXPECT_EQ(read->getNextMm(), -0.5F);
    read->destroy();
}

} // namespace
