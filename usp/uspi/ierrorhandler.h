#pragma once

#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramid.h"
#include "usp/uspi/usperrors.h"

namespace USPI {

// What the user of the processor registers to hear of its errors and
// warnings. The processor's error manager calls only the (code, text)
// overloads, with the finished text; the others are there for reporters
// that talk to a handler directly.
class IErrorHandler {
public:
    virtual void doError(EError code, const char* text) = 0;
    virtual void doError(EError code, PARI::PARAM_ID paramId, const char* text) = 0;
    virtual void doError(EError code, PARI::PARAM_ID paramId) = 0;
    virtual void doError(EError code, const PARI::RcParamPtrConst& param) = 0;
    virtual void doError(EError code) = 0;
    virtual void doWarning(EWarning code, const char* text) = 0;
    virtual void doWarning(EWarning code, PARI::PARAM_ID paramId, const char* text) = 0;
    virtual void doWarning(EWarning code, PARI::PARAM_ID paramId) = 0;
    virtual void doWarning(EWarning code, const PARI::RcParamPtrConst& param) = 0;
    virtual void doWarning(EWarning code) = 0;

protected:
    // A handler is not deleted through this interface.
    ~IErrorHandler() = default;
};

} // namespace USPI
