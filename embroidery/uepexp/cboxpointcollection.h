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
    UEPI::IStitchCoord* getCenter() override { return &m_points[4]; }
    UEPI::IStitchCoord* getSelected() override { return getPoint(m_selected); }
    void setSelected(std::int32_t index) override { m_selected = index; }
    void transform(const UEPI::CTransformation& transformation) override;

private:
    std::int32_t m_selected = -1;
    std::array<CStitchCoord, 9> m_points;
};

} // namespace UEPExp
