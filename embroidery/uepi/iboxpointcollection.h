#pragma once

#include "embroidery/uepi/cboundingbox.h"
#include "embroidery/uepi/ctransformation.h"
#include "embroidery/uepi/istitchcoord.h"

#include <cstdint>

namespace UEPI {

// The nine handles of a design's box.
class IBoxPointCollection {
public:
    virtual ~IBoxPointCollection() = default;
    virtual void setFromBox(const CBoundingBox& box) = 0;
    virtual IStitchCoord* getPoint(std::int32_t index) = 0;
    virtual IStitchCoord* getCenter() = 0;
    // Null while none is selected.
    virtual IStitchCoord* getSelected() = 0;
    virtual void setSelected(std::int32_t index) = 0;
    virtual void transform(const CTransformation& transformation) = 0;
};

} // namespace UEPI
