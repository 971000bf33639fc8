#pragma once

#include "drive/umsi/cumscmdwindowcontext.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace UMSI {

// Waits until the shaft enters (InWindow true) or leaves any window the
// session watches together; a positive TimeoutMs limits the wait, else it
// has none.
class CCmdUMSContextWindowReached : public CMDI::CTypedCmd<CCmdUMSContextWindowReached>, public IUMSCmdWindowContextCB {
public:
    ZEL_COMMAND(CCmdUMSContextWindowReached)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("InWindow", &CCmdUMSContextWindowReached::mInWindow),
            CMDI::attribute("TimeoutMs", &CCmdUMSContextWindowReached::mTimeoutMs));
    }

    ~CCmdUMSContextWindowReached() override;

    void doExecute() override;
    void onTimeout() override;
    void onCancel() override { leaveContext(); }
    void onContextWindow(bool inWindow) override;

    bool mInWindow = false;
    std::int32_t mTimeoutMs = 0;

private:
    void leaveContext();

    CUMSCmdWindowContext* mContext = nullptr;
};

} // namespace UMSI
