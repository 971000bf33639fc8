/*
 * Writes one outgoing trace line for a sent test message, and returns before opening the line when
 * info level is off.
 */
#include "links/srci/srcitrace.h"

#include "messaging/msgi/imessage.h"
#include "trace/tcsi/ctracearea.h"

namespace SRCI {

void traceSentMessage(TCSI::CTraceArea& area, MSGI::IMessage& message, const std::string& text)
{
    if (!area.isEnabled(TCSI::eTraceInfo))
        return;
    TCSI::TTraceLine line = area.openLine(TCSI::eTraceInfo, TCSI::eKindOut);
    line->writeText(" >>> ").writeText(message.getClassName()).writeText(": ").writeText(text.c_str());
}

} // namespace SRCI
