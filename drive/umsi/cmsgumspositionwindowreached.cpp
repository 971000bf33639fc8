#include "drive/umsi/cmsgumspositionwindowreached.h"

#include "drive/umsi/cwindowmanager.h"
#include "drive/umsi/umsitrace.h"
#include "frame/ossi/ossiassert.h"
#include "trace/tcsi/ctracearea.h"

#include <vector>

namespace UMSI {

using CReceiver = CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver;

CReceiver::~CMsgUMSPositionWindowReachedReceiver()
{
    CWindowManager::getInstance().removeReceiver(std::string(), this);
}

void CReceiver::registerWindow(const std::string& windowName, std::uint32_t minWindowTimeUs)
{
    CWindowManager::getInstance().addReceiver(windowName, this);
    if (minWindowTimeUs != 0)
        setMinWindowTime(windowName, minWindowTimeUs);
}

void CReceiver::unregisterWindow(const std::string& windowName)
{
    CWindowManager::getInstance().removeReceiver(windowName, this);
}

void CReceiver::setMinWindowTime(const std::string& windowName, std::uint32_t minWindowTimeUs)
{
    send(windowName, minWindowTimeUs, true);
}

CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReached(const std::string& windowName, bool inWindow,
    std::int32_t direction, std::int32_t windowTimeUs, CWindow2ReceiverList* list)
    : mInWindow(inWindow)
    , mDirection(direction)
    , mWindowTimeUs(windowTimeUs)
    , mWindowNameRef(&windowName)
    , mList(list)
{
}

void CMsgUMSPositionWindowReached::describe(SERI::ISerContext& sink)
{
    if (mWindowNameRef != &mWindowName)
        mWindowName = *mWindowNameRef;
    CTypedMessage::describe(sink);
}

bool CMsgUMSPositionWindowReached::dispatchToReceivers(MSGI::IMsgReceiverList&, MSGI::IMsgReceiver* target)
{
    return CWindowManager::getInstance().publish(*this, target);
}

void CMsgUMSPositionWindowReached::dispatchTo(MSGI::IMsgReceiver& receiver)
{
    const std::int32_t elapsedUs = getElapsedUs();
    if (elapsedUs > 10000 && getTraceArea().isEnabled(TCSI::eTraceInfo)) {
        traceText(TCSI::eTraceInfo,
            "CMsgUMSPositionWindowReached: " + getWindowName() + " delayed: " + std::to_string(elapsedUs / 1000)
                + " ms");
    }
    CTypedMessage::dispatchTo(receiver);
}

void CMsgUMSPositionWindowReached::traceSend(TCSI::CTraceArea& area)
{
    CTypedMessage::traceSend(area);
    if (area.isEnabled(TCSI::eTraceInfo))
        dumpPendingMessages(area);
}

bool CMsgUMSPositionWindowReached::checkPending(const std::string& windowName)
{
    const std::int32_t used = getPool()->getUsedCount();
    if (used <= static_cast<std::int32_t>(channel().getReceiverCount()))
        return true;
    TCSI::CTraceArea& area = getTraceArea();
    area.traceText(TCSI::eTraceError, "There are more Messages Pending than Receivers registered on " + windowName);
    area.setLevel(TCSI::eTraceError);
    dumpPendingMessages(area);
    ZEL_ASSERT(false);
    return false;
}

void CMsgUMSPositionWindowReached::dumpPendingMessages(TCSI::CTraceArea& area)
{
    const std::int32_t type = area.getLevel();
    area.traceText(type, "Pending Messages: ");
    MMU::CUntypedMemPool* pool = getPool();
    std::vector<std::uint16_t> taken;
    pool->collectTakenIndices(taken);
    for (const std::uint16_t index : taken) {
        const auto* message = static_cast<const CMsgUMSPositionWindowReached*>(pool->blockAt(index));
        area.traceText(type,
            " - Msg " + std::to_string(message->getSequenceNumber()) + " WindowName: " + message->getWindowName()
                + " Dir: " + std::to_string(message->mDirection) + " In: " + (message->mInWindow ? "1" : "0"));
    }
}

} // namespace UMSI
