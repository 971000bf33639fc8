/*
 * Gathers the answers of the registered receivers before a motor start and turns them into Ok or
 * Failed messages. Dispatching the question marks each entry pending; a confirmation clears the
 * caller's flag and sends Ok when no flag is left, while a denial clears them all and sends
 * Failed. The entries live in one manager shared by all receivers. A receiver has to register
 * before the question is dispatched, or the start does not wait for it.
 */
#include "drive/umsi/cmsgumsimmediatelybeforestart.h"

#include "drive/umsi/cmsgumsimmediatelybeforestartfailed.h"
#include "drive/umsi/cmsgumsimmediatelybeforestartok.h"
#include "frame/bti/cscopedlock.h"
#include "trace/tcsi/ctracearea.h"

#include <algorithm>
#include <vector>

namespace UMSI {

namespace {

    using CReceiver = CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartReceiver;

    // The registered parties with their pending flags; touched only under
    // the lock of the before-start channel, made on first use and kept.
    class CImmediatelyBeforeStartManager
        : public CMsgUMSImmediatelyBeforeStartOk::CMsgUMSImmediatelyBeforeStartOkSender,
          public CMsgUMSImmediatelyBeforeStartFailed::CMsgUMSImmediatelyBeforeStartFailedSender {
    public:
        // A registered receiver, which the entry does not own, and whether its answer is still
        // awaited.
        struct CEntry {
            CReceiver* receiver = nullptr;
            bool pending = false;
        };

        static CImmediatelyBeforeStartManager& getInstance()
        {
            static CImmediatelyBeforeStartManager* const instance = new CImmediatelyBeforeStartManager();
            return *instance;
        }

        // The base is named because both sender bases bring a send, and a bare call would be
        // ambiguous.
        void sendOk() { CMsgUMSImmediatelyBeforeStartOk::CMsgUMSImmediatelyBeforeStartOkSender::send(); }
        void sendFailed() { CMsgUMSImmediatelyBeforeStartFailed::CMsgUMSImmediatelyBeforeStartFailedSender::send(); }

        std::vector<CEntry>::iterator find(const CReceiver* receiver)
        {
            return std::find_if(
                mEntries.begin(), mEntries.end(), [receiver](const CEntry& e) { return e.receiver == receiver; });
        }
        bool anyPending() const
        {
            return std::any_of(mEntries.begin(), mEntries.end(), [](const CEntry& e) { return e.pending; });
        }

        std::vector<CEntry> mEntries;
    };

    BTI::CMutex& handshakeLock() { return CMsgUMSImmediatelyBeforeStart::channel().getLock(); }

    void traceAnswer(const char* what, const CReceiver& receiver)
    {
        TCSI::CTraceArea& area = CMsgUMSImmediatelyBeforeStart::channel().getTraceArea();
        if (area.isEnabled(TCSI::eTraceInfo))
            area.traceText(TCSI::eTraceInfo, std::string(what) + receiver.getName());
    }

} // namespace

CReceiver::CMsgUMSImmediatelyBeforeStartReceiver() { detachFromChannel(); }

// Without this the manager would keep a pointer to a destroyed receiver and wait for its answer.
CReceiver::~CMsgUMSImmediatelyBeforeStartReceiver() { unregisterImmediatelyBeforeStart(); }

void CReceiver::registerImmediatelyBeforeStart()
{
    // Attached before the entry is made: in the reverse order a question dispatched in between
    // would mark a receiver pending that never hears it.
    attachToChannel();
    BTI::CScopedLock guard(handshakeLock());
    CImmediatelyBeforeStartManager& manager = CImmediatelyBeforeStartManager::getInstance();
    // A second registration adds no entry. A new entry starts without the pending flag, so it does
    // not hold up a handshake already under way.
    if (manager.find(this) == manager.mEntries.end())
        manager.mEntries.push_back({ this, false });
}

void CReceiver::unregisterImmediatelyBeforeStart()
{
    detachFromChannel();
    BTI::CScopedLock guard(handshakeLock());
    CImmediatelyBeforeStartManager& manager = CImmediatelyBeforeStartManager::getInstance();
    const auto found = manager.find(this);
    if (found != manager.mEntries.end())
        manager.mEntries.erase(found);
}

void CReceiver::confirmReadyForStart()
{
    BTI::CScopedLock guard(handshakeLock());
    traceAnswer("Confirmed by ", *this);
    CImmediatelyBeforeStartManager& manager = CImmediatelyBeforeStartManager::getInstance();
    const auto found = manager.find(this);
    if (found != manager.mEntries.end())
        found->pending = false;
    // With A and B pending, A's confirmation leaves B's flag set and sends nothing; B's then finds
    // no flag set and sends Ok.
    if (!manager.anyPending())
        manager.sendOk();
}

void CReceiver::denyReadyForStart()
{
    BTI::CScopedLock guard(handshakeLock());
    traceAnswer("Denied by ", *this);
    CImmediatelyBeforeStartManager& manager = CImmediatelyBeforeStartManager::getInstance();
    // Receivers that have not answered yet are cleared too, so none stays pending after a denial.
    for (auto& entry : manager.mEntries)
        entry.pending = false;
    manager.sendFailed();
}

bool CMsgUMSImmediatelyBeforeStart::dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target)
{
    CImmediatelyBeforeStartManager& manager = CImmediatelyBeforeStartManager::getInstance();
    if (manager.mEntries.empty()) {
        manager.sendOk();
    } else {
        // Marked before the delivery, since a receiver may answer from within its onMessage;
        // marking afterwards would undo that answer.
        for (auto& entry : manager.mEntries)
            entry.pending = true;
    }
    return IMessage::dispatchToReceivers(receivers, target);
}

} // namespace UMSI
