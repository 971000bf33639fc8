/*
 * Routes window-reached messages to the receivers CWindowManager keeps for each window, and tracks
 * which pool blocks hold a message. Receivers join and leave windows through the manager, and
 * dispatchToReceivers hands a message to its publish. The constructors and the destructor keep
 * gHeldBlocks in step with the living messages; dumpPendingMessages reads those flags to list
 * them, after a send trace or when checkPending refuses a message.
 */
#include "drive/umsi/cmsgumspositionwindowreached.h"

#include "drive/umsi/cwindowmanager.h"
#include "drive/umsi/umsitrace.h"
#include "frame/mmu/cuntypedmempool.h"
#include "frame/ossi/iosservicemgr.h"
#include "trace/tcsi/ctracearea.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <vector>

namespace UMSI {

namespace {

    // Set while a block of the pool holds a message. The pool's most
    // recently taken indices are the blocks in use only when blocks come
    // back in the order they were taken; a burst with a refused message in
    // it breaks that order.
    std::array<std::atomic<bool>, CMsgUMSPositionWindowReached::kPoolSize> gHeldBlocks {};

    // Stores the flag only for an index inside the array: with 288 blocks, 287 is the last one
    // that can be marked. Without a pool nothing is marked.
    void markBlock(const CMsgUMSPositionWindowReached* message, bool held)
    {
        const MMU::CUntypedMemPool* pool = CMsgUMSPositionWindowReached::getPool();
        const std::uint16_t index = pool != nullptr ? pool->indexOf(message) : OSSI::kNoIndex;
        if (index < gHeldBlocks.size())
            gHeldBlocks[index].store(held, std::memory_order_release);
    }

} // namespace

using CReceiver = CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver;

CReceiver::~CMsgUMSPositionWindowReachedReceiver()
{
    // Runs before the receiver and sender bases are destroyed, so the manager drops the pointer
    // while those parts still exist.
    CWindowManager::getInstance().removeReceiver(std::string(), this);
}

void CReceiver::registerWindow(const std::string& windowName, std::uint32_t minWindowTimeUs)
{
    CWindowManager::getInstance().addReceiver(windowName, this);
    // A minimum of 0 sends nothing here, whereas setMinWindowTime sends a 0 as well.
    if (minWindowTimeUs != 0)
        setMinWindowTime(windowName, minWindowTimeUs);
}

void CReceiver::unregisterWindow(const std::string& windowName)
{
    CWindowManager::getInstance().removeReceiver(windowName, this);
}

void CReceiver::setMinWindowTime(const std::string& windowName, std::uint32_t minWindowTimeUs)
{
    // The last argument is UseBrake, so a minimum asked for by a receiver always comes with the
    // brake.
    send(windowName, minWindowTimeUs, true);
}

CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReached() { markBlock(this, true); }

// Keeps a reference to the caller's string, which must outlive the message; a temporary would
// leave getWindowName reading freed memory. mWindowName stays empty until describe fills it.
CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReached(const std::string& windowName, bool inWindow,
    std::int32_t direction, std::int32_t windowTimeUs, CWindow2ReceiverList* list)
    : mInWindow(inWindow)
    , mDirection(direction)
    , mWindowTimeUs(windowTimeUs)
    , mWindowNameRef(&windowName)
    , mList(list)
{
    // Marked in the body, after the members are set: the release store pairs with the acquire load
    // in the dump, which then sees complete fields.
    markBlock(this, true);
}

CMsgUMSPositionWindowReached::~CMsgUMSPositionWindowReached() { markBlock(this, false); }

void CMsgUMSPositionWindowReached::describe(SERI::ISerContext& sink)
{
    // When the reference points at the message's own member there is nothing to fetch, and a name
    // read in by describe is at once what getWindowName returns.
    if (mWindowNameRef != &mWindowName)
        mWindowName = *mWindowNameRef;
    CTypedMessage::describe(sink);
}

bool CMsgUMSPositionWindowReached::dispatchToReceivers(MSGI::IMsgReceiverList&, MSGI::IMsgReceiver* target)
{
    // The channel's list is left aside; the result is whatever publish reports for the message's
    // window.
    return CWindowManager::getInstance().publish(*this, target);
}

void CMsgUMSPositionWindowReached::dispatchTo(MSGI::IMsgReceiver& receiver)
{
    const std::int32_t elapsedUs = getElapsedUs();
    // Exactly 10000 µs is not yet late; 12500 µs is traced as 12 ms, as the division drops the
    // rest. The trace comes before the handler, so the handler's own time is not counted.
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
    // The limit counts receivers on the whole channel, not those of this window: with 3 attached,
    // 3 used blocks pass and a fourth is refused. The name serves the trace text alone.
    if (used <= static_cast<std::int32_t>(channel().getReceiverCount()))
        return true;
    TCSI::CTraceArea& area = getTraceArea();
    area.traceText(TCSI::eTraceError, "There are more Messages Pending than Receivers registered on " + windowName);
    // The dump takes its trace type from the area's level, so the level has to be set before the
    // call.
    area.setLevel(TCSI::eTraceError);
    dumpPendingMessages(area);
    // A burst from outside (port 6) gets here as well: the message is
    // refused and the machine goes on.
    return false;
}

void CMsgUMSPositionWindowReached::dumpPendingMessages(TCSI::CTraceArea& area)
{
    const std::int32_t type = area.getLevel();
    area.traceText(type, "Pending Messages: ");
    MMU::CUntypedMemPool* pool = getPool();
    std::vector<const CMsgUMSPositionWindowReached*> held;
    for (std::uint16_t index = 0; index < std::min<std::size_t>(pool->getCount(), gHeldBlocks.size()); ++index) {
        if (gHeldBlocks[index].load(std::memory_order_acquire))
            held.push_back(static_cast<const CMsgUMSPositionWindowReached*>(pool->blockAt(index)));
    }
    // Block order says nothing about age: if block 0 holds message 9 and block 5 holds message 7,
    // message 7 must be listed first.
    std::sort(held.begin(), held.end(),
        [](const auto* a, const auto* b) { return a->getSequenceNumber() < b->getSequenceNumber(); });
    for (const CMsgUMSPositionWindowReached* message : held) {
        // Reads the name through getWindowName, since mWindowName can still be empty in a message
        // from the window side.
        area.traceText(type,
            " - Msg " + std::to_string(message->getSequenceNumber()) + " WindowName: " + message->getWindowName()
                + " Dir: " + std::to_string(message->mDirection) + " In: " + (message->mInWindow ? "1" : "0"));
    }
}

} // namespace UMSI
