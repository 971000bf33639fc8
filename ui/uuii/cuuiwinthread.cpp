#include "ui/uuii/cuuiwinthread.h"

#include <atomic>
#include <cstdio>

#include "frame/ossi/iosservicemgr.h"
#include "frame/ossi/ossiassert.h"
#include "oxf/OMChart.h"
#include "oxf/OXF.h"
#include "peg/PegMessage.h"
#include "peg/PegPresentationManager.h"
#include "ui/uuii/cpegmessage.h"
#include "ui/uuii/iuuiwinmsgadapter.h"
#include "ui/uuii/uuiievents.h"

namespace UUII {

namespace {

    std::atomic<CUUIWinThread*> gThread { nullptr };
    std::mutex gCreateLock;

    PegMessage exitMessage()
    {
        PegMessage exit(PegMessage::exit, PegThing::presentationManager());
        exit.source = nullptr;
        return exit;
    }

    bool sameSlot(const PegMessage& a, const PegMessage& b)
    {
        return static_cast<std::uint16_t>(a.type) == static_cast<std::uint16_t>(b.type) && a.target == b.target
            && static_cast<std::uint16_t>(a.data) == static_cast<std::uint16_t>(b.data);
    }

} // namespace

// ROOT { running (initial) }
struct CUUIWinThread::Chart : OMChart<CUUIWinThread, Chart> {
    using OMChart::OMChart;

    class CUUIWinThread_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CUUIWinThread_running : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evUUIStartWinLoop::kId: {
                auto& start = static_cast<evUUIStartWinLoop&>(ev);
                o().onStartWinLoop(start.takeAdapter(), start.getToken());
                return OMTakeResult::Consumed;
            }
            case evUUIPrepareTerminateWinLoop::kId:
                o().onPrepareTerminateWinLoop(static_cast<evUUIPrepareTerminateWinLoop&>(ev).getToken());
                return OMTakeResult::Consumed;
            case evUUITerminateWinLoop::kId:
                // Nothing when the loop took the request beside the queue.
                o().takeTerminateLoopRequest();
                return OMTakeResult::Consumed;
            case evUUITerminateWinThread::kId:
                return terminate();
            case evUUIPegMessage::kId:
                // Taken by the loop before it is dispatched.
                return OMTakeResult::Consumed;
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    CUUIWinThread_ROOT root { *this };
    CUUIWinThread_running running { *this, root, OMInitial };
};

CUUIWinThread::CUUIWinThread()
    : OMThread(kName, kPriority, kStackSize, kQueueSize, false)
    , OMReactive(this)
{
    CUUIWinThread* expected = nullptr;
    const bool first = gThread.compare_exchange_strong(expected, this);
    ZEL_ASSERT(first);
    if (!first)
        gThread.store(this);
    mChart.make(*this);
    const bool started = startBehavior();
    ZEL_ASSERT(started);
    if (started)
        start();
}

CUUIWinThread::~CUUIWinThread()
{
    // While the overrides of the loop and the queue still exist.
    stop();
    setAdapter(nullptr);
    while (mHead != nullptr) {
        CPegMessage* entry = mHead;
        unlink(entry);
        delete entry;
    }
    CUUIWinThread* self = this;
    gThread.compare_exchange_strong(self, nullptr);
}

CUUIWinThread* CUUIWinThread::GetUIWinThread()
{
    if (CUUIWinThread* thread = gThread.load())
        return thread;
    std::lock_guard lock(gCreateLock);
    if (CUUIWinThread* thread = gThread.load())
        return thread;
    return new CUUIWinThread();
}

CUUIWinThread* CUUIWinThread::peekUIWinThread() { return gThread.load(); }

void CUUIWinThread::destroyUIWinThread()
{
    std::lock_guard lock(gCreateLock);
    CUUIWinThread* thread = gThread.load();
    if (thread == nullptr)
        return;
    thread->stop();
    delete thread;
}

CUUIWinThread* GetUIWinThread() { return CUUIWinThread::GetUIWinThread(); }

void CUUIWinThread::genAsserted(OMEvent* ev)
{
    const bool queued = gen(ev);
    ZEL_ASSERT(queued);
}

void CUUIWinThread::startWinLoop(IUUIWinMsgAdapter* adapter, SYMI::CConfirmationTokenPtr token)
{
    genAsserted(new evUUIStartWinLoop(adapter, std::move(token)));
}

void CUUIWinThread::prepareTerminateWinLoop(SYMI::CConfirmationTokenPtr token)
{
    if (hasAdapter()) {
        genAsserted(new evUUIPrepareTerminateWinLoop(std::move(token)));
        return;
    }
    // After a window close the loop has ended on its own: the step has
    // nothing left to do. Before any loop it is the step's failure.
    if (mLoopEnded.load()) {
        token.reset();
        return;
    }
    if (token)
        token->fail();
}

void CUUIWinThread::terminateWinLoop()
{
    if (!hasAdapter())
        return;
    // The kit's end is bookkeeping, never input: a full queue leaves the
    // request beside it, where the loop looks after every event.
    mTerminateLoopRequested.store(true);
    if (gen(new evUUITerminateWinLoop()))
        return;
    wakeAdapter();
}

void CUUIWinThread::endModalLoops()
{
    if (!hasAdapter())
        return;
    mEndModalLoopsRequested.store(true);
    wakeAdapter();
}

void CUUIWinThread::wakeAdapter()
{
    std::lock_guard lock(mAdapterLock);
    if (mAdapter != nullptr)
        mAdapter->wakeUp();
}

bool CUUIWinThread::takeEndModalLoopsRequest(bool inKitLoop)
{
    if (!inKitLoop || !mEndModalLoopsRequested.exchange(false))
        return false;
    PegPresentationManager* root = PegThing::presentationManager();
    if (root == nullptr)
        return false;
    root->closeWindowLoops();
    return true;
}

bool CUUIWinThread::takeTerminateLoopRequest()
{
    if (!mTerminateLoopRequested.exchange(false))
        return false;
    onTerminateWinLoop();
    return true;
}

void CUUIWinThread::terminateWinThread() { genAsserted(new evUUITerminateWinThread()); }

void CUUIWinThread::onStartWinLoop(IUUIWinMsgAdapter* adapter, const SYMI::CConfirmationTokenPtr& token)
{
    if (hasAdapter()) {
        ZEL_ASSERT(false);
        delete adapter;
        return;
    }
    setAdapter(adapter);
    mStartToken = token.get();
}

void CUUIWinThread::onPrepareTerminateWinLoop(const SYMI::CConfirmationTokenPtr& token)
{
    // The adapter changes only on this thread: no lock, so that what the
    // adapter queues reaches the queue hook.
    if (mAdapter != nullptr)
        mAdapter->prepareTerminate(token);
}

void CUUIWinThread::onTerminateWinLoop()
{
    if (hasAdapter()) {
        const PegMessage exit = exitMessage();
        PostGuiKitMessage(&exit);
    }
}

void CUUIWinThread::setAdapter(IUUIWinMsgAdapter* adapter)
{
    IUUIWinMsgAdapter* old = nullptr;
    {
        std::lock_guard lock(mAdapterLock);
        old = mAdapter;
        mAdapter = adapter;
    }
    // Only once no queue hook can reach it any more.
    if (old != nullptr && old != adapter)
        delete old;
}

bool CUUIWinThread::hasAdapter() const
{
    std::lock_guard lock(mAdapterLock);
    return mAdapter != nullptr;
}

std::size_t CUUIWinThread::getPendingCount() const { return mPending; }

bool CUUIWinThread::queue(OMEvent* ev)
{
    if (!OMThread::queue(ev))
        return false;
    std::lock_guard lock(mAdapterLock);
    if (mAdapter != nullptr)
        mAdapter->wakeUp();
    return true;
}

void CUUIWinThread::execute()
{
    if (OSSI::hasInstance())
        OSSI::getInstance()->setThreadName(getOsThreadId(), kName);
    GetGuiKitMessage(nullptr);
}

void CUUIWinThread::destroy() { endThread(); }

void CUUIWinThread::link(CPegMessage* entry)
{
    entry->mNext = nullptr;
    entry->mPrevious = mTail;
    if (mTail != nullptr)
        mTail->mNext = entry;
    else
        mHead = entry;
    mTail = entry;
    ++mPending;
}

void CUUIWinThread::unlink(CPegMessage* entry)
{
    if (entry->mPrevious != nullptr)
        entry->mPrevious->mNext = entry->mNext;
    else
        mHead = entry->mNext;
    if (entry->mNext != nullptr)
        entry->mNext->mPrevious = entry->mPrevious;
    else
        mTail = entry->mPrevious;
    entry->mNext = nullptr;
    entry->mPrevious = nullptr;
    --mPending;
}

void CUUIWinThread::PostGuiKitMessage(const PegMessage* message)
{
    if (message == nullptr || !hasAdapter())
        return;
    auto* entry = new CPegMessage(message);
    link(entry);
    if (gen(new evUUIPegMessage(entry)))
        return;
    // A full queue (a burst of input): the message is dropped, and nothing
    // stays linked that no event would ever take out. Deletions and the
    // kit's end are bookkeeping, never input: they wait beside the queue.
    unlink(entry);
    delete entry;
    if (message->type == PegMessage::exit || message->type == PegMessage::destroy) {
        mBookkeeping.push_back(*message);
        return;
    }
    char text[128];
    std::snprintf(
        text, sizeof text, "CUUIWinThread: queue full; kit message %u dropped", static_cast<unsigned>(message->type));
    oxf::diagnostic(text);
}

void CUUIWinThread::FoldGuiKitMessage(const PegMessage* message)
{
    if (message == nullptr)
        return;
    // Purged entries are passed over, so a thing made at a freed address
    // loses no message.
    for (CPegMessage* entry = mHead; entry != nullptr; entry = entry->mNext) {
        if (entry->mValid && sameSlot(entry->mMessage, *message)) {
            entry->mMessage = *message;
            return;
        }
    }
    PostGuiKitMessage(message);
}

void CUUIWinThread::PurgeGuiKitMessages(PegThing* thing)
{
    for (CPegMessage* entry = mHead; entry != nullptr; entry = entry->mNext) {
        if (entry->mMessage.target == thing)
            entry->mValid = false;
    }
}

void CUUIWinThread::GetGuiKitMessage(PegMessage* out)
{
    mStartToken.reset();
    if (out != nullptr && mEndSeen) {
        // The thread is ending: every loop of the kit ends too.
        *out = exitMessage();
        return;
    }
    for (;;) {
        markBusy();
        if (takeEndModalLoopsRequest(out != nullptr)) {
            // The closed loops end before anything else runs: what opened
            // them is still on the stack. The screen is drawn anew, as a
            // close asks.
            *out = PegMessage(PegMessage::draw, PegThing::presentationManager());
            return;
        }
        takeTerminateLoopRequest();
        if (out != nullptr && !mBookkeeping.empty()) {
            *out = mBookkeeping.front();
            mBookkeeping.pop_front();
            return;
        }
        bool consumed = false;
        for (;;) {
            std::lock_guard dispatchGuard(dispatchLock());
            OMEvent* ev = tryTakeEvent();
            if (ev == nullptr)
                break;
            if (ev->getId() == OMEndThreadEventId) {
                if (!isEndOfThread(ev))
                    continue;
                // The second step of the end.
                if (out == nullptr)
                    return;
                mEndSeen = true;
                *out = exitMessage();
                return;
            }
            bool delivered = false;
            if (ev->getId() == evUUIPegMessage::kId && ev->getDestination() == static_cast<OMReactive*>(this)) {
                CPegMessage* entry = static_cast<evUUIPegMessage*>(ev)->getEntry();
                if (out != nullptr && entry->mValid) {
                    *out = entry->mMessage;
                    delivered = true;
                }
                unlink(entry);
                delete entry;
            }
            dispatch(ev);
            consumed = true;
            if (delivered)
                return;
            // A steady stream of events must not hold back the kit's end.
            if (out != nullptr
                && (!mBookkeeping.empty() || mTerminateLoopRequested.load() || mEndModalLoopsRequested.load()))
                break;
        }
        if (consumed) {
            if (void (*hook)() = OXF::idleHook())
                hook();
        }
        // mAdapter changes only on this thread.
        IUUIWinMsgAdapter* adapter = mAdapter;
        if (out == nullptr) {
            if (adapter != nullptr) {
                mLoopRunning = true;
                adapter->runWindowLoop(mStartToken);
                mLoopRunning = false;
                mLoopEnded = true;
                mStartToken.reset();
                setAdapter(nullptr);
                if (mEndSeen)
                    return;
                continue;
            }
            markIdle();
            waitForEvent();
            continue;
        }
        if (!mBookkeeping.empty())
            continue; // taken at the start of the next pass
        if (adapter != nullptr) {
            adapter->flushRedraw();
            // The pump's own wait marks the thread idle, under the lock its
            // input and wakes take: marked idle here, input that came before
            // the wait would be counted as no work.
            adapter->pumpWindowMessages(*this);
        } else {
            markIdle();
            waitForEvent();
        }
    }
}

} // namespace UUII
