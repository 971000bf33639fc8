#pragma once

#include "parameters/pari/iparamobserver.h"
#include "swc/swc/cswcinoutoperation.h"

#include <cstdint>

namespace SWC {

// An input operation of the operation table: it takes a parameter (a change
// request, a changed value, an increment or a key function) and applies it.
// This base, the plain input operation, hands every parameter unchanged to
// the processor.
class CInOperation : public PARI::IParamObserver, public CSwcInOutOperation {
public:
    explicit CInOperation(ISewingController& controller);
    ~CInOperation() override = default;

    void notifyChange(PARI::CParameterPtr parameter) override;
    // The processor's control link plus the increment, within its limits.
    void onParameterIncrement(PARI::CParameterPtr parameter) override;
    // The operation's own work when its key function fires.
    virtual void execute() {}
    virtual bool notifyMachineStarted() { return true; }
    virtual bool notifyMachineStopped() { return true; }

    bool isXOffsetChangeAllowed() const;
    void clearDistributorMarkWhenStopped();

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
};

} // namespace SWC
