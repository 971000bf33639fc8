#pragma once

#include <cstdint>

namespace MSGI {
class IMessage;
}

namespace TCSI {
class CTraceArea;
}

namespace MACI {

// The send line of the messages that carry a system mode: "<seq> >>>
// <sender>: <mode text>", at Info, in place of the attribute list.
void traceModeMessage(MSGI::IMessage& message, std::int32_t runMode, std::int32_t subMode, TCSI::CTraceArea& area);

} // namespace MACI
