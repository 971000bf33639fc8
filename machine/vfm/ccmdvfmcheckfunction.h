#pragma once

#include "machine/vfm/ivirtualfunctioncb.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <memory>

namespace VFM {

class CKeyCodeHandler;

// TimeoutMs 0: whether the function is active now. Otherwise waits until
// it fires, a positive TimeoutMs limiting the wait.
class CCmdVFMCheckFunction : public CMDI::CTypedCmd<CCmdVFMCheckFunction>, public IVirtualFunctionCB {
public:
    ZEL_COMMAND(CCmdVFMCheckFunction)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("TimeoutMs", &CCmdVFMCheckFunction::mTimeoutMs),
            CMDI::attribute("FunctionId", &CCmdVFMCheckFunction::mFunctionId));
    }

    CCmdVFMCheckFunction();
    ~CCmdVFMCheckFunction() override;

    void doExecute() override;
    void onTimeout() override;
    void onCancel() override;
    void onVirtualFunction() override;

    std::int32_t mTimeoutMs = 0;
    std::int32_t mFunctionId = 0;

private:
    void unregister();

    // Made on the session's thread at the first run.
    std::unique_ptr<CKeyCodeHandler> mHandler;
};

} // namespace VFM
