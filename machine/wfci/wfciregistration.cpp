#include "machine/wfci/wfciregistration.h"

#include "machine/wfci/cmsgwfcacceptnewfootcontrol.h"
#include "machine/wfci/cmsgwfcnewfootcontroldetected.h"
#include "machine/wfci/cmsgwfcnewfootcontrolpedalpressed.h"
#include "machine/wfci/cmsgwfcrejectallfeetcontrols.h"

namespace WFCI {

void registerMessages()
{
    CMsgWFCAcceptNewFootControl::registerCreator();
    CMsgWFCNewFootControlDetected::registerCreator();
    CMsgWFCNewFootControlPedalPressed::registerCreator();
    CMsgWFCRejectAllFeetControls::registerCreator();
}

} // namespace WFCI
