#pragma once

#include "swc/swci/cmsgswcexception.h"
#include "usp/uspi/ierrorhandler.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace SWC {

// The processor's error sink: every report becomes one exception message
// for the sewing screens, and an Info line of its text. While the message
// pool has no room the reports are counted instead: the first of a burst
// and, once there is room again, their number are each a Warning.
class CSwcErrorHandler : public USPI::IErrorHandler, public SWCI::CMsgSWCException::CMsgSWCExceptionSender {
public:
    CSwcErrorHandler() = default;
    virtual ~CSwcErrorHandler();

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

    // The reports not sent since the pool was last found full.
    std::int32_t getDroppedCount() const { return mDropped.load(); }

private:
    void sendText(const char* level, const char* text);
    void reportDropped();

    std::atomic<std::int32_t> mDropped { 0 };
};

} // namespace SWC
