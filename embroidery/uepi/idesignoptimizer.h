#pragma once

#include <cstdint>

namespace UEPI {

class IStitchIterator;

// Hands out a design's stitches one by one, marking or lengthening those
// shorter than a minimum length.
class IDesignOptimizer {
public:
    virtual ~IDesignOptimizer() = default;
    virtual bool nextAbsolute(std::uint32_t& x, std::uint32_t& y, std::int32_t& type, bool optimize) = 0;
    virtual bool nextDelta(std::int8_t& dx, std::int8_t& dy, std::int32_t& type, bool optimize) = 0;
    virtual bool start(IStitchIterator* iterator) = 0;
};

} // namespace UEPI
