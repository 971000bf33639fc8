/*
 * Drives a securing chain and a back-kick chain as a pair: starts, cancels, stop positions and
 * machine stops go to both, and both are built on the same sewing controller and thread.
 */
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

bool CSwcFunctionChainController::startFunctionChains()
{
    const bool securing = mSecuring->startBehavior();
    // Both starts run before their results are combined, so a securing chain that fails to start
    // does not keep this one from starting.
    const bool backKick = mBackKick->startBehavior();
    return securing && backKick;
}

bool CSwcFunctionChainController::resetFunctionChains()
{
    mBackKick->receiveEvSwcCancelFunctionChainFootControllerBackKick();
    mSecuring->receiveEvSwcCancelFunctionChainSecuring();
    // Both chains have had their cancel by now; with no operations set the answer is false all the
    // same.
    return mOperations != nullptr && mOperations->releaseFunctionChainSecuring();
}

void CSwcFunctionChainController::receiveStopPositionReached()
{
    mSecuring->receiveEvSwcFunctionChainStopPositionReached();
    mBackKick->receiveEvSwcFunctionChainFootControllerBackKickStopPositionReached();
}

void CSwcFunctionChainController::receiveMachineStopped()
{
    mSecuring->receivEevSwcFunctionChainMachineStopped();
    mBackKick->receiveEvSwcFunctionChainFootControllerBackKickMachineStopped();
}

} // namespace SWC
