/*
 * Holds the EEPROM archive's writes from a save request's first dispatch until the message is
 * destroyed; the flag pairs one hold with one release, however often it is dispatched.
 */
#include "parameters/pari/cmsgparsaveparametersettings.h"

#include "parameters/pari/cparametereepromarchive.h"

namespace PARI {

CMsgPARSaveParameterSettings::~CMsgPARSaveParameterSettings()
{
    if (mHolding)
        CParameterEEPromArchive::releaseWrites();
}

bool CMsgPARSaveParameterSettings::dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target)
{
    if (!mHolding) {
        mHolding = true;
        CParameterEEPromArchive::holdWrites();
    }
    return IMessage::dispatchToReceivers(receivers, target);
}

} // namespace PARI
