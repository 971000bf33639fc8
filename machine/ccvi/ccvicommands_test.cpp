/*
 * Runs the condition commands from scripts and plays the other side of their conversation.
 * CRequests records what the commands ask for, and the tests reply by sending results,
 * confirmations or cancellations themselves. The fixture makes the recorder through onThread()
 * after messages and commands are registered, and removes it before the base class tears down. An
 * empty run.result() means that the script has not ended yet, which is how the tests show that a
 * command is still waiting.
 */
#include "machine/ccvi/ccviregistration.h"
#include "machine/ccvi/cconditionitems.h"
#include "machine/ccvi/cmsgccvcheckandassertconditionset.h"
#include "machine/ccvi/cmsgccvcheckconditionset.h"
#include "machine/ccvi/cmsgccvconditionitemusercancelled.h"
#include "machine/ccvi/cmsgccvconditionitemuserconfirmed.h"
#include "machine/ccvi/cmsgccvconditionsetresult.h"
#include "machine/ccvi/cmsgccvconditionsetusercancelled.h"
#include "machine/ccvi/cmsgccvignoreconditionset.h"
#include "messaging/testing/ccmdscripttest.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace CCVI;

// What the commands ask the condition checks, in order.
class CRequests : public CMsgCCVCheckAndAssertConditionSet::Receiver,
                  public CMsgCCVCheckConditionSet::Receiver,
                  public CMsgCCVIgnoreConditionSet::Receiver {
public:
    CRequests()
    {
        // The three bases each offer this call, so it is qualified and made once for each message
        // type.
        CMsgCCVCheckAndAssertConditionSet::Receiver::setDirectCall(true);
        CMsgCCVCheckConditionSet::Receiver::setDirectCall(true);
        CMsgCCVIgnoreConditionSet::Receiver::setDirectCall(true);
    }
    // The three handlers write to one list, so the log also shows the order across message types,
    // such as an assert before its ignore.
    void onMessage(const CMsgCCVCheckAndAssertConditionSet& m) override { add("assert " + m.mConditionName); }
    void onMessage(const CMsgCCVCheckConditionSet& m) override { add("check " + m.mConditionName); }
    void onMessage(const CMsgCCVIgnoreConditionSet& m) override { add("ignore " + m.mConditionName); }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return std::exchange(mLog, {});
    }

private:
    // Takes the lock itself. It must not be called with mMutex already held, because a std::mutex
    // cannot be locked twice by one thread.
    void add(std::string text)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLog.push_back(std::move(text));
    }
    std::mutex mMutex;
    std::vector<std::string> mLog;
};

class ConditionCommandsTest : public CMDITest::CCmdScriptTest {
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
        onThread([this] { mRequests.reset(); });
        CCmdScriptTest::TearDown();
    }
    // The result flag is the outcome to wait for: true waits for a fulfilled set, false for a
    // violated one.
    static std::string assertSet(std::int32_t timeoutMs, bool result)
    {
        return element("CCmdCCVCheckAndAssertConditionSet",
            text("ConditionSetName", "S") + value("TimeoutMs", std::to_string(timeoutMs))
                + value("Result", result ? "1" : "0"));
    }
    // Stands in for the condition checks: it publishes a result and settles, so that a waiting
    // command has reacted before the next expectation.
    void answer(const char* set, bool ok)
    {
        mResults.send(std::string(set), ok);
        oxf::test::settle();
    }

    std::unique_ptr<CRequests> mRequests;
    CMsgCCVConditionSetResult::Sender mResults;
};

TEST_F(ConditionCommandsTest, CheckAndAssertWaitsForItsResultAndAlwaysWithdraws)
{
    // TimeoutMs 0 fails at once, yet the set is asserted and then ignored.
    CMDITest::CScriptRun& atOnce = start(script({ assertSet(0, true) }));
    EXPECT_EQ(atOnce.result(), "failed");
    EXPECT_EQ(mRequests->take(), (std::vector<std::string> { "assert S", "ignore S" }));

    // Result false waits past results of other sets and a fulfilled one.
    CMDITest::CScriptRun& violation = start(script({ assertSet(-1, false) }));
    answer("S", true);
    answer("Other", false);
    // Neither "S" with true nor "Other" with false ends the wait; set name and outcome must both
    // match.
    EXPECT_EQ(violation.result(), "");
    answer("S", false);
    EXPECT_EQ(violation.result(), "successful");
    EXPECT_EQ(mRequests->take(), (std::vector<std::string> { "assert S", "ignore S" }));

    CMDITest::CScriptRun& cancelled = start(script({ assertSet(5000, true) }));
    CMsgCCVConditionSetUserCancelled::Sender().send(std::string("S"));
    oxf::test::settle();
    // The cancellation ends the command at once, with the whole timeout of 5000 still ahead.
    EXPECT_EQ(cancelled.result(), "failed");

    CMDITest::CScriptRun& timedOut = start(script({ assertSet(500, true) }));
    // 499 of 500 leaves the command waiting and one more ends it, so it fails exactly when the
    // timeout is reached.
    advance(499);
    EXPECT_EQ(timedOut.result(), "");
    advance(1);
    EXPECT_EQ(timedOut.result(), "failed");
    answer("S", true);
    EXPECT_EQ(timedOut.result(), "failed") << "a result after the end changes nothing";
    // Two pairs for two runs: the cancelled and the timed-out command each withdrew once, and the
    // late result caused no second ignore.
    EXPECT_EQ(mRequests->take(), (std::vector<std::string> { "assert S", "ignore S", "assert S", "ignore S" }));
}

TEST_F(ConditionCommandsTest, ACheckSucceedsOnlyWhenItsSetIsFulfilled)
{
    const std::string check = element("CCmdCCVCheckConditionSet", text("ConditionSetName", "S"));
    CMDITest::CScriptRun& ok = start(script({ check }));
    // Answered before the second script starts. Both wait for "S", so with the two running
    // together one result would end both.
    answer("S", true);
    CMDITest::CScriptRun& failed = start(script({ check }));
    answer("S", false);
    EXPECT_EQ(ok.result(), "successful");
    EXPECT_EQ(failed.result(), "failed");
}

TEST_F(ConditionCommandsTest, ItemCommandsRefuseNamesThatAreNoItems)
{
    const struct {
        const char* command;
        const char* item;
        const char* result;
    } cases[] = {
        { "CCmdCCVConditionItemIsFulfilled", "UNDEFINED", "failed" },
        { "CCmdCCVConditionItemIsFulfilled", "Misspelled", "failed" },
        // Nobody ever published it.
        { "CCmdCCVConditionItemIsFulfilled", "OpticalFilterSet", "successful" },
        { "CCmdCCVIsConditionItemObserved", "OpticalFilterSet", "failed" },
        { "CCmdCCVWaitOnUserConfirmation", "UNDEFINED", "failed" },
    };
    // An item that was never published counts as fulfilled, but an item without observers counts
    // as not observed, hence the opposite outcomes for OpticalFilterSet. No case needs a reply, so
    // the result can be read straight after start().
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.item);
        CMDITest::CScriptRun& run = start(script({ element(c.command, text("ConditionItemName", c.item)) }));
        EXPECT_EQ(run.result(), c.result);
    }
    // Three lines for the three refused names. The failed CCmdCCVIsConditionItemObserved adds
    // none: its name is valid and the answer is merely no.
    EXPECT_EQ(linesWith("CMDI", "Invalid ConditionItemName!").size(), 3U);
}

TEST_F(ConditionCommandsTest, WaitOnUserConfirmationHearsOnlyItsItem)
{
    const std::string wait = element("CCmdCCVWaitOnUserConfirmation", text("ConditionItemName", "ThreadIsCut"));
    CMDITest::CScriptRun& confirmed = start(script({ wait }));
    CMsgCCVConditionItemUserConfirmed::Sender confirm;
    // Confirmations carry ids: HookTurnedIn is 44 and ThreadIsCut is 72, so this one must leave
    // the script waiting.
    confirm.send(getConditionItemId("HookTurnedIn"));
    oxf::test::settle();
    EXPECT_EQ(confirmed.result(), "");
    confirm.send(getConditionItemId("ThreadIsCut"));
    oxf::test::settle();
    EXPECT_EQ(confirmed.result(), "successful");

    CMDITest::CScriptRun& cancelled = start(script({ wait }));
    CMsgCCVConditionItemUserCancelled::Sender().send(getConditionItemId("ThreadIsCut"));
    oxf::test::settle();
    // A cancellation of the awaited item also ends the wait, but as a failure.
    EXPECT_EQ(cancelled.result(), "failed");
}

} // namespace
