/*
 * Carries a request to turn the shaft to one named window, with a second window and speed for
 * slowing down, as plain fields plus the table that names them for serialising.
 */
#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace UMSI {

// The same move with a window at which the shaft slows down to
// DecelerationSpeed. Made by class name.
class CMsgUMSMoveToWindowFast : public MSGI::CTypedMessage<CMsgUMSMoveToWindowFast> {
public:
    ZEL_MESSAGE(CMsgUMSMoveToWindowFast)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        // Each entry ties a serialised name to a member. A new field needs its own entry here, or
        // this table does not carry it.
        return std::make_tuple(MSGI::attribute("WindowName", &CMsgUMSMoveToWindowFast::mWindowName, false),
            MSGI::attribute("SoftStop", &CMsgUMSMoveToWindowFast::mSoftStop, false),
            MSGI::attribute("Direction", &CMsgUMSMoveToWindowFast::mDirection, false),
            MSGI::attribute("Rotations", &CMsgUMSMoveToWindowFast::mRotations, false),
            MSGI::attribute("Speed", &CMsgUMSMoveToWindowFast::mSpeed, false),
            MSGI::attribute("DecelerationWindowName", &CMsgUMSMoveToWindowFast::mDecelerationWindowName, false),
            MSGI::attribute("DecelerationSpeed", &CMsgUMSMoveToWindowFast::mDecelerationSpeed, false));
    }

    std::string mWindowName;
    bool mSoftStop = false;
    std::int32_t mDirection = 0;
    // The numbers start at 0 and the names empty, so a message made by class name holds defined
    // values before its attributes are filled in.
    std::uint32_t mRotations = 0;
    std::uint32_t mSpeed = 0;
    std::string mDecelerationWindowName;
    std::uint32_t mDecelerationSpeed = 0;
};

} // namespace UMSI
