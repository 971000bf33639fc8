#pragma once

#include "frame/mmu/crcptr.h"
#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace EBYI {

// The error code of the embroidery module, as the module commands last read
// it. Nobody receives it: the commands read the latest one.
class CMsgEBYErrorCode : public MSGI::CTypedMessage<CMsgEBYErrorCode> {
public:
    ZEL_MESSAGE(CMsgEBYErrorCode)
    static constexpr std::uint16_t kPoolSize = 32;
    static constexpr bool kKeptByChannel = true;

    static auto attributes()
    {
        using M = CMsgEBYErrorCode;
        return std::make_tuple(MSGI::attribute("ErrorCode", &M::mErrorCode));
    }

    // The latest published one, counted, taken under the channel's lock;
    // none before the first.
    static MMU::CRcPtr<const CMsgEBYErrorCode> getLastMessage();

    std::int32_t getErrorCode() const { return mErrorCode; }

    std::int32_t mErrorCode = 0;
};

} // namespace EBYI
