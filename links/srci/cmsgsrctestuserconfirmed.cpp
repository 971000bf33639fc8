/*
 * Traces a sent confirmation as OK or Cancelled, or with empty text for a value outside the table.
 */
#include "links/srci/cmsgsrctestuserconfirmed.h"

#include "links/srci/srcitrace.h"

namespace SRCI {

void CMsgSRCTestUserConfirmed::traceSend(TCSI::CTraceArea& area)
{
    static constexpr const char* kTexts[] = { "OK", "Cancelled" };
    traceSentMessage(area, *this, mConfirmation >= 0 && mConfirmation < 2 ? kTexts[mConfirmation] : "");
}

} // namespace SRCI
