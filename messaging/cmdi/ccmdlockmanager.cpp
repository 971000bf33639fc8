/*
 * Keeps the requests for each lock number in a linked list whose first item is the holder. A
 * request appends an item, a release unlinks it, and whenever a new item becomes first an event is
 * sent to it. The item's chart turns that event into a call of the command's onLocked, outside the
 * queue's mutex. The links are stored in the items themselves, so an item can be in one queue at a
 * time and must be released before it is deleted.
 */
#include "messaging/cmdi/ccmdlockmanager.h"

#include "frame/bti/cscopedlock.h"
#include "messaging/cmdi/ccmdlock.h"
#include "messaging/cmdi/cmdiassert.h"
#include "messaging/cmdi/cmdievents.h"
#include "oxf/OMChart.h"

#include <map>

namespace CMDI {

using Item = CCmdLockManager::CCmdLockItem;
using Queue = CCmdLockManager::CLockQueue;

// ---- lock item ----------------------------------------------------------------

// ROOT { Idle }
struct Item::Chart : OMChart<Item, Chart> {
    using OMChart::OMChart;

    class CCmdLockItem_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CCmdLockItem_Idle : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evCMDILock::kId)
                return OMTakeResult::NotConsumed;
            // The transition leads back to the same state, so the item can take a grant again each
            // time its command is executed.
            return go(*this, [this] { o().mCommand.onLocked(); });
        }
    };

    CCmdLockItem_ROOT root { *this };
    CCmdLockItem_Idle idle { *this, root, OMInitial };
};

Item::CCmdLockItem(CCmdLock& command, OMThread* thread)
    : OMReactive(thread)
    , mCommand(command)
{
    mChart.make(*this);
}

Item::~CCmdLockItem() = default;

// ---- queue ----------------------------------------------------------------------

void Queue::sendLock(Item& item)
{
    // Called with the mutex held, so the command must not be run from here; the event only
    // announces the grant. If it can't be sent, an assertion is reported and the item stays first.
    if (!item.gen(new evCMDILock()))
        reportAssertion("ccmdlockmanager", 52);
}

void Queue::requestLock(Item& item)
{
    BTI::CScopedLock lock(mMutex);
    // A second request of a queued item would link it into itself.
    for (Item* at = mFirst; at != nullptr; at = at->getNext()) {
        if (at == &item)
            return;
    }
    item.setNext(nullptr);
    if (mFirst == nullptr) {
        mFirst = &item;
        sendLock(item);
        return;
    }
    Item* last = mFirst;
    while (last->getNext() != nullptr)
        last = last->getNext();
    last->setNext(&item);
}

// Serves holders and waiters alike. With A, B, C queued, releasing A makes B first and sends it
// the event; releasing B links A to C and sends nothing, as A still holds the lock. An item that
// isn't in the queue leaves the list as it is.
void Queue::releaseLock(Item& item)
{
    BTI::CScopedLock lock(mMutex);
    if (mFirst == &item) {
        mFirst = item.getNext();
        if (mFirst != nullptr)
            sendLock(*mFirst);
    } else {
        for (Item* at = mFirst; at != nullptr; at = at->getNext()) {
            if (at->getNext() == &item) {
                at->setNext(item.getNext());
                break;
            }
        }
    }
    // Must come last: the item's link is still needed above to reach its successor.
    item.setNext(nullptr);
}

// Lets onLocked tell a valid grant from an event that arrives after the item was released or
// queued anew behind others.
bool Queue::holdsLock(const Item& item)
{
    BTI::CScopedLock lock(mMutex);
    return mFirst == &item;
}

bool Queue::contains(const Item& item)
{
    BTI::CScopedLock lock(mMutex);
    for (Item* at = mFirst; at != nullptr; at = at->getNext()) {
        if (at == &item)
            return true;
    }
    return false;
}

std::int32_t Queue::getLength()
{
    BTI::CScopedLock lock(mMutex);
    std::int32_t length = 0;
    for (Item* at = mFirst; at != nullptr; at = at->getNext())
        ++length;
    return length;
}

// ---- registry -------------------------------------------------------------------

Queue& CCmdLockManager::getLockQueue(std::int32_t number)
{
    // Never destroyed: lock commands may be deleted until the very end.
    static BTI::CMutex* registryLock = new BTI::CMutex();
    // The map holds pointers, so a queue keeps its address when others are added; lock commands
    // rely on this by remembering their queue.
    static auto* registry = new std::map<std::int32_t, std::unique_ptr<Queue>>();
    BTI::CScopedLock lock(*registryLock);
    std::unique_ptr<Queue>& queue = (*registry)[number];
    if (!queue)
        queue = std::make_unique<Queue>();
    return *queue;
}

} // namespace CMDI
