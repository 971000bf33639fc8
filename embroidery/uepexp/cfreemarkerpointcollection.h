/*
 * Stores two corner points by value and the index of the selected one, which getSelected resolves
 * through getPoint at each call.
 */
#pragma once

#include "embroidery/uepexp/cstitchcoord.h"
#include "embroidery/uepi/ifreemarkerpointcollection.h"

#include <array>
#include <cstdint>

namespace UEPExp {

// Two handles: top left and bottom right.
class CFreeMarkerPointCollection : public UEPI::IFreeMarkerPointCollection {
public:
    void setFromBox(const UEPI::CBoundingBox& box) override;
    UEPI::IStitchCoord* getPoint(std::int32_t index) override;
    UEPI::IStitchCoord* getSelected() override { return getPoint(mSelected); }
    void setPoint(float x, float y, std::int32_t index) override;
    // Stored unchecked; the index first matters when getSelected passes it on, as does the initial
    // -1.
    void setSelected(std::int32_t index) override { mSelected = index; }
    void transform(const UEPI::CTransformation& transformation) override;

private:
    std::int32_t mSelected = -1;
    std::array<CStitchCoord, 2> mPoints;
};

} // namespace UEPExp
