/*
 * Turns a delivered message into an exception for the manager before its receivers see it.
 */
#include "frame/exmi/cmsgexmthrowexception.h"

#include "frame/exmi/exceptions.h"
#include "frame/exmi/exmiregistration.h"
#include "frame/exmi/iexmmgr.h"

namespace EXMI {

bool CMsgEXMThrowException::dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target)
{
    // Without a manager no exception is raised, but the message still goes to its receivers.
    if (IExmMGR* manager = IExmMGR::peekInstance())
        manager->raiseException(new CZEL_Info(mID, mSeverity, mInfo));
    return MSGI::CTypedMessage<CMsgEXMThrowException>::dispatchToReceivers(receivers, target);
}

void registerMessages() { CMsgEXMThrowException::registerCreator(); }

} // namespace EXMI
