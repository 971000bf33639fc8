#pragma once

#include "frame/bti/cmutex.h"
#include "oxf/OMReactive.h"

#include <cstdint>
#include <memory>

class OMThread;

namespace CMDI {

class CCmdLock;

// The process-wide locks of the lock commands, one queue per lock number.
// Waiting means having an item in a queue; no thread ever blocks on a lock.
class CCmdLockManager {
public:
    class CCmdLockItem;

    // The requests for one lock number in the order they were made; the
    // first item holds the lock. Every change happens under the queue's
    // mutex; the item that gets the lock is told by an event to its own
    // thread.
    class CLockQueue {
    public:
        CLockQueue() = default;
        CLockQueue(const CLockQueue&) = delete;
        CLockQueue& operator=(const CLockQueue&) = delete;

        void requestLock(CCmdLockItem& item);
        void releaseLock(CCmdLockItem& item);
        // Whether the item is the first of the queue.
        bool holdsLock(const CCmdLockItem& item);
        bool contains(const CCmdLockItem& item);
        std::int32_t getLength();

    private:
        void sendLock(CCmdLockItem& item);

        BTI::CMutex mMutex;
        CCmdLockItem* mFirst = nullptr;
    };

    // The queue of that number, created at its first use and kept for the
    // rest of the process.
    static CLockQueue& getLockQueue(std::int32_t number);
};

// One lock command's place in a queue, on the thread of the command's
// session: evCMDILock tells it that it holds the lock.
class CCmdLockManager::CCmdLockItem : public OMReactive {
public:
    CCmdLockItem(CCmdLock& command, OMThread* thread);
    ~CCmdLockItem() override;

    CCmdLockItem* getNext() const { return mNext; }
    void setNext(CCmdLockItem* next) { mNext = next; }
    CCmdLock& getCommand() const { return mCommand; }

private:
    struct Chart;

    CCmdLockItem* mNext = nullptr;
    CCmdLock& mCommand;

    OMChartPtr<Chart> mChart;
};

} // namespace CMDI
