#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace ASLI {

// The stitch length in µm the foot is to regulate to.
class CMsgASLSetStitchLength : public MSGI::CTypedMessage<CMsgASLSetStitchLength> {
public:
    ZEL_MESSAGE(CMsgASLSetStitchLength)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("StitchLength", &CMsgASLSetStitchLength::mStitchLength));
    }

    std::uint32_t mStitchLength = 0;
};

} // namespace ASLI
