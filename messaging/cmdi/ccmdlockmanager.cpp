#include "messaging/cmdi/ccmdlockmanager.h"

#include "frame/bti/cscopedlock.h"
#include "messaging/cmdi/ccmdlock.h"
#include "messaging/cmdi/cmdiassert.h"
#include "messaging/cmdi/cmdievents.h"

#include <map>

namespace CMDI {

using Item = CCmdLockManager::CCmdLockItem;
using Queue = CCmdLockManager::CLockQueue;

// ---- lock item ----------------------------------------------------------------

CCmdLockItem_ROOT::CCmdLockItem_ROOT(Item& o) : OMComponentState(o) {}

CCmdLockItem_Idle::CCmdLockItem_Idle(Item& o, OMState* parent) : OMLeafState(o, parent), o_(o) {}

OMTakeResult CCmdLockItem_Idle::handleEvent(OMEvent& ev)
{
    if (ev.getId() != evCMDILock::kId)
        return OMTakeResult::NotConsumed;
    o_.changeState(*this, *this, [this] { o_.mCommand.onLocked(); });
    return OMTakeResult::Consumed;
}

Item::CCmdLockItem(CCmdLock& command, OMThread* thread) : OMReactive(thread), mCommand(command)
{
    root_ = std::make_unique<CCmdLockItem_ROOT>(*this);
    idle_ = std::make_unique<CCmdLockItem_Idle>(*this, root_.get());
    root_->setDefaultChild(idle_.get());
    setRootState(root_.get());
}

Item::~CCmdLockItem() = default;

// ---- queue ----------------------------------------------------------------------

void Queue::sendLock(Item& item)
{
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
    item.setNext(nullptr);
}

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
    static auto* registry = new std::map<std::int32_t, std::unique_ptr<Queue>>();
    BTI::CScopedLock lock(*registryLock);
    std::unique_ptr<Queue>& queue = (*registry)[number];
    if (!queue)
        queue = std::make_unique<Queue>();
    return *queue;
}

} // namespace CMDI
