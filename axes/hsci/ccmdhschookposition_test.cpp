#include "axes/hsci/ccmdhschookposition.h"

#include "axes/hsci/hsciregistration.h"
#include "messaging/testing/ccmdscripttest.h"
#include "trace/tcsi/tracetypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace HSCI;
using TStates = std::vector<std::int32_t>;

// The sensor's requests, at once on the sender's thread.
class CRequests : public CMsgHSCGetHookPosition::Receiver {
public:
    CRequests() { setDirectCall(true); }
    void onMessage(const CMsgHSCGetHookPosition& m) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStates.push_back(m.mState);
    }
    TStates take()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return std::exchange(mStates, {});
    }

private:
    std::mutex mMutex;
    TStates mStates;
};

class HookSensorCommandTest : public CMDITest::CCmdScriptTest {
protected:
    void SetUp() override
    {
        CCmdScriptTest::SetUp();
        registerMessages();
        registerCommands();
        onThread([this] { mRequests = std::make_unique<CRequests>(); });
    }
    void TearDown() override
    {
        for (auto& run : mRuns)
            stop(*run);
        onThread([this] { mRequests.reset(); });
        CCmdScriptTest::TearDown();
    }
    static void report(std::int32_t position)
    {
        CMsgHSCHookPosition::Sender().send(position);
        oxf::test::settle();
    }
    static void pass(std::int32_t ms)
    {
        advance(ms);
        oxf::test::settle();
    }
    static std::string permanently(const char* polling)
    {
        return element("CCmdHSCHookPositionToVariablePermanently",
            text("Variable", "hook") + text("PollingTimeMs", polling));
    }

    std::unique_ptr<CRequests> mRequests;
};

TEST_F(HookSensorCommandTest, OneAskWaitsAtLeastAHundredMilliseconds)
{
    const auto ask = [](const char* timeoutMs) {
        return element("CCmdHSCHookPositionToVariable", text("Variable", "hook") + value("TimeoutMs", timeoutMs));
    };
    CMDITest::CScriptRun& unanswered = start(script({ ask("20") }));
    EXPECT_EQ(mRequests->take(), TStates { 0 });
    pass(99);
    EXPECT_EQ(unanswered.result(), "");
    pass(1);
    EXPECT_EQ(unanswered.result(), "failed");
    EXPECT_FALSE(unanswered.hasVariable("hook"));

    CMDITest::CScriptRun& answered = start(script({ ask("-1") }));
    pass(5000);
    report(17);
    report(18);
    EXPECT_EQ(answered.result(), "successful");
    EXPECT_EQ(answered.variable("hook"), 17.0);
}

TEST_F(HookSensorCommandTest, APermanentCommandPollsAtThePeriodOfItsVariable)
{
    CMDITest::CScriptRun& run = start(script({ setVariable("period", 30), permanently("period") }));
    EXPECT_EQ(run.result(), "successful");
    EXPECT_EQ(mRequests->take(), TStates { 0 });
    pass(60);
    EXPECT_EQ(mRequests->take(), (TStates { 0, 0 }));
    report(-4);
    EXPECT_EQ(run.variable("hook"), -4.0);

    // A change of the period restarts the polling, 0 stops it.
    const auto setPeriod = [&](double ms) {
        onThread([&] { run.mExecuter->getSession().getVariableContext(false)->setVariable("period", ms); });
    };
    setPeriod(0);
    pass(100);
    EXPECT_EQ(mRequests->take(), TStates {});
    setPeriod(10);
    pass(20);
    EXPECT_EQ(mRequests->take(), (TStates { 0, 0 }));
    report(9);
    EXPECT_EQ(run.variable("hook"), 9.0);
}

TEST_F(HookSensorCommandTest, APeriodIsAVariableOrANumber)
{
    CMDITest::CScriptRun& once = start(script({ permanently("0") }));
    EXPECT_EQ(once.result(), "successful");
    pass(1000);
    EXPECT_EQ(mRequests->take(), TStates { 0 }) << "no period, one request";
    // It watches no variable it did not read its period from.
    onThread([&] { once.mExecuter->getSession().getVariableContext(true)->setVariable("0", 10.0); });
    pass(100);
    EXPECT_EQ(mRequests->take(), TStates {});
    CMDITest::CScriptRun& numbered = start(script({ permanently("25ms") }));
    pass(50);
    EXPECT_EQ(mRequests->take(), (TStates { 0, 0, 0 }));
    stop(numbered);

    CMDITest::CScriptRun& undefined = start(script({ permanently("abc") }));
    EXPECT_EQ(undefined.result(), "failed");
    std::vector<std::string> errors;
    for (const CLine& line : lines("CMDI"))
        if (line.type == TCSI::eTraceError)
            errors.push_back(line.text);
    EXPECT_EQ(errors,
        (std::vector<std::string> {
            "CCmdHSCHookPositionToVariablePermanently: PollingTimeMs-Variable: abc not defined!" }));
    // Its first run, failed as it is, still sets up the variable's updates.
    report(6);
    EXPECT_EQ(undefined.variable("hook"), 6.0);
}

TEST_F(HookSensorCommandTest, StartSwitchesTheSensorOnOrOff)
{
    EXPECT_EQ(start(script({ element("CCmdHSCStart"), element("CCmdHSCStart", value("Enable", "0")) })).result(),
        "successful");
    EXPECT_EQ(mRequests->take(), (TStates { 1, -1 }));
}

} // namespace
