/*
 * Writes the send line of messages that format their own text.
 */
#include "embroidery/ebyi/ebyimessagetrace.h"

#include "messaging/msgi/imsgsender.h"

namespace EBYI {

void traceSendLine(const MSGI::IMessage& message, TCSI::CTraceArea& area, const std::string& text)
{
    // Tested first, so that no line is put together for a disabled area.
    if (!area.isEnabled(TCSI::eTraceInfo))
        return;
    const MSGI::IMsgSender* sender = message.getSender();
    std::string line = " >>> ";
    line += sender != nullptr ? sender->getName() : std::string("???");
    line += ": " + text;
    auto writer = area.openLine(TCSI::eTraceInfo, TCSI::eKindDefault);
    writer->writeLong(static_cast<std::int32_t>(message.getSequenceNumber())).writeString(line);
}

} // namespace EBYI
