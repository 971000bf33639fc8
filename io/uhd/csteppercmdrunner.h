#pragma once

#include "frame/mmu/creusableevent.h"
#include "io/uhd/uhdevents.h"
#include "io/uhdi/isteppercmd.h"
#include "oxf/OMReactive.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

class OMThread;

namespace TCSI {
class CObservableLong;
}

namespace UHD {

class IStepperCmdRunnerCB;

namespace detail {

    // The events a runner posts to itself, one of each kind. A base before the
    // reactive, so that they outlive its destructor, which takes them out of
    // the queue.
    struct CStepperCmdRunnerEvents {
        MMU::CReusableEvent<evStepperCmdAbort> mAbortEvent;
        MMU::CReusableEvent<evStepperCmdCheckPendingCmd> mCheckPendingEvent;
        MMU::CReusableEvent<evStepperCmdDone> mDoneEvent;
        MMU::CReusableEvent<evStepperCmdFailed> mFailedEvent;
        MMU::CReusableEvent<evStepperCmdPrepared> mPreparedEvent;
        MMU::CReusableEvent<evStepperCmdTriggered> mTriggeredEvent;
    };

} // namespace detail

// Runs the commands of one stepper handler, one at a time: the current one
// is prepared by its executor, armed on its trigger, executed when the
// trigger fires and ended by the executor's report; the others wait in a
// queue, where a newer command of the same kind is merged into a waiting
// one. A motion that outlasts its calculated time is given up and fails.
// Everything runs on the handler's thread, which is the runner's; the
// command callbacks may come from any thread and only stamp and post.
class CStepperCmdRunner : private detail::CStepperCmdRunnerEvents,
                          public OMReactive,
                          public UHDI::IStepperCmd::IStepperCmdCB {
public:
    // Starts in idle at once. Its position observable is named after the
    // calling thread.
    explicit CStepperCmdRunner(OMThread* thread);
    // Deletes the commands it holds.
    ~CStepperCmdRunner() override;

    void setItsIStepperCmdRunnerCB(IStepperCmdRunnerCB* callback) { mRunnerCB = callback; }
    // The runner owns the command from here on.
    void run(UHDI::IStepperCmd* command);
    // Deletes the waiting commands; a current command that is not yet
    // executing is dropped without a report.
    void abortAll();
    bool isBusy() const { return mCurrent != nullptr; }

    // The current command's callback face.
    bool isIdle() override;
    void onCmdDone() override;
    void onCmdFailed() override;
    void onCmdPrepared() override;
    void onCmdTriggered() override;

    OMTakeResult consumeEvent(OMEvent& ev) override;

    // Holds the target position of the last command done.
    const TCSI::CObservableLong& getPositionObservable() const { return *mPosition; }
    std::int32_t getPosition() const;
    std::size_t getQueuedCount() const { return mQueue.size(); }
    // The time allowed to the motion under way, in ms.
    std::uint32_t getTimeoutMs() const { return mTimeoutMs; }
    // Posts dropped because the same event was still queued.
    std::uint32_t getDroppedPostCount() const;

private:
    struct Chart;

    void mergeIntoCurrent(bool& takenOver);
    void startExecution();
    void finishDone();
    void finishFailed();
    void finishAborted();
    void timedOut();
    void startNext();
    void makeCurrent(UHDI::IStepperCmd* command);
    void deleteCurrent();

    static void stamp(std::atomic<std::uint64_t>& when);
    static std::int32_t usSince(const std::atomic<std::uint64_t>& when);

    std::int32_t mCalculatedTime = 0;
    std::uint32_t mTimeoutMs = 0;
    std::atomic<bool> mIdle { true };
    std::atomic<std::uint64_t> mReportStamp { 0 };
    std::atomic<std::uint64_t> mStartStamp { 0 };
    std::atomic<std::uint64_t> mTriggerStamp { 0 };
    std::atomic<bool> mTriggered { false };
    // Reports still queued when the motion was given up: they belong to
    // it and are dropped.
    bool mStaleDone = false;
    bool mStaleFailed = false;
    UHDI::IStepperCmd* mCurrent = nullptr;
    std::unique_ptr<TCSI::CObservableLong> mPosition;
    IStepperCmdRunnerCB* mRunnerCB = nullptr;
    std::deque<UHDI::IStepperCmd*> mQueue;

    OMChartPtr<Chart> mChart;
};

} // namespace UHD
