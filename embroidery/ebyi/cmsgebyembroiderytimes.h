#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <vector>

namespace EBYI {

// The embroidery time of each layer, of the design and of its draft, for
// PC tools and scripts.
class CMsgEBYEmbroideryTimes : public MSGI::CTypedMessage<CMsgEBYEmbroideryTimes> {
public:
    ZEL_MESSAGE(CMsgEBYEmbroideryTimes)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        using M = CMsgEBYEmbroideryTimes;
        return std::make_tuple(MSGI::attribute("DesignLayerTimes", &M::mDesignLayerTimes),
            MSGI::attribute("DraftLayerTimes", &M::mDraftLayerTimes));
    }

    const std::vector<double>& getDesignLayerTimes() const { return mDesignLayerTimes; }
    const std::vector<double>& getDraftLayerTimes() const { return mDraftLayerTimes; }

    std::vector<double> mDesignLayerTimes;
    std::vector<double> mDraftLayerTimes;
};

} // namespace EBYI
