/*
 * Registers the creators of the send and receive message classes in one call.
 */
#include "messaging/spds/spdsregistration.h"

#include "messaging/spds/cmsgspdreceive.h"
#include "messaging/spds/cmsgspdsend.h"

namespace SPDS {

void registerMessages()
{
    CMsgSPDSend::registerCreator();
    CMsgSPDReceive::registerCreator();
}

} // namespace SPDS
