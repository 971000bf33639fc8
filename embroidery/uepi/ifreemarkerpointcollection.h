/*
 * Abstracts a small set of handles that can be placed from a box, transformed, selected and read
 * by index.
 */
#pragma once

#include "embroidery/uepi/cboundingbox.h"
#include "embroidery/uepi/ctransformation.h"
#include "embroidery/uepi/istitchcoord.h"

#include <cstdint>

namespace UEPI {

// The two free handles of a design.
class IFreeMarkerPointCollection {
public:
    virtual ~IFreeMarkerPointCollection() = default;
    virtual void setFromBox(const CBoundingBox& box) = 0;
    virtual IStitchCoord* getPoint(std::int32_t index) = 0;
    virtual IStitchCoord* getSelected() = 0;
    // Moves a single marker to any position, which the box handles do not offer.
    virtual void setPoint(float x, float y, std::int32_t index) = 0;
    virtual void setSelected(std::int32_t index) = 0;
    virtual void transform(const CTransformation& transformation) = 0;
};

} // namespace UEPI
