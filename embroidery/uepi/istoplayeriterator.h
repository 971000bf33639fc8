/*
 * Walks the colour layers of a design as a counted iterator and can also work out a regrouped
 * layer order.
 */
#pragma once

#include "embroidery/uepi/irciterator.h"
#include "embroidery/uepi/istoplayer.h"

#include <cstdint>
#include <vector>

namespace UEPI {

class IStopLayerIterator : public IRCIterator {
public:
    virtual bool getRegroupedOrder(std::vector<std::int32_t>& order, bool checkOverlap) = 0;
    // Does not advance: it shows the layer that the next getNext() will return.
    virtual IStopLayer* getCurrent() = 0;
    // The current layer, then steps.
    virtual IStopLayer* getNext() = 0;
};

} // namespace UEPI
