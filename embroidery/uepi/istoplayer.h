/*
 * Describes one colour layer: box and stitches come from the shared element base, while thread,
 * cut number and kind tests are added here.
 */
#pragma once

#include "embroidery/uepi/idesignelement.h"
#include "embroidery/uepi/ithreaddata.h"

#include <cstdint>

namespace UEPI {

// One colour layer of a design.
class IStopLayer : public IDesignElement {
public:
    virtual std::int32_t getCutNumber() const = 0;
    virtual std::int32_t getLayerType() const = 0;
    virtual IThreadData* getThreadData() = 0;
    virtual bool isStoneLayer() const = 0;
    virtual bool isStitchLayer() const = 0;
    virtual bool isStitchOrMarkerLayer() const = 0;
};

} // namespace UEPI
