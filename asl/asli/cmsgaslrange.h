#pragma once

#include "frame/bti/cscopedlock.h"
#include "frame/mmu/crcptr.h"
#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace ASLI {

// The stitch-length range of the foot's present mode: bounds in µm, the
// resolution in mm. The channel keeps the latest one.
class CMsgASLRange : public MSGI::CTypedMessage<CMsgASLRange> {
public:
    ZEL_MESSAGE(CMsgASLRange)
    static constexpr std::uint16_t kPoolSize = 8;
    static constexpr bool kKeptByChannel = true;

    static auto attributes()
    {
        using M = CMsgASLRange;
        return std::make_tuple(MSGI::attribute("StitchLengthMin", &M::mStitchLengthMin),
            MSGI::attribute("StitchLengthMax", &M::mStitchLengthMax),
            MSGI::attribute("StitchLengthResolution", &M::mStitchLengthResolution));
    }

    // The latest published one, counted; none before the first.
    static MMU::CRcPtr<const CMsgASLRange> getLastRange()
    {
        BTI::CScopedLock guard(channel().getLock());
        return dynamic_cast<const CMsgASLRange*>(channel().getKeptMessage());
    }

    std::uint32_t getStitchLengthMin() const { return mStitchLengthMin; }
    std::uint32_t getStitchLengthMax() const { return mStitchLengthMax; }
    float getStitchLengthResolution() const { return mStitchLengthResolution; }

    std::uint32_t mStitchLengthMin = 0;
    std::uint32_t mStitchLengthMax = 0;
    float mStitchLengthResolution = 0.0F;
};

} // namespace ASLI
