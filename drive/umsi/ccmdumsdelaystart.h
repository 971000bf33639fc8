#pragma once

#include "drive/umsi/cumsbeforestartparty.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace UMSI {

// Runs Commands and holds every motor start until they end: the start goes
// on when they succeed and is refused when they fail or TimeoutMs (positive,
// counted from the start's request) strikes. With TimeoutMs 0 a start fails
// the command at once, yet the start still waits for Commands.
class CCmdUMSDelayStart : public CMDI::CTypedSingleCmdHolder<CCmdUMSDelayStart> {
public:
    ZEL_COMMAND(CCmdUMSDelayStart)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("TimeoutMs", &CCmdUMSDelayStart::mTimeoutMs),
            CMDI::attribute("Commands", &CCmdUMSDelayStart::mCommands));
    }

    CCmdUMSDelayStart();
    ~CCmdUMSDelayStart() override;

    void doExecute() override;
    void onCancel() override;
    void onTimeout() override;

    CMDI::COwned<ICmd>& held() { return mCommands; }

    std::int32_t mTimeoutMs = 0;
    CMDI::COwned<ICmd> mCommands;

private:
    void onBeforeStart();
    void onNestedEnd(bool successful) override;

    CUMSBeforeStartParty mParty;
};

} // namespace UMSI
