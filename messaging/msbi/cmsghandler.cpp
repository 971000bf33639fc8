/*
 * Connects a handler to the bus and decides which message numbers it accepts. The mutex guards the
 * set of numbers, which one thread may change while the bus thread asks; a separate atomic flag
 * records whether the handler is on the bus.
 */
#include "messaging/msbi/cmsghandler.h"

#include "messaging/msbi/imsg.h"
#include "messaging/msbi/imsgbus.h"
#include "messaging/msbi/imsgbusmgr.h"
#include "messaging/msbi/msbitrace.h"
#include "trace/tcsi/tcsiassert.h"

namespace MSBI {

CMsgHandler::~CMsgHandler() { leaveBusOnDestruction(); }

void CMsgHandler::leaveBusOnDestruction()
{
    if (!mSubscribed.load())
        return;
    IMsgBus* bus = findBus();
    if (bus == nullptr)
        return;
    // Cleared before the bus is called, so when a derived destructor has already done this work,
    // the base destructor returns at the first check.
    mSubscribed.store(false);
    bus->unsubscribe(this);
    TCSI::CTraceArea& area = getTraceArea();
    if (area.isEnabled(TCSI::eTraceWarning)) {
        TCSI::TTraceLine line = area.openLine(TCSI::eTraceWarning, TCSI::eKindDefault);
        line->writeText("MSBI::CMsgHandler deleted while still subscribed - handler will be unsubscribed!");
    }
}

void CMsgHandler::onBusMessage(IMsg& message) { message.dispatchTo(*this); }

bool CMsgHandler::isSubscribed(std::int32_t msgId) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Bit 40 is tested before the range, so with it set even a number such as 99 is accepted.
    if (mSubscriptions.test(kAllMessages))
        return true;
    // The range check must come first: bitset::test throws for a position beyond its 41 bits, and
    // -1 would become a huge one.
    return msgId >= 0 && msgId <= kMaxMsgId && mSubscriptions.test(static_cast<std::size_t>(msgId));
}

void CMsgHandler::setSubscribed(std::int32_t msgId, bool on)
{
    ZEL_ASSERT(msgId >= 0 && msgId <= kMaxMsgId);
    if (msgId < 0 || msgId > kMaxMsgId)
        return;
    std::lock_guard<std::mutex> lock(mMutex);
    mSubscriptions.set(static_cast<std::size_t>(msgId), on);
}

void CMsgHandler::subscribe(std::int32_t priority)
{
    IMsgBus* bus = findBus();
    if (bus == nullptr)
        TCSI::assertFailed("cmsghandler", 143);
    if (bus != nullptr)
        subscribeTo(*bus, priority);
}

void CMsgHandler::unsubscribe()
{
    IMsgBus* bus = findBus();
    if (bus == nullptr)
        TCSI::assertFailed("cmsghandler", 153);
    if (bus != nullptr)
        unsubscribeFrom(*bus);
}

void CMsgHandler::subscribeTo(IMsgBus& bus, std::int32_t priority)
{
    mSubscribed.store(true);
    bus.subscribe(this, priority);
}

void CMsgHandler::unsubscribeFrom(IMsgBus& bus)
{
    mSubscribed.store(false);
    bus.unsubscribe(this);
}

} // namespace MSBI
