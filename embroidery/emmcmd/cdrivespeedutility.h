#pragma once

#include "embroidery/ebyi/idrivespeeditem.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <deque>

namespace EMMCmd {

// The design driver's queue of items, front first; the queue owns them.
using TDriveSpeedItems = std::deque<EBYI::IDriveSpeedItem*>;

// How fast the main drive may speed up and slow down from stitch to
// stitch: it caps the items' speeds over the queue and gives the queue
// length a full ramp needs. Speeds in stitches per minute.
class CDriveSpeedUtility : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "EMM_DriveSpeedUtility";

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return 1; }
    void setObjectId(std::uint16_t) override {}

    // The highest speed the next stitch may have after one at v.
    std::int32_t getAccelerationLimit(std::int32_t v) const;
    // The highest speed from which the next stitch can still be at v.
    std::int32_t getBrakeLimit(std::int32_t v) const;
    // After an item was appended: each item slow enough to brake to those
    // after it.
    void updateQueue(TDriveSpeedItems& items) const;
    // Cuts off a speed peak at i shorter than four items; the speed at i
    // afterwards, 0 when there is no item at i.
    std::int32_t smoothPeak(TDriveSpeedItems& items, std::int32_t i) const;
    // The steps from the lowest to the highest speed limit.
    std::int32_t getRampLength() const;

    std::int32_t mMaxAcceleration = 30000;
    std::int32_t mMaxAccelerationPerRotation = 150;
    std::int32_t mMaxDecceleration = 30000;
    std::int32_t mMaxDeccelerationPerRotation = 150;
};

} // namespace EMMCmd
