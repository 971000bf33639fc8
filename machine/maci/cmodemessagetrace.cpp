/*
 * Writes the trace line shared by the traceSend overrides of the mode messages, turning the two
 * mode numbers into readable text.
 */
#include "machine/maci/cmodemessagetrace.h"

#include "frame/symi/erunmodes.h"
#include "messaging/msgi/imessage.h"
#include "messaging/msgi/imsgsender.h"
#include "trace/tcsi/ctracearea.h"

#include <string>

namespace MACI {

void traceModeMessage(MSGI::IMessage& message, std::int32_t runMode, std::int32_t subMode, TCSI::CTraceArea& area)
{
    // Tested first, so that a disabled area costs neither a sender lookup nor the building of the
    // text.
    if (!area.isEnabled(TCSI::eTraceInfo))
        return;
    MSGI::IMsgSender* sender = message.getSender();
    auto line = area.openLine(TCSI::eTraceInfo, TCSI::eKindOut);
    line->writeLong(static_cast<std::int32_t>(message.getSequenceNumber()))
        .writeText(" >>> ")
        .writeString(sender != nullptr ? sender->getName() : std::string("???"))
        .writeText(": ")
        .writeString(
            SYMI::getRunModeText(static_cast<SYMI::ERunModes>(runMode), static_cast<SYMI::ESYMISubModes>(subMode)));
}

} // namespace MACI
