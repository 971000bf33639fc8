/*
 * Runs composites and calibrations through a real runner, with a test trigger and a test executor
 * that can answer at once, later or with a failure. The log shows the order of the calls, down to
 * the deletion of the sub-commands.
 */
#include "io/uhd/csteppercmdcomposite.h"

#include "io/uhd/csteppercmdcalibrate.h"
#include "io/uhd/csteppercmdrunner.h"
#include "io/testing/uhdtestsupport.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace UHD;
using namespace UHD::test;
using namespace std::chrono_literals;
using EAnswer = CTestExecutor::EAnswer;
using TLog = std::vector<std::string>;

class RunnerOfCommandsTest : public UhdRunnerTest {
protected:
    void run(std::function<UHDI::IStepperCmd*()> make)
    {
        // Commands are built on the runner's thread, where their events and timers run.
        onThread([&] { mRunner->run(make()); });
    }
    CStepperCmdComposite* composite(const char* first, const char* second)
    {
        return new CStepperCmdComposite(&mTrigger, new CTestCmd(mLog, first, nullptr, &mExecutor),
            new CTestCmd(mLog, second, nullptr, &mExecutor), thread());
    }

    std::int32_t mPosition = 0;
};

TEST_F(RunnerOfCommandsTest, ACompositeIsPreparedOnceAndEndsOnceUnderItsTrigger)
{
    run([&] { return composite("A", "B"); });
    // B is not prepared yet; that waits until A has been executed.
    EXPECT_EQ(mLog.take(), (TLog { "prepare A", "wait composite" }));
    onThread([&] { mTrigger.fire(); });
    EXPECT_EQ(mLog.take(),
        (TLog {
            "execute A", "prepare B", "execute B", "done composite", "release composite", "delete A", "delete B" }));
}

TEST_F(RunnerOfCommandsTest, AMergedCompositePreparesItsFirstCommandAgain)
{
    run([&] { return composite("A", "B"); });
    run([&] { return composite("C", "D"); });
    // The newer composite is deleted once its contents are in A and B. The wait for the trigger is
    // then cancelled and A is prepared afresh.
    EXPECT_EQ(mLog.take(),
        (TLog { "prepare A", "wait composite", "merge C into A", "merge D into B", "delete C", "delete D", "cancel",
            "prepare A", "wait composite" }));
    onThread([&] { mTrigger.fire(); });
    // The same seven entries as in a run without a merge, from the execution of A to the deletion
    // of B.
    EXPECT_EQ(mLog.take().size(), 7u);
}

TEST_F(RunnerOfCommandsTest, AFailingSubCommandFailsTheComposite)
{
    for (const char* failing : { "first", "second" }) {
        SCOPED_TRACE(failing);
        // Each execution now stays open until finish() ends it, and the trigger needs no separate
        // fire().
        mExecutor.executeAnswer = EAnswer::eLater;
        mTrigger.fireAtOnce = true;
        run([&] { return composite("A", "B"); });
        // The argument says whether the motion fails. For the second case A ends well here, and
        // the next call fails B.
        onThread([&] { mExecutor.finish(std::string(failing) == "first"); });
        if (std::string(failing) == "second")
            onThread([&] { mExecutor.finish(true); });
        const TLog log = mLog.take();
        // Protects the index arithmetic below. The entries are counted from the end, as the two
        // cases differ in what comes before; the deletions of A and B are the last two.
        ASSERT_GE(log.size(), 4u);
        EXPECT_EQ(log[log.size() - 4], "release composite");
        EXPECT_EQ(log[log.size() - 3], "failed composite");
        EXPECT_FALSE(mRunner->isBusy());
    }
}

TEST_F(RunnerOfCommandsTest, ACalibrationWritesItsPosition10MsAfterTheReportDoneOrFailed)
{
    for (const EAnswer answer : { EAnswer::eAtOnce, EAnswer::eFail }) {
        SCOPED_TRACE(answer == EAnswer::eAtOnce ? "done" : "failed");
        mPosition = 500;
        mExecutor.executeAnswer = answer;
        // Without a trigger the command is executed as soon as it is prepared.
        run([&] { return new CStepperCmdCalibrate(nullptr, &mExecutor, {}, -20, -900, &mPosition); });
        EXPECT_EQ(mLog.take(), (TLog { "prepare steps -900", "execute steps -900" }));
        // One millisecond short of the settling time: the position is still the old one and the
        // runner still waits for the end.
        oxf::test::advance(9ms);
        EXPECT_EQ(mPosition, 500);
        EXPECT_TRUE(mRunner->isBusy());
        oxf::test::advance(1ms);
        EXPECT_EQ(mPosition, -20);
        EXPECT_EQ(mLog.take(), (TLog { answer == EAnswer::eAtOnce ? "done steps -900" : "failed steps -900" }));
        EXPECT_FALSE(mRunner->isBusy());
    }
}

} // namespace
