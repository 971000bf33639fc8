/*
 * Queues messages as events and hands them, on the bus thread, to the subscribed handlers that
 * accept them. A small state machine decides what happens to a queued message: only the idle
 * state, entered by the initialise event, consumes send events and passes them to the dispatch.
 * The handler list is kept sorted at insertion, so dispatch simply walks it from the front. One
 * lock guards that list for subscribers on other threads.
 */
#include "messaging/msb/cmsgbus.h"

#include "messaging/msb/cbus2channel.h"
#include "messaging/msb/msbevents.h"
#include "messaging/msbi/imsg.h"
#include "messaging/msbi/imsghandler.h"
#include "oxf/OMChart.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>

namespace MSB {

// ROOT { MSB { Uninitialized (initial), Idle } }
struct CMsgBus::Chart : OMChart<CMsgBus, Chart> {
    using OMChart::OMChart;

    class CMsgBus_ROOT : public Root {
    public:
        using Root::Root;
    };

    // Holds the two states; the terminate event ends the machine from either.
    class CMsgBus_MSB : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evMSBTerminate::kId)
                return OMTakeResult::NotConsumed;
            return terminate();
        }
    };

    class CMsgBus_Uninitialized : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evInitializeMSB::kId)
                return OMTakeResult::NotConsumed;
            return go(chart().idle);
        }
    };

    class CMsgBus_Idle : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evSendMsg::kId)
                return OMTakeResult::NotConsumed;
            // The event gives the send's reference back when it ends.
            o().dispatch(static_cast<evSendMsg&>(ev).getMessage());
            return OMTakeResult::Consumed;
        }
    };

    CMsgBus_ROOT root { *this };
    CMsgBus_MSB msb { *this, root, OMInitial };
    CMsgBus_Uninitialized uninitialized { *this, msb, OMInitial };
    CMsgBus_Idle idle { *this, msb };
};

CMsgBus::CMsgBus(OMThread* thread)
    : OMReactive(thread)
{
    mChart.make(*this);
    // The bridge subscribes from within its own constructor, so the lock and the list must already
    // exist here.
    mBridge = std::make_unique<CBus2Channel>(*this);
}

CMsgBus::~CMsgBus() { mBridge.reset(); }

// A new message has no references; the event takes the first. The caller must not touch the
// message afterwards unless it holds a reference of its own, as the event's end may delete it.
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
    auto present = std::find_if(
        mItems.begin(), mItems.end(), [handler](const CMsgHandlerItem& item) { return item.handler == handler; });
    if (present != mItems.end()) {
        handler->onSubscribed(false);
        return;
    }
    // Goes before the first item of equal or lower priority, so among equals the newest comes
    // first. With priorities 2, 1 in the list, a new 1 lands between them.
    auto place = std::find_if(
        mItems.begin(), mItems.end(), [priority](const CMsgHandlerItem& item) { return item.priority <= priority; });
    mItems.insert(place, CMsgHandlerItem { priority, handler });
    handler->onSubscribed(true);
}

void CMsgBus::unsubscribe(MSBI::IMsgHandler* handler)
{
    if (handler == nullptr)
        return;
    OMGuard guard(mLock);
    auto present = std::find_if(
        mItems.begin(), mItems.end(), [handler](const CMsgHandlerItem& item) { return item.handler == handler; });
    if (present == mItems.end()) {
        handler->onUnsubscribed(false);
        return;
    }
    mItems.erase(present);
    handler->onUnsubscribed(true);
}

void CMsgBus::dispatch(MSBI::IMsg& message)
{
    // Held while the handlers run, so an unsubscribe from another thread returns only after the
    // walk is over, and its handler gets no call after that.
    OMGuard guard(mLock);
    // A handler may subscribe or unsubscribe others while it runs: the walk
    // goes over the list as it was, skipping handlers that have left.
    const std::vector<CMsgHandlerItem> items = mItems;
    for (const CMsgHandlerItem& item : items) {
        // Looks in the live list, not the copy. Only the handler is compared, so one that left and
        // came back during the walk still gets the message.
        const bool present = std::any_of(mItems.begin(), mItems.end(),
            [&item](const CMsgHandlerItem& current) { return current.handler == item.handler; });
        if (present && item.handler->accepts(message))
            item.handler->onBusMessage(message);
    }
}

bool CMsgBus::isIdle() const { return mChart->idle.isActive(); }

std::vector<CMsgHandlerItem> CMsgBus::getItems() const
{
    OMGuard guard(mLock);
    return mItems;
}

} // namespace MSB
