#pragma once

#include "drive/ums/ipositionhelpers.h"
#include "drive/ums/umstrace.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <vector>

namespace UMS {

class CWindowEncoderManager;

// The highest speed from which the motor still stops within a distance:
// MaxSpeed[i] for i steps left; beyond the table no limit.
class CSpeedDistanceManager : public ISpeedDistanceManager, public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "UMS_CSpeedDistanceManager";
    static constexpr std::int32_t kNoLimit = 0x7FFFFFFF;

    CSpeedDistanceManager()
        : mArea(getSpeedDistanceArea())
    {
    }

    void setWindowEncoderManager(CWindowEncoderManager* manager) { mWindows = manager; }

    std::int32_t getAllowedSpeedAt(std::size_t index) const;
    // The distance is the steps from the shaft to the window's start in the
    // way it turns.
    std::int32_t getAllowedSpeed(CManager2Encoder& window) override;
    std::uint32_t getAllowedSpeedForDistance(std::uint32_t steps) override;

    const char* getClassName() const override { return kClassName; }
    // "MaxSpeed".
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    std::vector<std::int32_t> mMaxSpeed;

private:
    // The table's own area, from its construction on.
    TCSI::CTraceArea& mArea;
    CWindowEncoderManager* mWindows = nullptr;
    std::uint16_t mObjectId = 1;
};

} // namespace UMS
