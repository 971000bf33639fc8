#pragma once

#include <cstdint>

namespace FSAI {

// The machine's stitch counters and operating times as callers see them.
struct CStitchCounterAndOperatingTime {
    std::uint32_t stitchesVsr = 0;
    std::uint32_t stitchesEmbroidery = 0;
    std::uint32_t lubricationMark = 0;
    std::uint32_t maintenanceMark = 0;
    std::uint32_t stitchesSewing = 0;
    std::uint32_t timeVsr = 0;
    std::uint32_t timeEmbroidery = 0;
    std::uint32_t timePowerOn = 0;
    std::uint32_t timeSewing = 0;
};

} // namespace FSAI
