#pragma once

#include "messaging/msgi/imessage.h"
#include "trace/tcsi/ctracearea.h"

#include <string>

namespace EBYI {

// An own send line at Info: the sequence number, " >>> ", the sender's
// name, ": " and the text.
void traceSendLine(const MSGI::IMessage& message, TCSI::CTraceArea& area, const std::string& text);

} // namespace EBYI
