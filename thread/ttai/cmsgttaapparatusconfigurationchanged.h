#pragma once

#include "frame/mmu/crcptr.h"
#include "messaging/msgi/ctypedmessage.h"

namespace TTAI {

// The tension apparatus's calibration points: the stepper's force at three
// points and the weights hung there. The channel keeps the latest one.
class CMsgTTAApparatusConfigurationChanged : public MSGI::CTypedMessage<CMsgTTAApparatusConfigurationChanged> {
public:
    ZEL_MESSAGE(CMsgTTAApparatusConfigurationChanged)
    static constexpr std::uint16_t kPoolSize = 64;
    static constexpr bool kKeptByChannel = true;

    static auto attributes()
    {
        using M = CMsgTTAApparatusConfigurationChanged;
        return std::make_tuple(MSGI::attribute("LowerTensionFs", &M::mLowerTensionFs),
            MSGI::attribute("LowerTensionWeight", &M::mLowerTensionWeight),
            MSGI::attribute("HigherTensionFs", &M::mHigherTensionFs),
            MSGI::attribute("HigherTensionWeight", &M::mHigherTensionWeight),
            MSGI::attribute("HighestTensionFs", &M::mHighestTensionFs),
            MSGI::attribute("HighestTensionWeight", &M::mHighestTensionWeight));
    }

    // The latest published one, counted, taken under the channel's lock;
    // none before the first.
    static MMU::CRcPtr<const CMsgTTAApparatusConfigurationChanged> getLastConfiguration();

    float mLowerTensionFs = 0.0F;
    float mLowerTensionWeight = 0.0F;
    float mHigherTensionFs = 0.0F;
    float mHigherTensionWeight = 0.0F;
    float mHighestTensionFs = 0.0F;
    float mHighestTensionWeight = 0.0F;
};

} // namespace TTAI
