/*
 * Delivers the operator's answer to its slot and names it in the trace text. A value other than 0
 * or 1 leaves just the label.
 */
#include "messaging/msbi/cmsgptuserconfirmed.h"

#include "messaging/msbi/imsghandler.h"

namespace MSBI {

void CMsgPTUserConfirmed::dispatchTo(IMsgHandler& handler) { handler.onMsgPTUserConfirmed(*this); }

void CMsgPTUserConfirmed::traceDetails(std::string& text) const
{
    text += " Confirmation: ";
    if (mConfirmation == eConfirmedOK)
        text += "eConfirmedOK";
    else if (mConfirmation == eConfirmedCancelled)
        text += "eConfirmedCancelled";
}

} // namespace MSBI
