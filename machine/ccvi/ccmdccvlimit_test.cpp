/*
 * Runs small XML scripts through the limit commands and checks the "Speed" limit in two ways: as
 * the value in force, read with speedLimit(), and as the sequence of values delivered to a
 * CSpeedLog. The fixture creates and destroys that log through onThread(), inside the lifetime of
 * the base class's environment. A test builds its script from the static helpers, starts it, moves
 * time on with advance() and calls settle() before it looks at the outcome. take() empties the
 * log, so an expectation covers only what arrived since the previous one.
 */
#include "machine/ccvi/ccmdccvlimit.h"

#include "machine/ccvi/ccviregistration.h"
#include "messaging/testing/ccmdscripttest.h"
#include "trace/tcsi/tracetypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace CCVI;
using TValues = std::vector<double>;

// The effective values delivered for "Speed", on the sender's thread.
class CSpeedLog : public CMsgCCVLimit::CMsgCCVLimitReceiver {
public:
    CSpeedLog()
    {
        setDirectCall(true);
        registerLimit("Speed");
    }
    void onMessage(const CMsgCCVLimit& m) override
    {
        // Limits can arrive on another thread than the one that calls take(), so both sides lock.
        std::lock_guard<std::mutex> lock(mMutex);
        mValues.push_back(m.mValue);
    }
    TValues take()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // The exchange leaves an empty vector behind, so no value is reported by two calls.
        return std::exchange(mValues, {});
    }

private:
    std::mutex mMutex;
    TValues mValues;
};

class LimitCommandsTest : public CMDITest::CCmdScriptTest {
protected:
    void SetUp() override
    {
        CCmdScriptTest::SetUp();
        registerMessages();
        registerCommands();
        onThread([this] { mSpeed = std::make_unique<CSpeedLog>(); });
    }
    void TearDown() override
    {
        // The receiver goes first, by the same onThread() route that made it, while the base
        // class's environment still stands.
        onThread([this] { mSpeed.reset(); });
        CCmdScriptTest::TearDown();
    }

    // The figure goes into the script as text. Max is 1, the same side that speedLimit() reads by
    // passing true.
    static std::string limit(const std::string& nested, const char* figure = "500")
    {
        return element("CCmdCCVLimit", text("Name", "Speed") + value("Value", figure) + value("Max", "1") + nested);
    }
    static std::string limitVariable(const char* variable, const std::string& nested)
    {
        return element(
            "CCmdCCVLimitVariable", text("Name", "Speed") + text("Variable", variable) + value("Max", "1") + nested);
    }
    static std::string nested(const std::vector<std::string>& commands)
    {
        std::string body;
        for (const std::string& command : commands)
            body += command;
        // SIZE is taken from the vector and so agrees with the body: two commands give SIZE="2".
        return held("CommandLimit", "CCmdComposite",
            "<Commands SIZE=\"" + std::to_string(commands.size()) + "\">" + body + "</Commands>");
    }
    static double speedLimit() { return CMsgCCVLimit::CMsgCCVLimitReceiver::getLimit("Speed", true); }

    std::unique_ptr<CSpeedLog> mSpeed;
};

TEST_F(LimitCommandsTest, ALimitHoldsExactlyWhileItsNestedCommandRuns)
{
    CMDITest::CScriptRun& run = start(script({ limit(nested({ wait(10) })) }));
    // Already in force when start() returns, before any time has passed.
    EXPECT_EQ(speedLimit(), 500.0);
    advance(10);
    oxf::test::settle();
    EXPECT_EQ(run.result(), "successful");
    // One delivery when the limit begins and one when it ends; noMaximum() is what remains once
    // the only maximum is withdrawn.
    EXPECT_EQ(mSpeed->take(), (TValues { 500.0, CMsgCCVLimit::noMaximum() }));

    // The nested command's failure is the command's.
    EXPECT_EQ(start(script({ limit(nested({ element("CCmdFail") })) })).result(), "failed");
    // The same pair as after a success: a failing nested command does not leave its limit behind.
    EXPECT_EQ(mSpeed->take(), (TValues { 500.0, CMsgCCVLimit::noMaximum() }));

    EXPECT_EQ(start(script({ limit(held("CommandLimit", "NULL")) })).result(), "successful");
    EXPECT_EQ(mSpeed->take(), TValues {}) << "no nested command, no limit";
}

TEST_F(LimitCommandsTest, AStoppedScriptTakesItsLimitAlong)
{
    CMDITest::CScriptRun& run = start(script({ limit(nested({ wait(1000) })) }));
    EXPECT_EQ(speedLimit(), 500.0);
    stop(run);
    // No advance() comes between, so it is stop() that withdraws the limit, with the wait of 1000
    // still running.
    EXPECT_EQ(speedLimit(), CMsgCCVLimit::noMaximum());
    EXPECT_EQ(mSpeed->take(), (TValues { 500.0, CMsgCCVLimit::noMaximum() }));
}

TEST_F(LimitCommandsTest, AVariableLimitFollowsItsVariable)
{
    // After the first wait the nested list sets an unrelated variable and then lowers v to 300.
    // Setting "other" must deliver nothing, or an extra value would show in the final list.
    CMDITest::CScriptRun& run = start(script({ setVariable("v", 500),
        limitVariable("v", nested({ wait(10), setVariable("other", 1), setVariable("v", 300), wait(10) })) }));
    EXPECT_EQ(speedLimit(), 500.0);
    advance(10);
    oxf::test::settle();
    EXPECT_EQ(speedLimit(), 300.0);
    advance(10);
    oxf::test::settle();
    EXPECT_EQ(run.result(), "successful");
    EXPECT_EQ(mSpeed->take(), (TValues { 500.0, 300.0, CMsgCCVLimit::noMaximum() }));
}

TEST_F(LimitCommandsTest, AMissingVariableWarnsAndLimitsOnceItIsSet)
{
    setCmdiLevel(TCSI::eTraceWarning);
    CMDITest::CScriptRun& run = start(script({ limitVariable("w", nested({ wait(10), setVariable("w", 250) })) }));
    // The missing variable does not fail the command. It warns once, sets no limit and still runs
    // its nested commands, which later set w.
    EXPECT_EQ(linesWith("CMDI", "CCmdCCVLimitVariable: Could not set Limit. Variable w not Set.").size(), 1U);
    EXPECT_EQ(speedLimit(), CMsgCCVLimit::noMaximum());
    advance(10);
    oxf::test::settle();
    EXPECT_EQ(run.result(), "successful");
    // The list starts with 250, so nothing was delivered while w was unset.
    EXPECT_EQ(mSpeed->take(), (TValues { 250.0, CMsgCCVLimit::noMaximum() }));
}

TEST_F(LimitCommandsTest, ALimitGoesIntoAVariableAndPermanentlyFollows)
{
    const auto toVariable = [](const char* variable, bool permanent) {
        return element("CCmdCCVLimitToVariable",
            text("Name", "Speed") + text("Variable", variable) + value("Max", "1")
                + value("Permanent", permanent ? "1" : "0"));
    };
    CMDITest::CScriptRun& run = start(
        script({ toVariable("once", false), toVariable("kept", true), limit(nested({ wait(10) }), "450"), wait(10) }));
    // Both variables were filled before the limit of 450 began. "once" keeps the value of that
    // moment, while "kept" has followed to 450.
    EXPECT_EQ(run.variable("once"), CMsgCCVLimit::noMaximum());
    EXPECT_EQ(run.variable("kept"), 450.0);
    advance(10);
    oxf::test::settle();
    EXPECT_EQ(run.variable("kept"), CMsgCCVLimit::noMaximum());
    EXPECT_EQ(run.variable("once"), CMsgCCVLimit::noMaximum());
    // A minimum of the name leaves the maximum's variable alone.
    CMsgCCVLimit::Sender().send(std::string("Speed"), 20.0, true, false);
    oxf::test::settle();
    EXPECT_EQ(run.variable("kept"), CMsgCCVLimit::noMaximum());
    CMsgCCVLimit::Sender().send(std::string("Speed"), 20.0, false, false);
}

} // namespace
