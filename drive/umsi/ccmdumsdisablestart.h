#pragma once

#include "drive/umsi/cmsgumsdisablestartresult.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace UMSI {

// Disable true prohibits the motor start for the session until the session
// runs it with false (or ends) and waits for the drive's answer; false
// withdraws the prohibition at once.
class CCmdUMSDisableStart : public CMDI::CTypedCmd<CCmdUMSDisableStart>, public CMsgUMSDisableStartResult::Receiver {
public:
    ZEL_COMMAND(CCmdUMSDisableStart)

    static auto attributes() { return std::make_tuple(CMDI::attribute("Disable", &CCmdUMSDisableStart::mDisable)); }

    CCmdUMSDisableStart();

    void doExecute() override;
    void onCancel() override { detachFromChannel(); }
    void onMessage(const CMsgUMSDisableStartResult& message) override;

    bool mDisable = false;

private:
    std::int32_t mRequestId = 0;
};

} // namespace UMSI
