/*
 * Remembers the latest response for the whole process as it is delivered, so a later reader learns
 * the test state without having been attached as a receiver.
 */
#include "links/srci/cmsgsrctestresponse.h"

#include "frame/bti/cscopedlock.h"
#include "links/srci/srcitrace.h"

namespace SRCI {

namespace {
    // Written while the channel's lock is held.
    std::int32_t gLastResponse = 0;
} // namespace

bool CMsgSRCTestResponse::dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target)
{
    // Stored ahead of the base class call, so the value is already current when receivers get the
    // message.
    gLastResponse = mResponse;
    return IMessage::dispatchToReceivers(receivers, target);
}

void CMsgSRCTestResponse::traceSend(TCSI::CTraceArea& area)
{
    static constexpr const char* kTexts[] = { "Not yet started", "Running", "Stepping", "Passed", "Failed" };
    traceSentMessage(area, *this, mResponse >= 0 && mResponse < 5 ? kTexts[mResponse] : "");
}

std::int32_t CMsgSRCTestResponse::getLastResponse()
{
    BTI::CScopedLock guard(channel().getLock());
    return gLastResponse;
}

void CMsgSRCTestResponse::resetLastResponse()
{
    BTI::CScopedLock guard(channel().getLock());
    gLastResponse = 0;
}

} // namespace SRCI
