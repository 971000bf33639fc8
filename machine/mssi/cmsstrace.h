#pragma once

#include <string>

namespace MSGI {
class IMessage;
}

namespace TCSI {
class CTraceArea;
}

namespace MSSI {

// The send line of the speed messages: "<seq> >>> <sender>: " then " <class>
// " and the text, at Info.
void traceMSSMessage(MSGI::IMessage& message, const char* className, const std::string& text, TCSI::CTraceArea& area);

} // namespace MSSI
