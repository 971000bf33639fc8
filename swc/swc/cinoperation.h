#pragma once

#include "parameters/pari/iparamobserver.h"
#include "swc/swc/cswcinoutoperation.h"

#include <cstdint>

namespace PARI {
class IParameterSet;
}

namespace SWC {

class CSwcFunctionChainSecuring;

// An input operation of the operation table: it takes a parameter (a change
// request, a changed value, an increment or a key function) and applies it.
// This base, the plain input operation, hands every parameter unchanged to
// the processor.
class CInOperation : public PARI::IParamObserver, public CSwcInOutOperation {
public:
    explicit CInOperation(ISewingController& controller);
    ~CInOperation() override = default;

    void onParameterChanged(PARI::CParameterPtr parameter) override;
    // The processor's control link plus the increment, within its limits.
    void onParameterIncrement(PARI::CParameterPtr parameter) override;
    // The operation's own work when its key function fires.
    virtual void execute() {}
    virtual bool notifyMachineStarted() { return true; }
    virtual bool notifyMachineStopped() { return true; }

    bool isXOffsetChangeAllowed() const;
    void clearDistributorMarkWhenStopped();
    // Arms the chain with the set and starts it at the current pattern;
    // false when it was not started (cancelled while securing already
    // runs, or not in a sewing mode).
    bool startSecuringFunctionChain(CSwcFunctionChainSecuring* chain, PARI::IParameterSet& set, std::int32_t trigger);

protected:
    // To the processor for the combination on the Temp layer; forced
    // writes a value equal to the current one too. Nothing without a
    // processor.
    static void handToProcessor(const PARI::CParameterPtr& parameter, bool forced = false);
    // A request from outside may lack a value or carry one of another type
    // than its definition: false with a Warning that names the operation.
    static bool isUsableRequest(const PARI::CParameterPtr& parameter, const char* operation);
    // The request's bool; false with a Warning when it has none.
    static bool readBool(const PARI::CParameterPtr& parameter, bool& value, const char* operation);
    static bool readInt(const PARI::CParameterPtr& parameter, std::int32_t& value, const char* operation);
    // The controller's chains, null while it has none.
    CSwcFunctionChainSecuring* securingChain() const;
    // The processor's SEW_INSERT_SECURING_STITCHES of the combination:
    // false without a value, else whether it holds true.
    static bool readSecuringLink(bool& value);
};

} // namespace SWC
