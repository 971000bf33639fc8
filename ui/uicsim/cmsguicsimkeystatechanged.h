#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace UICSim {

// A machine key of the simulator's control panel went down or came up.
// Only its sender makes instances: the class is not in the message factory.
class CMsgUICSimKeyStateChanged : public MSGI::CTypedMessage<CMsgUICSimKeyStateChanged> {
public:
    ZEL_MESSAGE(CMsgUICSimKeyStateChanged)

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("KeyCode", &CMsgUICSimKeyStateChanged::mKeyCode, false),
            MSGI::attribute("PressedState", &CMsgUICSimKeyStateChanged::mPressedState, false));
    }

    std::uint16_t mKeyCode = 0;
    bool mPressedState = false;
};

} // namespace UICSim
