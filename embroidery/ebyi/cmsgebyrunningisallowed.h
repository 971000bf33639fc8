/*
 * Carries a single yes or no about embroidering, under the attribute name IsAllowed.
 */
#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace EBYI {

// Whether the machine may embroider now.
class CMsgEBYRunningIsAllowed : public MSGI::CTypedMessage<CMsgEBYRunningIsAllowed> {
public:
    ZEL_MESSAGE(CMsgEBYRunningIsAllowed)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        using M = CMsgEBYRunningIsAllowed;
        return std::make_tuple(MSGI::attribute("IsAllowed", &M::mIsAllowed));
    }

    bool getIsAllowed() const { return mIsAllowed; }

    // Starts as false, so permission has to be set explicitly.
    bool mIsAllowed = false;
};

} // namespace EBYI
