/*
 * Supplies the check command base with two tests of the wanted Activate value: one against the
 * last delivered request, one against an arriving message.
 */
#pragma once

#include "drive/umsi/cumscheckcmd.h"
#include "drive/ussi/cmsgussset.h"

namespace USSI {

// Waits until the last request to the upper-shaft security is Activate.
class CCmdUSSCheckSet : public UMSI::CUMSCheckCmd<CCmdUSSCheckSet, CMsgUSSSet, true> {
public:
    ZEL_COMMAND(CCmdUSSCheckSet)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("TimeoutMs", &CCmdUSSCheckSet::mTimeoutMs),
            CMDI::attribute("Activate", &CCmdUSSCheckSet::mActivate));
    }

    // Before any request the stored value is false, so waiting for false is met already.
    bool isExpected() const { return CMsgUSSSet::getLastActivate() == mActivate; }
    bool matches(const CMsgUSSSet& message) const { return message.mActivate == mActivate; }

    std::int32_t mTimeoutMs = 0;
    bool mActivate = false;
};

} // namespace USSI
