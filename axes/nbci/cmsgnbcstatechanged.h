#pragma once

#include "frame/bti/cscopedlock.h"
#include "frame/mmu/crcptr.h"
#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace NBCI {

// The clutch's state after a change. The channel keeps the latest one.
class CMsgNBCStateChanged : public MSGI::CTypedMessage<CMsgNBCStateChanged> {
public:
    ZEL_MESSAGE(CMsgNBCStateChanged)
    static constexpr std::uint16_t kPoolSize = 8;
    static constexpr bool kKeptByChannel = true;

    static auto attributes()
    {
        return std::make_tuple(
            MSGI::attribute("NeedleBarClutchStateClutched", &CMsgNBCStateChanged::mNeedleBarClutchStateClutched));
    }

    // The latest published one, counted; none before the first.
    static MMU::CRcPtr<const CMsgNBCStateChanged> getLastState()
    {
        BTI::CScopedLock guard(channel().getLock());
        return dynamic_cast<const CMsgNBCStateChanged*>(channel().getKeptMessage());
    }

    bool mNeedleBarClutchStateClutched = false;
};

} // namespace NBCI
