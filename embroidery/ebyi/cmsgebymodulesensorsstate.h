/*
 * Carries one flag for each of the two sensors, tied to the attribute names XSensorIsOk and
 * YSensorIsOk.
 */
#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace EBYI {

// Whether the module's X and Y sensors are in order.
class CMsgEBYModuleSensorsState : public MSGI::CTypedMessage<CMsgEBYModuleSensorsState> {
public:
    ZEL_MESSAGE(CMsgEBYModuleSensorsState)
    static constexpr std::uint16_t kPoolSize = 100;

    static auto attributes()
    {
        using M = CMsgEBYModuleSensorsState;
        return std::make_tuple(
            MSGI::attribute("XSensorIsOk", &M::mXSensorIsOk), MSGI::attribute("YSensorIsOk", &M::mYSensorIsOk));
    }

    bool getXSensorIsOk() const { return mXSensorIsOk; }
    bool getYSensorIsOk() const { return mYSensorIsOk; }

    // Both start as false, so a message left unfilled reports the sensors as not in order.
    bool mXSensorIsOk = false;
    bool mYSensorIsOk = false;
};

} // namespace EBYI
