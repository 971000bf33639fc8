#pragma once

#include "swc/swci/cmsgswcexception.h"
#include "usp/uspi/ierrorhandler.h"

namespace SWC {

// The processor's error sink: every report becomes one exception message
// for the sewing screens. Messages are dropped while their pool is empty.
class CSwcErrorHandler : public USPI::IErrorHandler, public SWCI::CMsgSWCException::CMsgSWCExceptionSender {
public:
    CSwcErrorHandler() = default;
    virtual ~CSwcErrorHandler() = default;

    void doError(USPI::EError code, const char* text) override;
    void doError(USPI::EError code, PARI::PARAM_ID paramId, const char* text) override;
    void doError(USPI::EError code, PARI::PARAM_ID paramId) override;
    void doError(USPI::EError code, const PARI::RcParamPtrConst& param) override;
    void doError(USPI::EError code) override;
    void doWarning(USPI::EWarning code, const char* text) override;
    void doWarning(USPI::EWarning code, PARI::PARAM_ID paramId, const char* text) override;
    void doWarning(USPI::EWarning code, PARI::PARAM_ID paramId) override;
    void doWarning(USPI::EWarning code, const PARI::RcParamPtrConst& param) override;
    void doWarning(USPI::EWarning code) override;

private:
    void sendText(const char* level, const char* text);
};

} // namespace SWC
