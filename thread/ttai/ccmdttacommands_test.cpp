/*
 * Runs the commands as scripts against a fake handler at the other end of the message channels. A
 * test starts a script, lets the messages settle and compares the result text, the requests the
 * handler logged and the error lines. An empty result means that the script is still waiting. With
 * mAnswers off the fake only logs, and the test sends the reports itself to decide when a wait
 * ends. Reading the logs through sent or errors also empties them, so a check sees only what came
 * since the previous reading.
 */
#include "thread/ttai/ccmdttacommands.h"

#include "messaging/testing/ccmdscripttest.h"
#include "thread/ttai/cmsgttascriptstatechanged.h"
#include "thread/ttai/cmsgttasettension.h"
#include "thread/ttai/cmsgttasteppermovetoposition.h"
#include "thread/ttai/cmsgttastepperstatechanged.h"
#include "thread/ttai/ttairegistration.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace TTAI;
using TTexts = std::vector<std::string>;

// Stands in for the tension handler: logs the requests and, when told to,
// answers a move with the position reached (limited to 400) and a tension
// code with the state it takes.
class CFakeHandler : public CMsgTTAStepperMoveToPosition::CMsgTTAStepperMoveToPositionReceiver,
                     public CMsgTTASetTension::CMsgTTASetTensionReceiver,
                     public CMsgTTAScriptStateChanged::CMsgTTAScriptStateChangedReceiver,
                     public CMsgTTAStepperStateChanged::CMsgTTAStepperStateChangedSender {
public:
    void onMessage(const CMsgTTAStepperMoveToPosition& message) override
    {
        mLog.push_back("move " + std::to_string(message.mPositionSteps));
        // A move to 500 is answered with 400, a move to 120 with 120; the tension state is
        // repeated unchanged.
        if (mAnswers)
            report(std::min(message.mPositionSteps, 400), mTension);
    }
    void onMessage(const CMsgTTASetTension& message) override
    {
        mLog.push_back("tension " + std::to_string(message.mThreadTension));
        if (mAnswers)
            report(mPosition, message.mThreadTension);
    }
    void onMessage(const CMsgTTAScriptStateChanged& message) override
    {
        mLog.push_back("script " + std::to_string(message.mState));
    }
    // Remembers both values, so an answer to one kind of request repeats the other. After a report
    // of position 0 and tension -1, the request "tension 10" is answered with position 0 and
    // tension 10.
    void report(std::optional<std::int32_t> position, std::int32_t tension)
    {
        mPosition = position;
        mTension = tension;
        send(position, 0, 400, tension);
    }

    TTexts mLog;
    bool mAnswers = true;
    std::optional<std::int32_t> mPosition;
    std::int32_t mTension = -1;
};

class TensionStepperCommandTest : public CMDITest::CCmdScriptTest {
protected:
    void SetUp() override
    {
        CCmdScriptTest::SetUp();
        // The kept report belongs to the channel, not to the fixture. Left over from another test,
        // it would make the stepper look as if it had already reported.
        CMsgTTAStepperStateChanged::channel().clearKeptMessage();
        registerMessages();
        registerCommands();
        // Built and destroyed through onThread, so its receivers attach and detach on the same
        // thread.
        onThread([this] { mHandler = std::make_unique<CFakeHandler>(); });
    }
    void TearDown() override
    {
        // The handler has to go while the base fixture still provides the thread, hence before the
        // base's TearDown.
        onThread([this] { mHandler.reset(); });
        CMsgTTAStepperStateChanged::channel().clearKeptMessage();
        CCmdScriptTest::TearDown();
    }
    // The handler's first report after reading its configuration.
    void configured(std::optional<std::int32_t> position = std::nullopt)
    {
        // Tension is reported as -1 whatever the position. Without an argument the report has no
        // position, yet it still counts as the handler having reported.
        onThread([this, position] { mHandler->report(position, -1); });
        oxf::test::settle();
    }
    // Gives the result as it stands once everything is quiet, which is an empty text if a command
    // still waits.
    std::string run(const std::vector<std::string>& commands)
    {
        CMDITest::CScriptRun& run = start(script(commands));
        oxf::test::settle();
        return run.result();
    }
    TTexts errors()
    {
        // Keeps only error lines that begin with a command name of this family. clearLines then
        // drops the remaining lines too.
        TTexts found;
        for (const CLine& line : lines())
            if (line.type == TCSI::eTraceError && line.text.find("CCmdTTA") == 0)
                found.push_back(line.text);
        clearLines();
        return found;
    }
    TTexts sent()
    {
        TTexts log;
        // The swap takes the log and leaves an empty one in a single step on the handler's thread.
        onThread([this, &log] { log.swap(mHandler->mLog); });
        return log;
    }
    static std::string move(std::int32_t steps)
    {
        return element("CCmdTTAStepperMoveToPosition", value("PositionSteps", std::to_string(steps)));
    }
    // The position goes in as text, so one helper serves variable names, numbers and unreadable
    // input.
    static std::string moveTo(const std::string& position)
    {
        return element("CCmdTTAStepperMoveToVariable", text("PositionSteps", position));
    }
    static std::string tension(std::int32_t code, std::int32_t timeOut)
    {
        return element("CCmdTTASetThreadTension",
            value("ThreadTension", std::to_string(code)) + value("TimeOut", std::to_string(timeOut)));
    }

    std::unique_ptr<CFakeHandler> mHandler;
};

TEST_F(TensionStepperCommandTest, StepperCommandsFailBeforeTheHandlerEverReported)
{
    // Each command gets a script of its own, so the failure of one cannot hide how the next
    // behaves.
    for (const std::string& command : { move(10), moveTo("10"), tension(-1, -1), element("CCmdTTAStepperPushPosition"),
             element("CCmdTTAStepperPopPosition") }) {
        SCOPED_TRACE(command);
        EXPECT_EQ(run({ command }), "failed");
    }
    // This failure leaves no error line, and the check after it shows that no request went out
    // either.
    EXPECT_EQ(errors(), TTexts {});
    EXPECT_EQ(sent(), TTexts {});
    // The script state needs no stepper; without State it tells 1.
    EXPECT_EQ(
        run({ element("CCmdTTAScriptStateChanged"), element("CCmdTTAScriptStateChanged", value("State", "100")) }),
        "successful");
    EXPECT_EQ(sent(), (TTexts { "script 1", "script 100" }));
}

TEST_F(TensionStepperCommandTest, AMoveEndsWhenTheStepperStandsOnItsTarget)
{
    configured();
    // The second move targets the position already reached; it still sends its request and ends on
    // the fresh answer.
    EXPECT_EQ(run({ move(120), move(120) }), "successful");
    EXPECT_EQ(sent(), (TTexts { "move 120", "move 120" }));

    // A null position never completes it, nor does a limited one.
    mHandler->mAnswers = false;
    // 500 lies beyond the fake's limit. The reports without a position and with 400 leave the move
    // waiting, and only 500 itself ends it.
    CMDITest::CScriptRun& waiting = start(script({ move(500) }));
    oxf::test::settle();
    configured();
    configured(400);
    EXPECT_EQ(waiting.result(), "");
    configured(500);
    EXPECT_EQ(waiting.result(), "successful");
}

TEST_F(TensionStepperCommandTest, AMoveToAVariableOrANumberWritesThePositionBack)
{
    configured(0);
    // No variable has this name, so the text is read as a number and its fraction dropped.
    EXPECT_EQ(run({ moveTo("250.7") }), "successful");
    EXPECT_EQ(run({ moveTo("300steps") }), "successful");
    EXPECT_EQ(sent(), (TTexts { "move 250", "move 300" }));
    // Beyond what a position holds: the nearest end, never the other one.
    EXPECT_EQ(run({ moveTo("1e30") }), "successful");
    // The fake limits only upwards, so it reports the lowest value as it is. The earlier
    // 2147483647 was answered with 400, and both moves succeed because any reported position ends
    // them.
    EXPECT_EQ(run({ moveTo("-1e30") }), "successful");
    EXPECT_EQ(sent(), (TTexts { "move 2147483647", "move -2147483648" }));
    // "nan" is read as a number and fails at the later NaN check, while "abc" further down fails
    // at the reading; both give the same message.
    EXPECT_EQ(run({ moveTo("nan") }), "failed");
    EXPECT_EQ(errors(), TTexts { "CCmdTTAStepperMoveToVariable: Position-Variable: nan not defined!" });
    EXPECT_EQ(sent(), TTexts {});

    // The variable asks for 450, the fake stops at 400, and that reached position replaces the
    // 450.
    CMDITest::CScriptRun& limited = start(script({ setVariable("target", 450.0), moveTo("target") }));
    oxf::test::settle();
    EXPECT_EQ(limited.result(), "successful");
    EXPECT_DOUBLE_EQ(limited.variable("target"), 400.0);

    EXPECT_EQ(run({ moveTo("abc") }), "failed");
    EXPECT_EQ(errors(), TTexts { "CCmdTTAStepperMoveToVariable: Position-Variable: abc not defined!" });
}

TEST_F(TensionStepperCommandTest, SetThreadTensionWaitsForItsStateOrTimeOut)
{
    configured(0);
    // A time-out of 0 fails before anything is sent, even though the stepper has reported.
    EXPECT_EQ(run({ tension(10, 0) }), "failed");
    EXPECT_EQ(sent(), TTexts {});
    EXPECT_EQ(run({ tension(10, 100) }), "successful");
    EXPECT_EQ(sent(), TTexts { "tension 10" });

    mHandler->mAnswers = false;
    CMDITest::CScriptRun& timedOut = start(script({ tension(0, 100) }));
    oxf::test::settle();
    // One short of the limit the command still waits; the single step to 100 ends it.
    advance(99);
    oxf::test::settle();
    EXPECT_EQ(timedOut.result(), "");
    advance(1);
    oxf::test::settle();
    EXPECT_EQ(timedOut.result(), "failed");

    CMDITest::CScriptRun& endless = start(script({ tension(0, -1) }));
    advance(60000);
    oxf::test::settle();
    // Reports tension -1 while state 0 is awaited, so the command without a limit stays open until
    // the next report brings 0.
    configured(0);
    EXPECT_EQ(endless.result(), "");
    onThread([this] { mHandler->report(0, 0); });
    oxf::test::settle();
    EXPECT_EQ(endless.result(), "successful");

    // -1 takes the next state report whatever its tension state.
    CMDITest::CScriptRun& any = start(script({ tension(-1, -1) }));
    oxf::test::settle();
    onThread([this] { mHandler->report(0, 10); });
    oxf::test::settle();
    EXPECT_EQ(any.result(), "successful");
}

TEST_F(TensionStepperCommandTest, PopsTakeThePushedPositionsFirstInFirstOut)
{
    configured(0);
    const std::string push = element("CCmdTTAStepperPushPosition");
    const std::string pop = element("CCmdTTAStepperPopPosition");
    // Nothing was pushed in this script's session, so the list itself does not exist yet.
    EXPECT_EQ(run({ pop }), "failed");
    EXPECT_EQ(errors(),
        TTexts { "CCmdTTAStepperPopPosition: No Position-Context available. Missing CCmdTTAStepperPushPosition" });

    // The pushes store 100 and then 200. The first pop moves to 100, the second to 200, and the
    // third finds the list empty, which fails the script after four moves.
    EXPECT_EQ(run({ move(100), push, move(200), push, pop, pop, pop }), "failed");
    EXPECT_EQ(sent(), (TTexts { "move 100", "move 200", "move 100", "move 200" }));
    EXPECT_EQ(errors(), TTexts { "CCmdTTAStepperPopPosition: No Position on Stack" });

    // The latest report now has no position. Unlike the case with no report at all, the push fails
    // with an error line.
    configured();
    EXPECT_EQ(run({ push }), "failed");
    EXPECT_EQ(errors(), TTexts { "CCmdTTAStepperPushPosition: Current Position is not available" });
}

TEST_F(TensionStepperCommandTest, APopEndsWithItsInnerMove)
{
    configured(50);
    mHandler->mAnswers = false;
    CMDITest::CScriptRun& session
        = start(script({ element("CCmdTTAStepperPushPosition"), element("CCmdTTAStepperPopPosition") }));
    oxf::test::settle();
    // The stepper was last reported at 50, the very target of the pop, yet the script still waits:
    // only a new report ends the inner move.
    EXPECT_EQ(session.result(), "");
    configured(50);
    EXPECT_EQ(session.result(), "successful");
}

} // namespace
