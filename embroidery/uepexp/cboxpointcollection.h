#pragma once

#include "embroidery/uepexp/cstitchcoord.h"
#include "embroidery/uepi/iboxpointcollection.h"

#include <array>
#include <cstdint>

namespace UEPExp {

// Nine handles: corners, edge midpoints and centre, row by row from the top left.
class CBoxPointCollection : public UEPI::IBoxPointCollection {
public:
    void setFromBox(const UEPI::CBoundingBox& box) override;
    UEPI::IStitchCoord* getPoint(std::int32_t index) override;
    UEPI::IStitchCoord* getCenter() override { return &mPoints[4]; }
    UEPI::IStitchCoord* getSelected() override { return getPoint(mSelected); }
    void setSelected(std::int32_t index) override { mSelected = index; }
    void transform(const UEPI::CTransformation& transformation) override;

private:
    std::int32_t mSelected = -1;
    std::array<CStitchCoord, 9> mPoints;
};

} // namespace UEPExp
