#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace NBCI {

// Which of the present, the next and the last stitch are skipped.
class CMsgNBCSkipStitch : public MSGI::CTypedMessage<CMsgNBCSkipStitch> {
public:
    ZEL_MESSAGE(CMsgNBCSkipStitch)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        using M = CMsgNBCSkipStitch;
        return std::make_tuple(MSGI::attribute("Actual", &M::mActual), MSGI::attribute("Next", &M::mNext),
            MSGI::attribute("Last", &M::mLast));
    }

    bool mActual = false;
    bool mNext = false;
    bool mLast = false;
};

} // namespace NBCI
