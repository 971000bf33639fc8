#include "machine/mssi/cmsstrace.h"

#include "messaging/msgi/imessage.h"
#include "messaging/msgi/imsgsender.h"
#include "trace/tcsi/ctracearea.h"

namespace MSSI {

void traceMSSMessage(MSGI::IMessage& message, const char* className, const std::string& text, TCSI::CTraceArea& area)
{
    if (!area.isEnabled(TCSI::eTraceInfo))
        return;
    MSGI::IMsgSender* sender = message.getSender();
    // One text item, so that readers of the record see the line whole.
    const std::string head = std::to_string(message.getSequenceNumber()) + " >>> "
        + (sender != nullptr ? sender->getName() : std::string("???")) + ": ";
    auto line = area.openLine(TCSI::eTraceInfo, TCSI::eKindOut);
    line->writeString(head + " " + className + " " + text);
}

} // namespace MSSI
