/*
 * Prepares commands one at a time and drives the current one through a state chart until its end
 * is reported. Callbacks from executor and trigger only take a time stamp and post a reusable
 * event; consumeEvent frees that event and passes it to the chart, whose transitions call the
 * finish methods. Those delete the current command and prepare the next one from the queue. The
 * chart stays in idle during a first preparation, so mCurrent, not the state, tells whether a
 * command is held.
 */
#include "io/uhd/csteppercmdrunner.h"

#include "frame/ossi/iosservicemgr.h"
#include "frame/ossi/ossiassert.h"
#include "frame/thm/cthreadmgr.h"
#include "io/uhd/isteppercmdrunnercb.h"
#include "io/uhd/uhdtrace.h"
#include "oxf/OMChart.h"
#include "trace/tcsi/cobservablelong.h"
#include "trace/tcsi/ctracearea.h"

#include <string>
#include <utility>

namespace UHD {

namespace {

    constexpr const char* kSource = "uhd/csteppercmdrunner";

    // A trigger that fired this long before the motion started is worth a
    // warning.
    constexpr std::int32_t kLatencyWarningUs = 2500;

    // Must run on the thread that gives the name: on a thread called Stepper the result is
    // "Stepper-Pos". Without a thread manager it is just "-Pos".
    std::string positionName()
    {
        std::string name;
        if (THM::CThreadMGR::hasInstance())
            name = THM::CThreadMGR::getInstance()->getThreadName(OSSI::getCurrentThreadId());
        return name + "-Pos";
    }

} // namespace

// ROOT { idle (initial),
//        running { prepared (initial), pendingPrepares, executing (timeout), abortPending } }
struct CStepperCmdRunner::Chart : OMChart<CStepperCmdRunner, Chart> {
    using OMChart::OMChart;

    class CStepperCmdRunner_ROOT : public Root {
    public:
        using Root::Root;
    };

    // Also the state during a first preparation: run and startNext set mCurrent and call prepare
    // while the chart is here. The report then leads to prepared, or to finishFailed without
    // leaving idle.
    class CStepperCmdRunner_idle : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().mIdle = true; }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evStepperCmdPrepared::kId) {
                // A late preparation of a command that is gone.
                if (o().mCurrent == nullptr)
                    return OMTakeResult::Consumed;
                return go(chart().running, [this] { o().mCurrent->arm(true); });
            }
            if (ev.getId() == evStepperCmdFailed::kId) {
                o().finishFailed();
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CStepperCmdRunner_running : public Composite {
    public:
        using Composite::Composite;
        // Reached for events a substate did not consume, so one handler covers a failure in each
        // of the four substates.
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evStepperCmdFailed::kId)
                return go(chart().idle, [this] { o().finishFailed(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CStepperCmdRunner_prepared : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            // A check posted during the first preparation reached idle, which does not consume it.
            // Without this second post, commands queued in that time would not be merged into the
            // current one.
            if (!o().mQueue.empty())
                o().mCheckPendingEvent.post(o());
            // Also with commands waiting: when none merges, the motion is this one's.
            o().mCalculatedTime = o().mCurrent != nullptr ? o().mCurrent->getCalculatedTime() : 0;
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evStepperCmdCheckPendingCmd::kId) {
                bool takenOver = false;
                o().mergeIntoCurrent(takenOver);
                if (!takenOver)
                    return OMTakeResult::Consumed;
                // The merged command has a new target and must be prepared again. It is disarmed
                // first so that the trigger cannot start it meanwhile; a trigger event already
                // queued is not consumed in pendingPrepares.
                return go(chart().pendingPrepares, [this] {
                    o().mCurrent->arm(false);
                    o().mCurrent->prepare();
                });
            }
            if (ev.getId() == evStepperCmdTriggered::kId)
                return go(chart().executing, [this] { o().startExecution(); });
            if (ev.getId() == evStepperCmdAbort::kId)
                return go(chart().idle, [this] { o().finishAborted(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CStepperCmdRunner_pendingPrepares : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evStepperCmdPrepared::kId)
                return go(chart().prepared, [this] { o().mCurrent->arm(true); });
            // The executor still owes its report. Ending the command now would make the next one
            // current, and the late report would arm that one before its own preparation is done.
            if (ev.getId() == evStepperCmdAbort::kId)
                return go(chart().abortPending);
            return OMTakeResult::NotConsumed;
        }
    };

    // Handles neither an abort nor a check for pending commands: a motion under way ends by its
    // report or by the timeout, and commands handed over meanwhile stay unprepared in the queue.
    class CStepperCmdRunner_executing : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().mIdle = false; }
        void exitAction() override { o().mIdle = true; }
        unsigned timeoutMs() const override { return o().mTimeoutMs; }
        OMTakeResult onTimeout() override
        {
            return go(chart().idle, [this] { o().timedOut(); });
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evStepperCmdDone::kId)
                return go(chart().idle, [this] { o().finishDone(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CStepperCmdRunner_abortPending : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evStepperCmdPrepared::kId)
                return go(chart().idle, [this] { o().finishAborted(); });
            return OMTakeResult::NotConsumed;
        }
    };

    // The order of declaration matters, because a state takes its parent by reference: root and
    // running come before the states inside them.
    CStepperCmdRunner_ROOT root { *this };
    CStepperCmdRunner_idle idle { *this, root, OMInitial };
    CStepperCmdRunner_running running { *this, root };
    CStepperCmdRunner_prepared prepared { *this, running, OMInitial };
    CStepperCmdRunner_pendingPrepares pendingPrepares { *this, running };
    CStepperCmdRunner_executing executing { *this, running };
    CStepperCmdRunner_abortPending abortPending { *this, running };
};

CStepperCmdRunner::CStepperCmdRunner(OMThread* thread)
    : OMReactive(thread)
    , mPosition(std::make_unique<TCSI::CObservableLong>(positionName(), getStepperPosArea(), 0))
{
    if (thread == nullptr)
        OSSI::assertFailed(kSource, 52);
    // The chart has to exist before startBehavior enters idle.
    mChart.make(*this);
    startBehavior();
}

CStepperCmdRunner::~CStepperCmdRunner()
{
    for (UHDI::IStepperCmd* command : mQueue)
        delete command;
    mQueue.clear();
    if (mCurrent != nullptr) {
        // Nothing may report to it any more.
        mCurrent->abortMotion();
        mCurrent->releaseTrigger();
        deleteCurrent();
    }
}

void CStepperCmdRunner::run(UHDI::IStepperCmd* command)
{
    ZEL_ASSERT(command != nullptr);
    if (command == nullptr)
        return;
    // Waiting commands are tried from the oldest on and the first that accepts wins. With X
    // current and B waiting, a C that B takes over is deleted here and B keeps its place in the
    // queue.
    for (UHDI::IStepperCmd* queued : mQueue) {
        if (queued != mCurrent && queued->isMergeable() && queued->mergeFrom(command)) {
            delete command;
            return;
        }
    }
    if (mCurrent == nullptr) {
        makeCurrent(command);
        command->prepare();
        return;
    }
    mQueue.push_back(command);
    // A post is dropped while an earlier check is still queued. That loses nothing, since one
    // check walks the whole queue.
    mCheckPendingEvent.post(*this);
}

void CStepperCmdRunner::abortAll()
{
    for (UHDI::IStepperCmd* command : mQueue)
        delete command;
    mQueue.clear();
    // The waiting commands go at once, but the current one is left to the chart, because what may
    // be done with it depends on its state.
    mAbortEvent.post(*this);
}

bool CStepperCmdRunner::isIdle()
{
    // Asking has a side effect: it writes an error line for a current command that is not quiet.
    // The answer itself is false only in executing, so a command that is armed and waiting still
    // counts as idle.
    if (mCurrent != nullptr && !mCurrent->isQuiet() && getTraceArea().isEnabled(TCSI::eTraceError)) {
        const std::int32_t latency = OSSI::getCounterDifferenceUs(mTriggerStamp.load(), mStartStamp.load());
        traceText(TCSI::eTraceError,
            "Stepper running since " + std::to_string(usSince(mStartStamp))
                + " us, Calculated: " + std::to_string(mCalculatedTime) + " us, Trigger: " + std::to_string(latency));
    }
    return mIdle;
}

void CStepperCmdRunner::onCmdDone()
{
    stamp(mReportStamp);
    // Cleared here and not when the event is handled, so that timedOut can tell a missing report
    // from one that is already queued.
    mTriggered = false;
    mDoneEvent.post(*this);
}

void CStepperCmdRunner::onCmdFailed()
{
    stamp(mReportStamp);
    mFailedEvent.post(*this);
}

void CStepperCmdRunner::onCmdPrepared() { mPreparedEvent.post(*this); }

void CStepperCmdRunner::onCmdTriggered()
{
    stamp(mTriggerStamp);
    mTriggeredEvent.post(*this);
}

OMTakeResult CStepperCmdRunner::consumeEvent(OMEvent& ev)
{
    // Taken before the dispatch, so that a handler which leads to the same event again, as
    // startNext may with the prepared report, can post it. A post of an event still queued would
    // be dropped.
    const bool done = mDoneEvent.take(ev);
    const bool failed = mFailedEvent.take(ev);
    mAbortEvent.take(ev);
    mCheckPendingEvent.take(ev);
    mPreparedEvent.take(ev);
    mTriggeredEvent.take(ev);
    // A flag drops one report of its own kind and is cleared by it, so the next command's report
    // gets through.
    if ((done && std::exchange(mStaleDone, false)) || (failed && std::exchange(mStaleFailed, false)))
        return OMTakeResult::Consumed;
    return OMReactive::consumeEvent(ev);
}

std::int32_t CStepperCmdRunner::getPosition() const { return mPosition->value.load(); }

std::uint32_t CStepperCmdRunner::getDroppedPostCount() const
{
    return mAbortEvent.getDroppedCount() + mCheckPendingEvent.getDroppedCount() + mDoneEvent.getDroppedCount()
        + mFailedEvent.getDroppedCount() + mPreparedEvent.getDroppedCount() + mTriggeredEvent.getDroppedCount();
}

void CStepperCmdRunner::mergeIntoCurrent(bool& takenOver)
{
    takenOver = false;
    if (mCurrent == nullptr || !mCurrent->isMergeable() || mQueue.empty())
        return;
    // Walks on after a success and past a refusal. With A current and B of another kind, then C of
    // A's kind waiting, C merges into A and B stays queued.
    for (auto it = mQueue.begin(); it != mQueue.end();) {
        // Merging the current command into itself would delete it and leave mCurrent dangling.
        if (*it == mCurrent) {
            OSSI::assertFailed(kSource, 350);
            ++it;
            continue;
        }
        if (mCurrent->mergeFrom(*it)) {
            delete *it;
            it = mQueue.erase(it);
            takenOver = true;
        } else {
            ++it;
        }
    }
}

void CStepperCmdRunner::startExecution()
{
    mTriggered = true;
    // Below 10 ms a motion gets 4 s; above, its own time; 200 ms more either way.
    std::int32_t timeoutMs = mCalculatedTime / 1000;
    // The division drops the rest: 9999 us becomes 9 ms and gets 4200 ms, while 10000 us becomes
    // 10 ms and gets 210 ms.
    if (timeoutMs < 10)
        timeoutMs = 4000;
    mTimeoutMs = static_cast<std::uint32_t>(timeoutMs + 200);
    // Stamped before execute, so that a motion reported from within that call is still measured
    // from its start.
    stamp(mStartStamp);
    if (mCurrent != nullptr)
        mCurrent->execute();
}

void CStepperCmdRunner::finishDone()
{
    if (mCurrent == nullptr) {
        OSSI::assertFailed(kSource, 281);
        startNext();
        return;
    }
    // Called while the command is still current: a run from the callback queues its command for
    // startNext, and getPosition still gives the previous target.
    if (mRunnerCB != nullptr)
        mRunnerCB->onCmdDone(mCurrent);
    const std::int32_t needed = usSince(mStartStamp);
    const std::int32_t latency = OSSI::getCounterDifferenceUs(mTriggerStamp.load(), mStartStamp.load());
    const std::int32_t interrupt = usSince(mReportStamp);
    const std::int32_t level
        = latency > kLatencyWarningUs && !mCurrent->isQuiet() ? TCSI::eTraceWarning : TCSI::eTraceInfo;
    if (getTraceArea().isEnabled(level))
        traceText(level,
            "Stepper needed " + std::to_string(needed) + " us, Calculated: " + std::to_string(mCalculatedTime)
                + " us, Interrupt: " + std::to_string(interrupt) + " us, Trigger: " + std::to_string(latency));
    mCurrent->releaseTrigger();
    // Read before the command is deleted. A failed or aborted command does not get here, so the
    // position then keeps its old value.
    mPosition->value = mCurrent->getTargetPosition();
    deleteCurrent();
    startNext();
}

void CStepperCmdRunner::finishFailed()
{
    if (getTraceArea().isEnabled(TCSI::eTraceWarning))
        traceText(TCSI::eTraceWarning, "Stepper failed at " + std::to_string(usSince(mStartStamp)) + " us!");
    if (mCurrent != nullptr)
        mCurrent->releaseTrigger();
    if (mRunnerCB != nullptr)
        mRunnerCB->onCmdFailed(mCurrent);
    deleteCurrent();
    startNext();
}

void CStepperCmdRunner::finishAborted()
{
    if (mCurrent != nullptr)
        mCurrent->releaseTrigger();
    deleteCurrent();
    startNext();
}

void CStepperCmdRunner::timedOut()
{
    traceText(TCSI::eTraceError, "Stepper Timeout! - Stepper still Moving");
    if (mTriggered)
        traceText(TCSI::eTraceError, "...Interrupt Pending!");
    traceText(TCSI::eTraceError,
        "Stepper is moving since " + std::to_string(usSince(mStartStamp))
            + " us! (Calculated: " + std::to_string(mCalculatedTime) + " us)");
    traceText(TCSI::eTraceError, "Try to abort stepper!");
    // The motion is given up: its executor forgets it, and what it already
    // reported is dropped, so that nothing of it is taken for the next one.
    if (mCurrent != nullptr)
        mCurrent->abortMotion();
    // Must be read before finishFailed, which prepares the next command. A report posted from
    // there would otherwise be mistaken for one of the motion just given up.
    mStaleDone = mDoneEvent.isQueued();
    mStaleFailed = mFailedEvent.isQueued();
    finishFailed();
}

void CStepperCmdRunner::startNext()
{
    if (mQueue.empty())
        return;
    UHDI::IStepperCmd* next = mQueue.front();
    mQueue.pop_front();
    makeCurrent(next);
    // The report comes back as an event, so it is handled after the transition that called this
    // has reached idle.
    next->prepare();
}

void CStepperCmdRunner::makeCurrent(UHDI::IStepperCmd* command)
{
    mCurrent = command;
    // Set before prepare is called, since an executor may report from within that call.
    command->setCmdCB(this);
}

// Clears mCurrent before the destructor runs, and does nothing when there is no current command.
void CStepperCmdRunner::deleteCurrent() { delete std::exchange(mCurrent, nullptr); }

void CStepperCmdRunner::stamp(std::atomic<std::uint64_t>& when)
{
    std::uint64_t now = 0;
    OSSI::readHighResCounter(now);
    when.store(now);
}

std::int32_t CStepperCmdRunner::usSince(const std::atomic<std::uint64_t>& when)
{
    std::uint64_t now = 0;
    OSSI::readHighResCounter(now);
    return OSSI::getCounterDifferenceUs(when.load(), now);
}

} // namespace UHD
