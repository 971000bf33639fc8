#include "messaging/spds/spdsevents.h"

#include "messaging/spds/cspddatagramm.h"

namespace SPDS {

evSPDSend::evSPDSend(CSpdDatagramm* datagramm)
    : datagramm_(datagramm)
{
}

evSPDSend::~evSPDSend()
{
    delete datagramm_;
}

CSpdDatagramm* evSPDSend::take()
{
    CSpdDatagramm* d = datagramm_;
    datagramm_ = nullptr;
    return d;
}

} // namespace SPDS
