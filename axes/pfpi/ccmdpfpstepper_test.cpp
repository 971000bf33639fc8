/*
 * Tests the presser-foot commands by running small scripts and feeding them stepper states by
 * hand, since no stepper answers here. The fixture registers messages and commands, logs outgoing
 * moves in mSent, and offers state() to publish a position, run() for the result of a script, and
 * begin() when a test must act while a command waits. An empty result means that the script has
 * not ended. take() and errors() give what was sent or traced since the last look. Two further
 * tests cover the control unit's flag and the XML form of messages.
 */
#include "axes/pfpi/ccmdpfpstepper.h"

#include "axes/pfpi/cmsgpfpcontrolunit.h"
#include "axes/pfpi/cmsgpfpsteppercalibrate.h"
#include "axes/pfpi/pfpiregistration.h"
#include "axes/testing/cloggedreceiver.h"
#include "messaging/testing/ccmdscripttest.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace PFPI;
using TTexts = std::vector<std::string>;

// Two decimals keep the expected texts exact: -2.7 is logged as "mm -2.70".
std::string mmText(const CMsgPFPStepperMoveToPositionMm& m)
{
    char text[32];
    std::snprintf(text, sizeof text, "mm %.2f", m.mPositionMm);
    return text;
}

std::string stepsText(const CMsgPFPStepperMoveToPosition& m) { return "steps " + std::to_string(m.mPositionSteps); }

// What the commands send, logged at once on the sending thread.
struct CSent {
    // Stands before the receivers, which take a reference to it when they are built and are
    // destroyed before it.
    AXES::test::CTextLog log;
    AXES::test::CLoggedReceiver<CMsgPFPStepperMoveToPositionMm> moves { log, &mmText, true };
    AXES::test::CLoggedReceiver<CMsgPFPStepperMoveToPosition> steps { log, &stepsText, true };
    TTexts take() { return log.take(); }
};

std::string toXml(SERI::IComplexType& object)
{
    std::string text;
    SERI::CStringBufferWriter writer(text);
    SERI::CObj2XMLStreamer streamer(&writer);
    streamer.streamObject(object);
    return text;
}

// Returns the streamer's state, to be compared with eGood; the object is filled in place.
int fromXml(const std::string& text, SERI::IComplexType& object)
{
    SERI::CStringBufferReader reader(text.c_str(), static_cast<std::int32_t>(text.size()));
    SERI::CXML2ObjStreamer streamer(&reader);
    streamer.streamObject(object);
    return streamer.getState();
}

class PresserFootCommandTest : public CMDITest::CCmdScriptTest {
protected:
    // Registration comes before any script, because scripts name their commands as text. The
    // receivers in mSent are made through onThread, and TearDown drops them the same way.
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
        // The channel's kept state outlives a test; left in place, a check that expects no state
        // yet would depend on the test order.
        CMsgPFPStepperStateChanged::channel().clearKeptMessage();
        CCmdScriptTest::TearDown();
    }

    // The stepper stands at the steps, or moves (none).
    static void state(std::optional<std::int32_t> steps)
    {
        CMsgPFPStepperStateChanged::Sender states;
        // A moving stepper has an empty position and an arbitrary next target of 40; the range is
        // 0 to 400.
        states.send(steps, steps ? std::nullopt : std::optional<std::int32_t>(40), 0, 400);
        oxf::test::settle();
    }
    std::string run(const std::vector<std::string>& commands)
    {
        CMDITest::CScriptRun& run = start(script(commands));
        oxf::test::settle();
        return run.result();
    }
    CMDITest::CScriptRun& begin(const std::vector<std::string>& commands)
    {
        CMDITest::CScriptRun& run = start(script(commands));
        oxf::test::settle();
        return run;
    }
    // Clears all lines after picking the error lines of these commands, so the next call sees only
    // new ones.
    TTexts errors()
    {
        TTexts found;
        for (const CLine& line : lines())
            if (line.type == TCSI::eTraceError && line.text.find("CCmdPFP") == 0)
                found.push_back(line.text);
        clearLines();
        return found;
    }

    std::unique_ptr<CSent> mSent;
};

TEST_F(PresserFootCommandTest, ThePositionGoesIntoAVariableOnlyWhileTheStepperStands)
{
    const std::string toVariable = element("CCmdPFPCurrentPositionToVariable", text("Variable", "foot"));
    const std::string context = setVariable("other", 1.0);
    // No state has been published yet, so there is no position to read.
    EXPECT_EQ(run({ context, toVariable }), "failed");
    state(std::nullopt);
    EXPECT_EQ(run({ context, toVariable }), "failed");
    state(123);
    // A session without variables has nowhere to put it.
    EXPECT_EQ(run({ toVariable }), "failed");
    // begin() hands back the run itself, whose variable is read after the end.
    CMDITest::CScriptRun& read = begin({ context, toVariable });
    EXPECT_EQ(read.result(), "successful");
    EXPECT_DOUBLE_EQ(read.variable("foot"), 123.0);
}

TEST_F(PresserFootCommandTest, AStepMoveWaitsWithoutLimitForItsTarget)
{
    const std::string move = element("CCmdPFPStepperMoveToPosition", value("PositionSteps", "50"));
    // The stepper already stands at 50, so the command ends without sending.
    state(50);
    EXPECT_EQ(run({ move }), "successful");
    EXPECT_EQ(mSent->take(), TTexts {});

    state(10);
    CMDITest::CScriptRun& moving = begin({ move });
    EXPECT_EQ(mSent->take(), TTexts { "steps 50" });
    // Neither moving, nor standing at 30, nor a minute of waiting ends the move; only 50 does.
    state(std::nullopt);
    state(30);
    advance(60000);
    oxf::test::settle();
    EXPECT_EQ(moving.result(), "");
    state(50);
    EXPECT_EQ(moving.result(), "successful");
}

TEST_F(PresserFootCommandTest, AnMmMoveEndsAtAnyStandingStateOrAfterTwoSeconds)
{
    const std::string move = element("CCmdPFPStepperMoveToPositionMm", value("PositionMm", "1.25"));
    // Pressure control took the move: the next standing state ends it.
    CMDITest::CScriptRun& absorbed = begin({ move });
    EXPECT_EQ(mSent->take(), TTexts { "mm 1.25" });
    state(std::nullopt);
    EXPECT_EQ(absorbed.result(), "");
    // 77 steps has no tie to 1.25 mm: the command ends wherever the stepper stands.
    state(77);
    EXPECT_EQ(absorbed.result(), "successful");

    CMDITest::CScriptRun& endless = begin({ move });
    // 1990 ms is still too early; the next 10 ms reach the 2000 ms limit.
    advance(CCmdPFPStepperMoveToPositionMm::kTimeoutMs - 10);
    oxf::test::settle();
    EXPECT_EQ(endless.result(), "");
    advance(10);
    oxf::test::settle();
    EXPECT_EQ(endless.result(), "successful");
}

TEST_F(PresserFootCommandTest, VariableMovesTakeTheVariableOrTheLeadingNumber)
{
    struct Case {
        const char* kind;
        const char* attribute;
        const char* position;
        const char* sent;
    };
    // Both sources are covered: "3.5", "-0.75mm" and "7.9" are read as numbers from the text,
    // while "x" is the variable holding -2.7, cut to -2 for steps.
    for (const Case& c : {
             Case { "CCmdPFPStepperMoveToVariableMm", "PositionMm", "3.5", "mm 3.50" },
             Case { "CCmdPFPStepperMoveToVariableMm", "PositionMm", "-0.75mm", "mm -0.75" },
             Case { "CCmdPFPStepperMoveToVariableMm", "PositionMm", "x", "mm -2.70" },
             Case { "CCmdPFPStepperMoveToVariablePosition", "Position", "7.9", "steps 7" },
             Case { "CCmdPFPStepperMoveToVariablePosition", "Position", "x", "steps -2" },
         }) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.position);
        CMDITest::CScriptRun& moving
            = begin({ setVariable("x", -2.7), element(c.kind, text(c.attribute, c.position)) });
        EXPECT_EQ(mSent->take(), TTexts { c.sent });
        state(std::nullopt);
        EXPECT_EQ(moving.result(), "");
        state(5);
        EXPECT_EQ(moving.result(), "successful");
    }
    for (const char* kind : { "CCmdPFPStepperMoveToVariableMm", "CCmdPFPStepperMoveToVariablePosition" }) {
        SCOPED_TRACE(kind);
        const char* attribute = std::string(kind).ends_with("Mm") ? "PositionMm" : "Position";
        // "depth" is neither a variable nor a number. Setting x gives the session its variables,
        // so the missing name alone causes the failure.
        EXPECT_EQ(run({ setVariable("x", 1.0), element(kind, text(attribute, "depth")) }), "failed");
        EXPECT_EQ(errors(), TTexts { std::string(kind) + ": Position-Variable: depth not defined!" });
    }
    EXPECT_EQ(mSent->take(), TTexts {});
}

TEST_F(PresserFootCommandTest, TheControlUnitsLastActiveIsKept)
{
    // The flag is static and would carry over from earlier tests in the process.
    CMsgPFPControlUnit::resetLastActive();
    EXPECT_FALSE(CMsgPFPControlUnit::getLastActive());
    CMsgPFPControlUnit::Sender sender;
    sender.send(true);
    oxf::test::settle();
    EXPECT_TRUE(CMsgPFPControlUnit::getLastActive());
    sender.send(false);
    oxf::test::settle();
    EXPECT_FALSE(CMsgPFPControlUnit::getLastActive());
}

TEST(PresserFootMessages, TheStateCarriesTheDeviceRangeSwappedAndCalibrateDefaultsToNotImmediate)
{
    CMsgPFPStepperStateChanged* state = CMsgPFPStepperStateChanged::create(false, 12, std::nullopt, -10, 400);
    // Made with a range of -10 to 400, the message carries 400 as MinSteps and -10 as MaxSteps.
    EXPECT_EQ(state->mMinSteps, 400);
    EXPECT_EQ(state->mMaxSteps, -10);
    const std::string xml = toXml(*state);
    state->destroy();
    const auto at = [&xml](const char* tag) { return xml.find(tag); };
    EXPECT_LT(at("<PositionSteps"), at("<NextPositionSteps"));
    EXPECT_LT(at("<NextPositionSteps"), at("<MinSteps>400 "));
    EXPECT_LT(at("<MinSteps>"), at("<MaxSteps>-10 ")) << xml;
    // Reading the text back must keep 12 as the position and leave the next position empty, not
    // zero.
    CMsgPFPStepperStateChanged* back = CMsgPFPStepperStateChanged::create(false);
    EXPECT_EQ(fromXml(xml, *back), SERI::IStreamer::eGood) << xml;
    EXPECT_EQ(back->getPositionSteps(), 12);
    EXPECT_FALSE(back->getNextPositionSteps().has_value());
    back->destroy();

    // Written without Immediate (it holds its default); a message read from
    // that text is not immediate.
    CMsgPFPStepperCalibrate* calibrate = CMsgPFPStepperCalibrate::create(false);
    const std::string bare = toXml(*calibrate);
    EXPECT_EQ(bare.find("Immediate"), std::string::npos) << bare;
    calibrate->destroy();
    CMsgPFPStepperCalibrate* read = CMsgPFPStepperCalibrate::create(false);
    EXPECT_EQ(fromXml(bare, *read), SERI::IStreamer::eGood) << bare;
    EXPECT_FALSE(read->mImmediate);
    read->destroy();
}

} // namespace
