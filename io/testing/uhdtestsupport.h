#pragma once

// Helpers of the stepper and poller tests: the worker-thread fixture with
// the thread "Stepper" and files in memory, and stand-ins for executors,
// triggers, commands, steppers and inputs that write what happens to them
// into one log.

#include "io/iopi/iiopointmgr.h"
#include "io/iopi/ianaloginput.h"
#include "io/iopi/idigitalinput.h"
#include "io/iopi/idigitaloutput.h"
#include "io/iopi/istepper.h"
#include "io/testing/cworkerthreadtest.h"
#include "io/uhd/csteppercmdcomposite.h"
#include "io/uhd/csteppercmdrunner.h"
#include "io/uhd/isteppercmdrunnercb.h"
#include "io/uhd/uhdtrace.h"
#include "io/uhdi/isteppercmd.h"
#include "platform/os/Clock.h"
#include "trace/testing/ctestfileaccess.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace UHD::test {

// What the stand-ins did, in order; shared by the threads of a test.
class CLog {
public:
    void add(std::string entry)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mEntries.push_back(std::move(entry));
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return std::exchange(mEntries, {});
    }

private:
    std::mutex mMutex;
    std::vector<std::string> mEntries;
};

// Moves the virtual clock on from inside a step (the stand-ins use it to
// let time pass between two reports).
inline void passUs(std::int64_t us)
{
    if (us > 0)
        platform::os::Clock::advance(us);
}

// A command of a kind (commands of one kind for one trigger and executor
// merge), with the figures the test gives it.
class CTestCmd : public UHDI::IStepperCmd {
public:
    CTestCmd(CLog& log, std::string name, UHDI::IStepperCmdTrigger* trigger, UHDI::IStepperCmdExecutor* executor,
        int kind = 1)
        : IStepperCmd(trigger, executor)
        , mLog(log)
        , mName(std::move(name))
        , mKind(kind)
    {
    }
    ~CTestCmd() override { mLog.add("delete " + mName); }

    bool mergeFrom(IStepperCmd* newer) override
    {
        auto* other = dynamic_cast<CTestCmd*>(newer);
        if (other == nullptr || other->mKind != mKind || other->getTrigger() != getTrigger()
            || other->getExecutor() != getExecutor())
            return false;
        mLog.add("merge " + other->mName + " into " + mName);
        target = other->target;
        return true;
    }
    std::int32_t getTargetPosition() const override { return target; }
    std::int32_t getCalculatedTime() const override { return calculatedUs; }
    std::int32_t getStepsToGo() const override { return steps; }
    IOPI::CStepperRampStrategyRef getMotionStrategy() const override { return {}; }
    bool isQuiet() const override { return quiet; }
    const std::string& getName() const { return mName; }

    std::int32_t target = 0;
    std::int32_t calculatedUs = 0;
    std::int32_t steps = 0;
    bool quiet = false;

private:
    CLog& mLog;
    std::string mName;
    int mKind;
};

// The name a log entry gives a command.
inline std::string nameOf(UHDI::IStepperCmd* command)
{
    if (auto* test = dynamic_cast<CTestCmd*>(command))
        return test->getName();
    if (dynamic_cast<CStepperCmdComposite*>(command) != nullptr)
        return "composite";
    return command != nullptr ? "steps " + std::to_string(command->getStepsToGo()) : "none";
}

// Answers a preparation and an execution at once, with a failure, or when
// the test says so (later).
class CTestExecutor : public UHDI::IStepperCmdExecutor {
public:
    enum class EAnswer { eAtOnce, eFail, eLater };

    explicit CTestExecutor(CLog& log)
        : mLog(log)
    {
    }

    void prepare(UHDI::IStepperCmd* command, UHDI::IStepperCmdExecutorCB* callback) override
    {
        mLog.add("prepare " + nameOf(command));
        if (prepareAnswer == EAnswer::eAtOnce)
            callback->onPrepared();
        else if (prepareAnswer == EAnswer::eFail)
            callback->onFailed();
        else
            mPreparing = callback;
    }
    void execute(UHDI::IStepperCmd* command, UHDI::IStepperCmdExecutorCB* callback) override
    {
        mLog.add("execute " + nameOf(command));
        setPendingCB(callback);
        passUs(motionUs);
        if (executeAnswer != EAnswer::eLater)
            finish(executeAnswer == EAnswer::eFail);
    }
    // The end of the motion under way, if it is still pending.
    void finish(bool failed = false)
    {
        if (UHDI::IStepperCmdExecutorCB* callback = takePendingCB())
            failed ? callback->onFailed() : callback->onDone();
    }
    void reportPrepared()
    {
        if (UHDI::IStepperCmdExecutorCB* callback = std::exchange(mPreparing, nullptr))
            callback->onPrepared();
    }
    bool isPending() const { return hasPendingCB(); }

    EAnswer prepareAnswer = EAnswer::eAtOnce;
    EAnswer executeAnswer = EAnswer::eAtOnce;
    // The time a motion takes before it reports.
    std::int64_t motionUs = 0;

private:
    CLog& mLog;
    UHDI::IStepperCmdExecutorCB* mPreparing = nullptr;
};

// Fires when the test says so, or at once when armed.
class CTestTrigger : public UHDI::IStepperCmdTrigger {
public:
    explicit CTestTrigger(CLog& log)
        : mLog(log)
    {
    }

    void cancel() override
    {
        mLog.add("cancel");
        mWaitingCB = nullptr;
    }
    void release(UHDI::IStepperCmd* command) override
    {
        mLog.add("release " + nameOf(command));
        mWaitingCB = nullptr;
    }
    std::int32_t getWindowTime() const override { return windowTimeUs; }
    bool isReady() const override { return fireAtOnce; }
    void waitForTrigger(UHDI::IStepperCmd* command, UHDI::IStepperCmdTriggerCB* callback) override
    {
        mLog.add("wait " + nameOf(command));
        mWaitingCB = callback;
        if (fireAtOnce)
            fire();
    }
    void fire()
    {
        if (mWaitingCB != nullptr) {
            mWaitingCB->onTriggered();
            passUs(latencyUs);
        }
    }

    bool fireAtOnce = false;
    std::int32_t windowTimeUs = 0;
    // The time from firing to the runner's next step.
    std::int64_t latencyUs = 0;

private:
    CLog& mLog;
};

class CRunnerLog : public IStepperCmdRunnerCB {
public:
    explicit CRunnerLog(CLog& log)
        : mLog(log)
    {
    }
    void onCmdDone(UHDI::IStepperCmd* command) override { mLog.add("done " + nameOf(command)); }
    void onCmdFailed(UHDI::IStepperCmd* command) override { mLog.add("failed " + nameOf(command)); }

private:
    CLog& mLog;
};

// A stepper point that moves at once, inside doExecuteMotion.
class CTestStepper : public IOPI::IStepper {
public:
    explicit CTestStepper(CLog& log)
        : mLog(log)
    {
    }
    bool disable() override { return true; }
    bool enable() override
    {
        mLog.add("enable");
        return true;
    }
    bool startup() override
    {
        mLog.add("startup");
        return true;
    }
    std::int32_t getRangeMax() override { return 1000; }
    std::int32_t getRangeMin() override { return -1000; }
    bool doPrepareMotion(std::int32_t steps, std::int32_t maxTimeUs) override
    {
        mLog.add("prepare " + std::to_string(steps) + " within " + std::to_string(maxTimeUs));
        return prepareOk;
    }
    bool doExecuteMotion(IOPI::IInterruptCB* callback) override
    {
        mLog.add("move");
        if (executeOk && callback != nullptr)
            callback->onInterrupt();
        return executeOk;
    }
    void setMotionStrategy(const IOPI::CStepperRampStrategyRef& strategy) override
    {
        mLog.add("strategy " + (strategy ? strategy->getStrategyName() : std::string("none")));
    }
    bool hasMotionFailed() override { return failed; }

    bool prepareOk = true;
    bool executeOk = true;
    bool failed = false;

private:
    CLog& mLog;
};

class CTestDigitalOutput : public IOPI::IDigitalOutput {
public:
    bool disable() override { return true; }
    bool enable() override { return true; }
    bool startup() override { return true; }
    std::int32_t getRangeMax() override { return 1; }
    std::int32_t getRangeMin() override { return 0; }
    bool setValue(std::int32_t value) override
    {
        values.push_back(value);
        return true;
    }
    std::vector<std::int32_t> values;
};

// An input whose value the test sets; it logs being switched.
class CTestInput : public IOPI::IDigitalInput, public IOPI::IAnalogInput {
public:
    explicit CTestInput(CLog& log)
        : mLog(log)
    {
    }
    bool disable() override
    {
        mLog.add("disable");
        return true;
    }
    bool enable() override
    {
        mLog.add("enable");
        return true;
    }
    bool startup() override
    {
        mLog.add("startup");
        return startupOk;
    }
    std::int32_t getRangeMax() override { return 4095; }
    std::int32_t getRangeMin() override { return 0; }
    bool getValue(std::int32_t& v) override
    {
        v = value;
        return true;
    }
    bool getValue(std::int32_t& v, std::uint16_t filterCount) override
    {
        lastFilterCount = filterCount;
        v = value;
        return true;
    }
    bool registerInterruptCB(IOPI::IInterruptCB*) override { return true; }

    std::int32_t value = 0;
    std::uint16_t lastFilterCount = 0;
    bool startupOk = true;

private:
    CLog& mLog;
};

// The worker-thread fixture with the thread "Stepper" and files in memory.
class UhdTest : public IOPI::test::CWorkerThreadTest {
protected:
    UhdTest()
        : CWorkerThreadTest("Stepper", "UHD", getTraceArea())
    {
    }

    void setUpServices() override { mFiles = std::make_unique<SERI::CTestFileAccess>(); }
    void tearDownServices() override { mFiles.reset(); }

    CLog mLog;
    std::unique_ptr<SERI::CTestFileAccess> mFiles;
};

// With a runner on "Stepper" that reports to the log, and an executor and a
// trigger of the test for its commands.
class UhdRunnerTest : public UhdTest {
protected:
    void SetUp() override
    {
        UhdTest::SetUp();
        newRunner();
    }
    void TearDown() override
    {
        onThread([this] { mRunner.reset(); });
        mLog.take();
        UhdTest::TearDown();
    }
    void newRunner()
    {
        onThread([this] {
            mRunner = std::make_unique<CStepperCmdRunner>(thread());
            mRunner->setItsIStepperCmdRunnerCB(&mRunnerLog);
        });
    }

    CTestExecutor mExecutor { mLog };
    CTestTrigger mTrigger { mLog };
    CRunnerLog mRunnerLog { mLog };
    std::unique_ptr<CStepperCmdRunner> mRunner;
};

} // namespace UHD::test
