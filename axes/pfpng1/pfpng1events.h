#pragma once

#include "frame/mmu/ctypedevent.h"

#include <cstdint>

namespace PFPNG1 {

// An edge of the overlift input with the counter's value at that moment,
// queued from the IO interrupt to the position observer.
class evPFPFootOverlift : public MMU::CTypedEvent<evPFPFootOverlift, 12601, 100> {
public:
    ZEL_EVENT(evPFPFootOverlift)
    evPFPFootOverlift(std::int32_t count, bool level)
        : mCount(count)
        , mLevel(level)
    {
    }
    std::int32_t mCount;
    bool mLevel;
};

} // namespace PFPNG1
