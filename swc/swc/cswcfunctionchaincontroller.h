/*
 * Hands out the two chains twice, as base-class pointers for users of the interface and with their
 * concrete types, and all of these pointers are valid only as long as this controller lives.
 */
#pragma once

#include "swc/swc/cswcfunctionchain.h"
#include "swc/swc/iswcfunctionchaincontroller.h"

#include <memory>

class OMThread;

namespace SWC {

// Owns the securing chain and the back-kick chain; the controller's one way
// to them.
class CSwcFunctionChainController : public ISwcFunctionChainController {
public:
    CSwcFunctionChainController(ISewingController& controller, OMThread* thread);
    ~CSwcFunctionChainController() override;

    bool startFunctionChains() override;
    void setOperations(ISwcOperations* operations) override { mOperations = operations; }
    bool resetFunctionChains() override;
    CSwcFunctionChain* getFootControllerBackKickChain() override { return mBackKick.get(); }
    CSwcFunctionChain* getSecuringChain() override { return mSecuring.get(); }
    // Answers at once, without asking either chain.
    bool finishTieUp() override { return true; }
    void receiveStopPositionReached() override;
    void receiveMachineStopped() override;

    CSwcFunctionChainSecuring* getSecuring() const { return mSecuring.get(); }
    CSwcFunctionChainFootControllerBackKick* getBackKick() const { return mBackKick.get(); }

private:
    std::unique_ptr<CSwcFunctionChainSecuring> mSecuring;
    std::unique_ptr<CSwcFunctionChainFootControllerBackKick> mBackKick;
    // Borrowed, never deleted here; null until setOperations is called, so resetFunctionChains
    // tests it before use.
    ISwcOperations* mOperations = nullptr;
};

} // namespace SWC
