#pragma once

#include <cstdint>
#include <string>

namespace TCSI {
class CTraceArea;
}

namespace MSGI {
class IMessage;
}

namespace SRCI {

// The send line of a test message: " >>> ", the class name, ": " and the
// text of its value.
void traceSentMessage(TCSI::CTraceArea& area, MSGI::IMessage& message, const std::string& text);

} // namespace SRCI
