#pragma once

#include "embroidery/uepi/cboundingbox.h"
#include "embroidery/uepi/citeratoraccess.h"
#include "embroidery/uepi/istitchiterator.h"

namespace UEPI {

// What designs, combined designs and stop layers share.
class IDesignElement {
public:
    virtual ~IDesignElement() = default;
    virtual void clear() = 0;
    virtual void getBoundingBox(CBoundingBox& box, bool stitchedOnly) = 0;
    virtual void createStitchIterator(CIteratorAccess<IStitchIterator*>& access) = 0;
};

} // namespace UEPI
