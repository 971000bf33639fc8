#pragma once

#include "frame/mmu/crcptr.h"
#include "messaging/msgi/ctypedmessage.h"

#include <array>

namespace TTAI {

// The tension apparatus's configuration: the calibration points of the
// active tension-to-stepper mapping and the weights hung at the lower,
// higher and highest point. Only the three forces and the three weights are
// serialised. The channel keeps the latest one.
class CMsgTTAApparatusConfigurationChanged : public MSGI::CTypedMessage<CMsgTTAApparatusConfigurationChanged> {
public:
    ZEL_MESSAGE(CMsgTTAApparatusConfigurationChanged)
    static constexpr std::uint16_t kPoolSize = 64;
    static constexpr bool kKeptByChannel = true;

    // CalibrationTensionLow, CalibrationTensionHigh, CalibrationTensionHighest,
    // CalibrationBreakPoint, FineAdjustmentTensionLow, FineAdjustmentTensionHigh,
    // FineAdjustmentTensionHighest.
    using TCalibrationPoints = std::array<float, 7>;
    // Lower, higher, highest.
    using TWeights = std::array<float, 3>;

    CMsgTTAApparatusConfigurationChanged() = default;
    CMsgTTAApparatusConfigurationChanged(const TCalibrationPoints& points, const TWeights& weights)
        : mPoints(points)
        , mWeights(weights)
    {
    }

    // LowerTensionFs, LowerTensionWeight, HigherTensionFs, HigherTensionWeight,
    // HighestTensionFs, HighestTensionWeight.
    void describe(SERI::ISerContext& sink) override;

    const TCalibrationPoints& getCalibrationPoints() const { return mPoints; }
    const TWeights& getWeights() const { return mWeights; }
    float getLowerTensionFs() const { return mPoints[0]; }
    float getHigherTensionFs() const { return mPoints[1]; }
    float getHighestTensionFs() const { return mPoints[2]; }
    float getLowerTensionWeight() const { return mWeights[0]; }
    float getHigherTensionWeight() const { return mWeights[1]; }
    float getHighestTensionWeight() const { return mWeights[2]; }

    // The latest published one, counted, taken under the channel's lock;
    // none before the first.
    static MMU::CRcPtr<const CMsgTTAApparatusConfigurationChanged> getLastConfiguration();

private:
    TCalibrationPoints mPoints {};
    TWeights mWeights {};
};

} // namespace TTAI
