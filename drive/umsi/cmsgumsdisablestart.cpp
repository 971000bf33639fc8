/*
 * Keeps a list of the senders that prohibit the start and holds back withdrawals that leave the
 * prohibition in force. The list and the flag that isStartDisabled reads are shared by all
 * messages of the class.
 */
#include "drive/umsi/cmsgumsdisablestart.h"

#include "frame/bti/cscopedlock.h"

#include <algorithm>
#include <vector>

namespace UMSI {

namespace {

    // Guarded by the channel's lock; kept for the life of the process.
    struct CProhibitions {
        std::vector<const MSGI::IMsgSender*> requesters;
        bool lastSet = false;
    };

    CProhibitions& prohibitions()
    {
        static CProhibitions* const state = new CProhibitions();
        return *state;
    }

} // namespace

bool CMsgUMSDisableStart::dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target)
{
    CProhibitions& state = prohibitions();
    const MSGI::IMsgSender* requester = getSender();
    const auto found = std::find(state.requesters.begin(), state.requesters.end(), requester);
    if (!mSet) {
        // A withdrawal by a sender that holds no prohibition is dropped, yet returns true.
        if (found == state.requesters.end())
            return true;
        state.requesters.erase(found);
        // With A and B prohibiting, A's withdrawal stops here; B's empties the list and is
        // delivered.
        if (!state.requesters.empty())
            return true;
    } else if (found == state.requesters.end()) {
        // A repeated prohibition adds no second entry, so one withdrawal is enough to end it, but
        // it is still delivered.
        state.requesters.push_back(requester);
    }
    const bool delivered = IMessage::dispatchToReceivers(receivers, target);
    state.lastSet = mSet;
    return delivered;
}

bool CMsgUMSDisableStart::isStartDisabled()
{
    BTI::CScopedLock guard(channel().getLock());
    return prohibitions().lastSet;
}

std::uint32_t CMsgUMSDisableStart::getDisableStartReceiverCount() { return channel().getReceiverCount(); }

} // namespace UMSI
