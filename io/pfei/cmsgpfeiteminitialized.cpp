#include "io/pfei/cmsgpfeiteminitialized.h"

#include "frame/bti/cscopedlock.h"
#include "messaging/msgi/imsgreceiverlist.h"

#include <vector>

namespace PFEI {

using CReceiver = CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver;

void CReceiver::onMessage(const CMsgPFEItemInitialized& message)
{
    onItemInitialized(
        message.mItemId, message.mItemType, message.mOutput, message.mDescription, message.mValue, message.mFactor);
}

void CReceiver::onItemInitialized(const std::string&, std::uint32_t, bool, const std::string&, double, double) {}

void CReceiver::setItemIdFilter(const std::string& itemId)
{
    BTI::CScopedLock guard(CMsgPFEItemInitialized::channel().getLock());
    mFilter = itemId;
}

std::string CReceiver::getItemIdFilter() const
{
    BTI::CScopedLock guard(CMsgPFEItemInitialized::channel().getLock());
    return mFilter;
}

bool CMsgPFEItemInitialized::dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target)
{
    // Over the receivers listed when the walk began: a handler called
    // directly may leave the channel meanwhile.
    std::vector<MSGI::IMsgReceiver*> walk;
    for (std::uint32_t i = 0; i < receivers.getCount(); ++i)
        if (target == nullptr || receivers.at(i) == target)
            walk.push_back(receivers.at(i));
    bool accepted = false;
    for (MSGI::IMsgReceiver* receiver : walk) {
        if (!receivers.contains(receiver))
            continue;
        const auto* typed = dynamic_cast<const CReceiver*>(receiver);
        if (typed != nullptr && !typed->passes(mItemId))
            continue;
        if (receiver->accept(*this))
            accepted = true;
    }
    return accepted;
}

} // namespace PFEI
