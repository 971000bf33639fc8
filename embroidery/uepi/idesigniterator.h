#pragma once

#include "embroidery/uepi/irciterator.h"

#include <cstdint>

namespace UEPI {

class IDesign;

// Walks the elements of a combined design.
class IDesignIterator : public IRCIterator {
public:
    virtual IDesign* getCurrent() = 0;
    // The current element, then steps; null at the end.
    virtual IDesign* getNext() = 0;
};

} // namespace UEPI
