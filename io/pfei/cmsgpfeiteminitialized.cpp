#include "io/pfei/cmsgpfeiteminitialized.h"

#include "frame/bti/cscopedlock.h"
#include "messaging/msgi/imsgreceiverlist.h"

#include <unordered_map>
#include <vector>

namespace PFEI {

using CReceiver = CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver;

namespace {

    // The filters by receiver address, under the channel's lock: the
    // publishing thread never reads a receiver object, whose constructor or
    // destructor may be running on its own thread meanwhile.
    std::unordered_map<const MSGI::IMsgReceiver*, std::string>& filters()
    {
        static auto* table = new std::unordered_map<const MSGI::IMsgReceiver*, std::string>();
        return *table;
    }

    bool passes(const MSGI::IMsgReceiver* receiver, const std::string& itemId)
    {
        const auto found = filters().find(receiver);
        return found == filters().end() || found->second == itemId;
    }

} // namespace

CReceiver::~CMsgPFEItemInitializedReceiver()
{
    BTI::CScopedLock guard(CMsgPFEItemInitialized::channel().getLock());
    filters().erase(this);
}

void CReceiver::onMessage(const CMsgPFEItemInitialized& message) { onInitialized(message); }

void CReceiver::onInitialized(const CMsgPFEItemInitialized& message)
{
    onItemInitialized(
        message.mItemId, message.mItemType, message.mOutput, message.mDescription, message.mValue, message.mFactor);
}

void CReceiver::onItemInitialized(const std::string&, std::uint32_t, bool, const std::string&, double, double) {}

void CReceiver::setItemIdFilter(const std::string& itemId)
{
    BTI::CScopedLock guard(CMsgPFEItemInitialized::channel().getLock());
    if (itemId.empty())
        filters().erase(this);
    else
        filters()[this] = itemId;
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
        if (!receivers.contains(receiver) || !passes(receiver, mItemId))
            continue;
        if (receiver->accept(*this))
            accepted = true;
    }
    return accepted;
}

} // namespace PFEI
