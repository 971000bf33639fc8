#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <string>

namespace UICI {

// A text input injected into the screen; made by class name only.
class CMsgUICInput : public MSGI::CTypedMessage<CMsgUICInput> {
public:
    ZEL_MESSAGE(CMsgUICInput)
    static auto attributes() { return std::make_tuple(MSGI::attribute("Text", &CMsgUICInput::mText)); }
    std::string mText;
};

} // namespace UICI
