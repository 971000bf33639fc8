#pragma once

#include "swc/swc/aswcobject.h"

namespace SWC {

class CSwcFunctionChain;
class ISwcOperations;

// What the controller asks of its function-chain controller.
class ISwcFunctionChainController : public ASwcObject {
public:
    // Starts both chains; false when one does not start.
    virtual bool startBehavior() = 0;
    virtual void setOperations(ISwcOperations* operations) = 0;
    // The back-kick chain, then the securing chain.
    virtual void resetChains() = 0;
    virtual CSwcFunctionChain* getFootControllerBackKickChain() = 0;
    virtual CSwcFunctionChain* getSecuringChain() = 0;
    // The back-kick chain's answer at the end of a tie-up.
    virtual bool finishTieUp() = 0;
    virtual void breakStep() = 0;
    virtual void machineStopped() = 0;
};

} // namespace SWC
