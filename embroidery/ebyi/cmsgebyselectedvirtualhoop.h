#pragma once

#include "frame/mmu/crcptr.h"
#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace EBYI {

// The hoop definition the operator chose on screen for the physical hoop of
// a hardware id. Nobody receives it: the module hoop and the hoop list of
// the message boxes read the latest one, which the channel keeps.
class CMsgEBYSelectedVirtualHoop : public MSGI::CTypedMessage<CMsgEBYSelectedVirtualHoop> {
public:
    ZEL_MESSAGE(CMsgEBYSelectedVirtualHoop)
    static constexpr std::uint16_t kPoolSize = 100;
    static constexpr bool kKeptByChannel = true;

    static auto attributes()
    {
        using M = CMsgEBYSelectedVirtualHoop;
        return std::make_tuple(
            MSGI::attribute("HardwareId", &M::mHardwareId), MSGI::attribute("ObjectId", &M::mObjectId));
    }

    // The latest published one, counted, taken under the channel's lock;
    // none before the first.
    static MMU::CRcPtr<const CMsgEBYSelectedVirtualHoop> getLastMessage();

    std::uint32_t getHardwareId() const { return mHardwareId; }
    std::uint16_t getObjectId() const { return mObjectId; }

    std::uint32_t mHardwareId = 0;
    std::uint16_t mObjectId = 0;
};

} // namespace EBYI
