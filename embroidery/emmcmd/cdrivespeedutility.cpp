/*
 * Limits how much the drive speed may change from one stitch to the next and applies this to a
 * queue of items. Both limits come from a square law, capped by a fixed step per rotation. The
 * queue update carries the brake limit from the last item to the first, while the ramp length
 * counts how often the limits must be applied to get from the lowest to the highest speed.
 */
#include "embroidery/emmcmd/cdrivespeedutility.h"

#include "embroidery/emmcmd/cdrivespeedparameters.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <algorithm>
#include <cmath>

namespace EMMCmd {

namespace {
    // The whole part of sqrt(v² + 2 × rate).
    std::int32_t reach(std::int32_t v, std::int32_t rate)
    {
        // Computed in double because the square of a large speed would overflow 32 bits. The lower
        // bound of 0 keeps a negative rate from giving the root of a negative number.
        const double square = static_cast<double>(v) * v + 2.0 * rate;
        return static_cast<std::int32_t>(std::sqrt(std::max(square, 0.0)));
    }
} // namespace

void CDriveSpeedUtility::describe(SERI::ISerContext& sink)
{
    const std::pair<const char*, std::int32_t*> values[] = { { "MaxAcceleration", &mMaxAcceleration },
        { "MaxAccelerationPerRotation", &mMaxAccelerationPerRotation }, { "MaxDecceleration", &mMaxDecceleration },
        { "MaxDeccelerationPerRotation", &mMaxDeccelerationPerRotation } };
    for (const auto& [name, member] : values) {
        SERI::CSimpleAttribute<std::int32_t> attribute(name, member);
        sink.addSimpleAttribute(attribute);
    }
}

std::int32_t CDriveSpeedUtility::getAccelerationLimit(std::int32_t v) const
{
    const std::int32_t vMax = CDriveSpeedParameters::getInstance().getSpeedLimitMax();
    const std::int32_t capped = std::min(v, vMax);
    const std::int32_t s = reach(capped, mMaxAcceleration);
    // The step cap rules at low speeds: from 100 the square law gives 264, a gain of 164, so 100 +
    // 150 = 250 is used. From 350 it gives 427, a gain of 77, and stands.
    if (mMaxAccelerationPerRotation < s - capped)
        return std::min(vMax, capped + mMaxAccelerationPerRotation);
    return std::min(vMax, s);
}

std::int32_t CDriveSpeedUtility::getBrakeLimit(std::int32_t v) const
{
    const std::int32_t s = reach(v, mMaxDecceleration);
    return mMaxDeccelerationPerRotation < s - v ? v + mMaxDeccelerationPerRotation : s;
}

void CDriveSpeedUtility::updateQueue(TDriveSpeedItems& items) const
{
    if (items.empty())
        return;
    // The braking target is never below the lowest speed limit, even when the last item is slower.
    const std::int32_t m
        = std::max(items.back()->getDriveSpeed(), CDriveSpeedParameters::getInstance().getSpeedLimitMin());
    std::int32_t limit = getBrakeLimit(m);
    if (items.size() == 1)
        return;
    if (items[items.size() - 2]->getDriveSpeed() > m)
        items.back()->setSpeed(m);
    // Has to run from back to front, since each limit depends on the already lowered speed of the
    // item behind. Speeds are only lowered here, and the test before the decrement ends the
    // unsigned count at 0.
    for (std::size_t k = items.size() - 1; k-- > 0;) {
        const std::int32_t speed = std::min(items[k]->getDriveSpeed(), limit);
        items[k]->setSpeed(speed);
        limit = getBrakeLimit(speed);
    }
}

std::int32_t CDriveSpeedUtility::smoothPeak(TDriveSpeedItems& items, std::int32_t i) const
{
    const auto count = static_cast<std::int32_t>(items.size());
    if (i < 0 || i >= count)
        return 0;
    const std::int32_t c = items[static_cast<std::size_t>(i)]->getDriveSpeed();
    // A short queue (a short design) has no peak to cut at its ends.
    if (i < 1)
        return c;
    const std::int32_t p = items[static_cast<std::size_t>(i - 1)]->getDriveSpeed();
    if (c <= p)
        return c;
    // The first slower item among the next three decides. The speed drops to that item's, but not
    // below the previous item's, so no dip replaces the peak.
    for (std::int32_t k = 1; k <= 3 && i + k < count; ++k) {
        const std::int32_t next = items[static_cast<std::size_t>(i + k)]->getDriveSpeed();
        if (next < c) {
            const std::int32_t lowered = std::max(next, p);
            items[static_cast<std::size_t>(i)]->setSpeed(lowered);
            return lowered;
        }
    }
    return c;
}

std::int32_t CDriveSpeedUtility::getRampLength() const
{
    const CDriveSpeedParameters& parameters = CDriveSpeedParameters::getInstance();
    const std::int32_t vMin = parameters.getSpeedLimitMin();
    const std::int32_t vMax = parameters.getSpeedLimitMax();
    if (vMin >= vMax)
        return 0;
    // A configuration without any gain ends the count instead of looping.
    std::int32_t up = 0;
    for (std::int32_t v = vMin; v < vMax; ++up) {
        const std::int32_t next = getAccelerationLimit(v);
        if (next <= v)
            break;
        v = next;
    }
    std::int32_t down = 0;
    // Walks the braking ramp backwards: each step gives the speed one stitch earlier, so it also
    // climbs from the lowest limit.
    for (std::int32_t v = vMin; v < vMax; ++down) {
        const std::int32_t next = getBrakeLimit(v);
        if (next <= v)
            break;
        v = next;
    }
    return std::max(up, down);
}

} // namespace EMMCmd
