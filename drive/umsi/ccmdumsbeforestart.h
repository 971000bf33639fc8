#pragma once

#include "drive/umsi/cumsbeforestartparty.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace UMSI {

// Waits for the next motor start and holds it while CommandBeforeStart runs:
// the start goes on when that succeeds and is refused when it fails or
// TimeoutMs (positive) strikes first; 0 fails at once, negative waits
// without limit. Without a command the start goes on at once.
class CCmdUMSBeforeStart : public CMDI::CTypedSingleCmdHolder<CCmdUMSBeforeStart> {
public:
    ZEL_COMMAND(CCmdUMSBeforeStart)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("TimeoutMs", &CCmdUMSBeforeStart::mTimeoutMs),
            CMDI::attribute("CommandBeforeStart", &CCmdUMSBeforeStart::mCommandBeforeStart));
    }

    CCmdUMSBeforeStart();
    ~CCmdUMSBeforeStart() override;

    void doExecute() override;
    void onCancel() override;
    void onTimeout() override;

    CMDI::COwned<ICmd>& held() { return mCommandBeforeStart; }

    std::int32_t mTimeoutMs = 0;
    CMDI::COwned<ICmd> mCommandBeforeStart;

private:
    void onBeforeStart();
    void onNestedEnd(bool successful) override;

    CUMSBeforeStartParty mParty;
};

} // namespace UMSI
