/*
 * Hands the command to the handler's slot and appends its name to the trace text, without a label:
 * 1 adds "eStep", 5 adds "invalid command".
 */
#include "messaging/msbi/cmsgsrccommand.h"

#include "messaging/msbi/imsghandler.h"

namespace MSBI {

void CMsgSrcCommand::dispatchTo(IMsgHandler& handler) { handler.onMsgSrcCommand(*this); }

void CMsgSrcCommand::traceDetails(std::string& text) const
{
    switch (mCommand) {
    case eStart:
        text += "eStart";
        break;
    case eStep:
        text += "eStep";
        break;
    case eStop:
        text += "eStop";
        break;
    default:
        text += "invalid command";
        break;
    }
}

} // namespace MSBI
