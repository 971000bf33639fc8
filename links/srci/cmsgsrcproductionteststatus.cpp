/*
 * Builds the trace text of a production test status and passes it to the shared writer of send
 * lines.
 */
#include "links/srci/cmsgsrcproductionteststatus.h"

#include "frame/symi/erunmodes.h"
#include "links/srci/srcitrace.h"

namespace SRCI {

std::string CMsgSRCProductionTestStatus::describeStatus() const
{
    static constexpr const char* kStatus[] = { "eStatusNotYetDone", "eStatusPassed", "eStatusFailed" };
    // A step outside the sub-mode table has no name to show.
    const char* test = SYMI::getSubModeName(static_cast<SYMI::ESYMISubModes>(mTest));
    std::string text = "Test: ";
    text += test != nullptr ? test : "???";
    text += "  Enabled: ";
    text += mIsEnabled ? "True" : "False";
    text += "  Status: ";
    // Guards the table index: 1 appends eStatusPassed, while 9 or a negative value appends nothing
    // and the text ends after the label.
    if (mStatus >= 0 && mStatus < 3)
        text += kStatus[mStatus];
    return text;
}

void CMsgSRCProductionTestStatus::traceSend(TCSI::CTraceArea& area) { traceSentMessage(area, *this, describeStatus()); }

} // namespace SRCI
