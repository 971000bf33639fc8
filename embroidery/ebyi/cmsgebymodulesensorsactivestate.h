#pragma once

#include "frame/mmu/crcptr.h"
#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace EBYI {

// Whether the module's X and Y axis sensors are active. The calibration
// permission reads the latest one.
class CMsgEBYModuleSensorsActiveState : public MSGI::CTypedMessage<CMsgEBYModuleSensorsActiveState> {
public:
    ZEL_MESSAGE(CMsgEBYModuleSensorsActiveState)
    static constexpr std::uint16_t kPoolSize = 32;
    static constexpr bool kKeptByChannel = true;

    static auto attributes()
    {
        using M = CMsgEBYModuleSensorsActiveState;
        return std::make_tuple(MSGI::attribute("XAxisSensorIsActivated", &M::mXAxisSensorIsActivated),
            MSGI::attribute("YAxisSensorIsActivated", &M::mYAxisSensorIsActivated));
    }

    // The latest published one, counted, taken under the channel's lock;
    // none before the first.
    static MMU::CRcPtr<const CMsgEBYModuleSensorsActiveState> getLastMessage();

    bool getXAxisSensorIsActivated() const { return mXAxisSensorIsActivated; }
    bool getYAxisSensorIsActivated() const { return mYAxisSensorIsActivated; }

    bool mXAxisSensorIsActivated = false;
    bool mYAxisSensorIsActivated = false;
};

} // namespace EBYI
