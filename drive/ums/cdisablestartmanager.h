#pragma once

#include "drive/ums/ipositionhelpers.h"
#include "drive/ums/umstrace.h"
#include "drive/umsi/cmsgumsdisablestart.h"
#include "drive/umsi/cmsgumsdisablestartresult.h"

namespace UMS {

// Start prohibitions of other components: a CMsgUMSDisableStart with Set
// true disables every start and is answered with State 1 when a start is
// under way, else 0.
class CDisableStartManager : public IDisableStartManager,
                             public UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartReceiver,
                             public UMSI::CMsgUMSDisableStartResult::CMsgUMSDisableStartResultSender {
public:
    CDisableStartManager()
        : mArea(getDisableStartArea())
    {
    }

    void onMessage(const UMSI::CMsgUMSDisableStart& message) override;
    // The start check: disabled, or else the start counts as under way.
    bool checkStart() override;
    void clearStartUnderWay() override { mStarted = false; }

    bool isDisabled() const { return mDisabled; }

private:
    // The gate's own area: it exists, and its level can be set, from the
    // gate's construction on.
    TCSI::CTraceArea& mArea;
    bool mDisabled = false;
    bool mStarted = false;
};

} // namespace UMS
