#include "messaging/msb/cmsgbus.h"

#include "messaging/msb/cbus2channel.h"
#include "messaging/msb/msbevents.h"
#include "messaging/msbi/imsg.h"
#include "messaging/msbi/imsghandler.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>

namespace MSB {

CMsgBus_ROOT::CMsgBus_ROOT(CMsgBus& o) : OMComponentState(o)
{
}

CMsgBus_MSB::CMsgBus_MSB(CMsgBus& o, OMState* parent) : OMOrState(o, parent), o_(o)
{
}

OMTakeResult CMsgBus_MSB::handleEvent(OMEvent& ev)
{
    if (ev.getId() != evMSBTerminate::kId)
        return OMTakeResult::NotConsumed;
    exitState();
    o_.markTerminated();
    return OMTakeResult::Consumed;
}

CMsgBus_Uninitialized::CMsgBus_Uninitialized(CMsgBus& o, OMState* parent) : OMLeafState(o, parent), o_(o)
{
}

OMTakeResult CMsgBus_Uninitialized::handleEvent(OMEvent& ev)
{
    if (ev.getId() != evInitializeMSB::kId)
        return OMTakeResult::NotConsumed;
    o_.changeState(*this, *o_.idle_);
    return OMTakeResult::Consumed;
}

CMsgBus_Idle::CMsgBus_Idle(CMsgBus& o, OMState* parent) : OMLeafState(o, parent), o_(o)
{
}

OMTakeResult CMsgBus_Idle::handleEvent(OMEvent& ev)
{
    if (ev.getId() != evSendMsg::kId)
        return OMTakeResult::NotConsumed;
    // The event gives the send's reference back when it ends.
    o_.dispatch(static_cast<evSendMsg&>(ev).getMessage());
    return OMTakeResult::Consumed;
}

CMsgBus::CMsgBus(OMThread* thread)
    : OMReactive(thread), root_(std::make_unique<CMsgBus_ROOT>(*this)),
      msb_(std::make_unique<CMsgBus_MSB>(*this, root_.get())),
      uninitialized_(std::make_unique<CMsgBus_Uninitialized>(*this, msb_.get())),
      idle_(std::make_unique<CMsgBus_Idle>(*this, msb_.get()))
{
    root_->setDefaultChild(msb_.get());
    msb_->setDefaultChild(uninitialized_.get());
    setRootState(root_.get());
    mBridge = std::make_unique<CBus2Channel>(*this);
}

CMsgBus::~CMsgBus()
{
    mBridge.reset();
}

void CMsgBus::send(MSBI::IMsg* message)
{
    ZEL_ASSERT(message != nullptr);
    if (message == nullptr)
        return;
    // A refused event has been disposed of, and the reference with it.
    if (!gen(new evSendMsg(*message)))
        TCSI::assertFailed("cmsgbus", 91);
}

void CMsgBus::subscribe(MSBI::IMsgHandler* handler, std::int32_t priority)
{
    if (handler == nullptr)
        return;
    OMGuard guard(mLock);
    auto present = std::find_if(mItems.begin(), mItems.end(),
                                [handler](const CMsgHandlerItem& item) { return item.handler == handler; });
    if (present != mItems.end()) {
        handler->onSubscribed(false);
        return;
    }
    auto place = std::find_if(mItems.begin(), mItems.end(),
                              [priority](const CMsgHandlerItem& item) { return item.priority <= priority; });
    mItems.insert(place, CMsgHandlerItem{priority, handler});
    handler->onSubscribed(true);
}

void CMsgBus::unsubscribe(MSBI::IMsgHandler* handler)
{
    if (handler == nullptr)
        return;
    OMGuard guard(mLock);
    auto present = std::find_if(mItems.begin(), mItems.end(),
                                [handler](const CMsgHandlerItem& item) { return item.handler == handler; });
    if (present == mItems.end()) {
        handler->onUnsubscribed(false);
        return;
    }
    mItems.erase(present);
    handler->onUnsubscribed(true);
}

void CMsgBus::dispatch(MSBI::IMsg& message)
{
    OMGuard guard(mLock);
    // A handler may subscribe or unsubscribe others while it runs: the walk
    // goes over the list as it was, skipping handlers that have left.
    const std::vector<CMsgHandlerItem> items = mItems;
    for (const CMsgHandlerItem& item : items) {
        const bool present = std::any_of(mItems.begin(), mItems.end(), [&item](const CMsgHandlerItem& current) {
            return current.handler == item.handler;
        });
        if (present && item.handler->accepts(message))
            item.handler->onBusMessage(message);
    }
}

bool CMsgBus::isIdle() const
{
    return idle_->isActive();
}

std::vector<CMsgHandlerItem> CMsgBus::getItems() const
{
    OMGuard guard(mLock);
    return mItems;
}

} // namespace MSB
