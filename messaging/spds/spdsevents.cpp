/*
 * Hands a datagram out of its event: take() clears the pointer, so the destructor then deletes
 * null and a second take() returns null.
 */
#include "messaging/spds/spdsevents.h"

#include "messaging/spds/cspddatagramm.h"

namespace SPDS {

evSPDSend::evSPDSend(CSpdDatagramm* datagramm)
    : mDatagramm(datagramm)
{
}

evSPDSend::~evSPDSend() { delete mDatagramm; }

CSpdDatagramm* evSPDSend::take()
{
    CSpdDatagramm* d = mDatagramm;
    mDatagramm = nullptr;
    return d;
}

} // namespace SPDS
