#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>

#include "frame/symi/cconfirmationtoken.h"
#include "oxf/OMReactive.h"
#include "oxf/OMThread.h"
#include "peg/PegMessage.h"

class PegThing;

namespace UUII {

class CPegMessage;
class IUUIWinMsgAdapter;

// The UI thread "WinThread": a framework thread whose event loop is also the
// kit's get-message loop. Kit messages wait in a pending list, each
// announced by one evUUIPegMessage; the kit's pop runs the framework loop
// (events of every reactive bound to the thread, the window's input) until
// a kit message is due. So the UI's state charts and the kit share one
// thread and need no locks against each other.
//
// Everything runs on the UI thread except queueing events, which any thread
// may do: the queue then wakes the window adapter, under a lock that the UI
// thread takes to set or clear the adapter.
class CUUIWinThread : public OMThread, public OMReactive {
public:
    static constexpr const char* kName = "WinThread";
    static constexpr int kPriority = 0;
    static constexpr std::size_t kStackSize = 32768;
    static constexpr std::size_t kQueueSize = 500;

    // Reported when another UI thread exists.
    CUUIWinThread();
    ~CUUIWinThread() override;

    // The one UI thread, made and started on first use.
    static CUUIWinThread* GetUIWinThread();
    // The UI thread if it exists; none otherwise.
    static CUUIWinThread* peekUIWinThread();
    // Ends the thread, waits for it and deletes it (shutdown, tests).
    static void destroyUIWinThread();

    // Hands the adapter (owned from here) and the initialise step's token to
    // the thread, which runs the window loop.
    void startWinLoop(IUUIWinMsgAdapter* adapter, SYMI::CConfirmationTokenPtr token);
    // With a window loop: the adapter's prepareTerminate. Before any loop the
    // token fails; once a loop has run and ended it is released.
    void prepareTerminateWinLoop(SYMI::CConfirmationTokenPtr token);
    // With a window loop: the kit exits; otherwise nothing. A full queue
    // never refuses it.
    void terminateWinLoop();
    // Ends the statechart and with it the thread.
    void terminateWinThread();
    // The shutdown's first step: every modal window of the kit closes as a
    // cancel would, and the window loop goes on until terminateWinLoop. From
    // any thread; a full queue never refuses it.
    void endModalLoops();

    void PostGuiKitMessage(const PegMessage* message);
    void FoldGuiKitMessage(const PegMessage* message);
    void PurgeGuiKitMessages(PegThing* thing);
    // The loop: with out, returns once a kit message is in it; without, the
    // thread's main loop, which returns when the thread ends.
    void GetGuiKitMessage(PegMessage* out);

    // The queue hook: queues as the framework does, then wakes the adapter.
    bool queue(OMEvent* ev) override;
    void execute() override;
    // The statechart's end: the thread ends with it (the object is deleted
    // by destroyUIWinThread).
    void destroy() override;

    // For tests and diagnostics (UI thread).
    std::size_t getPendingCount() const;
    bool hasAdapter() const;
    bool isLoopRunning() const { return mLoopRunning; }

private:
    struct Chart;
    friend struct Chart;

    void onStartWinLoop(IUUIWinMsgAdapter* adapter, const SYMI::CConfirmationTokenPtr& token);
    void onPrepareTerminateWinLoop(const SYMI::CConfirmationTokenPtr& token);
    void onTerminateWinLoop();
    // Posts the kit's exit once per request; false without one.
    bool takeTerminateLoopRequest();
    // Closes the kit's modal windows once per request (kit loop only); true
    // when it did.
    bool takeEndModalLoopsRequest(bool inKitLoop);
    // Wakes the window loop for a request taken beside the queue.
    void wakeAdapter();
    void link(CPegMessage* entry);
    void unlink(CPegMessage* entry);
    void setAdapter(IUUIWinMsgAdapter* adapter);
    void genAsserted(OMEvent* ev);

    SYMI::CConfirmationTokenPtr mStartToken;
    CPegMessage* mHead = nullptr; // oldest
    CPegMessage* mTail = nullptr;
    std::size_t mPending = 0;
    std::deque<PegMessage> mBookkeeping; // exit and destroy the full queue refused
    IUUIWinMsgAdapter* mAdapter = nullptr; // set and cleared under mAdapterLock
    mutable std::mutex mAdapterLock;
    bool mLoopRunning = false;
    std::atomic<bool> mTerminateLoopRequested { false };
    std::atomic<bool> mEndModalLoopsRequested { false };
    std::atomic<bool> mLoopEnded { false }; // a window loop has run and ended
    bool mEndSeen = false; // the thread's end came while the kit ran
    OMChartPtr<Chart> mChart;
};

// The singleton, made on first use.
CUUIWinThread* GetUIWinThread();

} // namespace UUII
