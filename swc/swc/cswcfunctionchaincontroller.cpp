#include "swc/swc/cswcfunctionchaincontroller.h"

#include "swc/swc/iswcoperations.h"
#include "swc/swc/swcevents.h"

namespace SWC {

CSwcFunctionChainController::CSwcFunctionChainController(ISewingController& controller, OMThread* thread)
    : mSecuring(std::make_unique<CSwcFunctionChainSecuring>(controller, thread))
    , mBackKick(std::make_unique<CSwcFunctionChainFootControllerBackKick>(controller, thread))
{
}

CSwcFunctionChainController::~CSwcFunctionChainController() = default;

bool CSwcFunctionChainController::startBehavior()
{
    const bool securing = mSecuring->startBehavior();
    const bool backKick = mBackKick->startBehavior();
    return securing && backKick;
}

void CSwcFunctionChainController::resetChains()
{
    mBackKick->receiveEvSwcCancelFunctionChainFootControllerBackKick();
    mSecuring->receiveEvSwcCancelFunctionChainSecuring();
}

void CSwcFunctionChainController::breakStep()
{
    mSecuring->receiveEvSwcFunctionChainStopPositionReached();
    mBackKick->receiveEvSwcFunctionChainFootControllerBackKickStopPositionReached();
}

void CSwcFunctionChainController::machineStopped()
{
    mSecuring->receiveEvSwcFunctionChainMachineStopped();
    mBackKick->receiveEvSwcFunctionChainFootControllerBackKickMachineStopped();
}

} // namespace SWC
