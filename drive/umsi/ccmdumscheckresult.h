#pragma once

#include "drive/umsi/cumscmdcontext.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace UMSI {

// Checks the state of the session's last move against Result: at once when
// it already is; else TimeoutMs 0 fails, otherwise the next result decides
// (positive limits the wait).
class CCmdUMSCheckResult : public CMDI::CTypedCmd<CCmdUMSCheckResult>, public IUMSCmdContextCB {
public:
    ZEL_COMMAND(CCmdUMSCheckResult)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Result", &CCmdUMSCheckResult::mResult),
            CMDI::attribute("TimeoutMs", &CCmdUMSCheckResult::mTimeoutMs));
    }

    ~CCmdUMSCheckResult() override;

    void doExecute() override;
    void onTimeout() override;
    void onCancel() override { leaveContext(); }
    void onContextResult(std::int32_t state, std::int32_t reason) override;

    std::int32_t mResult = 0;
    std::int32_t mTimeoutMs = 0;

private:
    void leaveContext();

    CUMSCmdContext* mContext = nullptr;
};

} // namespace UMSI
