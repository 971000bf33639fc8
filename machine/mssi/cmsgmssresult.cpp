/*
 * Writes the answer's trace text, giving the state by name; a value outside the enum appears as
 * "Undefined".
 */
#include "machine/mssi/cmsgmssresult.h"

#include "machine/mssi/cmsgmssset.h"
#include "machine/mssi/cmsstrace.h"

#include <string>

namespace MSSI {

void CMsgMSSResult::traceSend(TCSI::CTraceArea& area)
{
    traceMSSMessage(
        *this, "CMsgMSSResult", "Id=" + std::to_string(mId) + " State=" + std::string(getStateName(mState)), area);
}

} // namespace MSSI
