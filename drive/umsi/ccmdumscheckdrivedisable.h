#pragma once

#include "drive/umsi/cmsgumsdisablestart.h"
#include "drive/umsi/cumscheckcmd.h"

namespace UMSI {

// Waits until the motor start is prohibited (Set true) or free (false).
class CCmdUMSCheckDriveDisable : public CUMSCheckCmd<CCmdUMSCheckDriveDisable, CMsgUMSDisableStart> {
public:
    ZEL_COMMAND(CCmdUMSCheckDriveDisable)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("TimeoutMs", &CCmdUMSCheckDriveDisable::mTimeoutMs),
            CMDI::attribute("Set", &CCmdUMSCheckDriveDisable::mSet));
    }

    bool isExpected() const { return CMsgUMSDisableStart::isStartDisabled() == mSet; }
    bool matches(const CMsgUMSDisableStart& message) const { return message.mSet == mSet; }

    std::int32_t mTimeoutMs = 0;
    bool mSet = false;
};

} // namespace UMSI
