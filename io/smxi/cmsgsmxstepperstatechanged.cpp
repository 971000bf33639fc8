#include "io/smxi/cmsgsmxstepperstatechanged.h"

#include "frame/bti/cscopedlock.h"

#include <map>

namespace SMXI {

namespace {

    using TLastMessages = std::map<std::string, CMsgSMXStepperStateChanged::TRef>;

    // Built after the class's pool and channel, so that it is gone at exit
    // before the pool checks that every message came back.
    TLastMessages& lastMessages()
    {
        CMsgSMXStepperStateChanged::channel();
        static TLastMessages messages;
        return messages;
    }

} // namespace

bool CMsgSMXStepperStateChanged::dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target)
{
    lastMessages()[mStepperName] = this;
    return IMessage::dispatchToReceivers(receivers, target);
}

CMsgSMXStepperStateChanged::TRef CMsgSMXStepperStateChanged::getLast(const std::string& stepperName)
{
    BTI::CScopedLock guard(channel().getLock());
    const TLastMessages& messages = lastMessages();
    const auto found = messages.find(stepperName);
    return found != messages.end() ? found->second : TRef();
}

std::size_t CMsgSMXStepperStateChanged::getStepperCount()
{
    BTI::CScopedLock guard(channel().getLock());
    return lastMessages().size();
}

} // namespace SMXI
