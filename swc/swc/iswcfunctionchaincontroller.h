#pragma once

#include "swc/swc/aswcobject.h"

namespace SWC {

class CSwcFunctionChain;
class ISwcOperations;

// What the controller asks of its function-chain controller.
class ISwcFunctionChainController : public ASwcObject {
public:
    // Starts both chains; false when one does not start.
    virtual bool startFunctionChains() = 0;
    virtual void setOperations(ISwcOperations* operations) = 0;
    // Cancels the back-kick chain, then the securing chain; then the
    // operation table releases the securing chain's input, whose answer it
    // gives.
    virtual bool resetFunctionChains() = 0;
    virtual CSwcFunctionChain* getFootControllerBackKickChain() = 0;
    virtual CSwcFunctionChain* getSecuringChain() = 0;
    // The back-kick chain's answer at the end of a tie-up.
    virtual bool finishTieUp() = 0;
    // The controller released a reached break.
    virtual void receiveStopPositionReached() = 0;
    virtual void receiveMachineStopped() = 0;
};

} // namespace SWC
