#include "usp/usp/uspregistration.h"

#include "usp/usp/cmsguspcombination.h"
#include "usp/usp/cuniversalsewingprocessormgr.h"

namespace USP {

void registerMessages() { CMsgUSPCombination::registerCreator(); }

void registerProcessorManager()
{
    if (USPI::IUniversalSewingProcessorMGR::getInstance() == nullptr)
        USPI::IUniversalSewingProcessorMGR::setInstance(new CUniversalSewingProcessorMGR());
}

} // namespace USP
