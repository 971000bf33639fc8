#pragma once

#include "embroidery/uepi/irciterator.h"
#include "embroidery/uepi/istitchcoord.h"

#include <cstdint>

namespace UEPI {

// Walks stitch points; kinds of a step: the point's type, 2 where a new stop
// layer begins, 3 after the last point.
class IStitchIterator : public IRCIterator {
public:
    virtual IStitchCoord* getCurrent() = 0;
    virtual bool getNextPosition(float& x, float& y, std::int32_t& kind) = 0;
    virtual IStitchCoord* getNext() = 0;
    virtual bool getNextDelta(std::int8_t& dx, std::int8_t& dy, std::int32_t& kind) = 0;
    virtual bool getNextFloatDelta(float& dx, float& dy, std::int32_t& kind) = 0;
    virtual void reset() = 0;
};

} // namespace UEPI
