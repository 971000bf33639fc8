#pragma once

#include "embroidery/uepexp/cstitchcoord.h"
#include "embroidery/uepi/ctransformation.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace UEPExp {

// Shared by the two handle collections.
template <std::size_t N>
inline UEPI::IStitchCoord* handlePointAt(std::array<CStitchCoord, N>& points, std::int32_t index)
{
    return index >= 0 && static_cast<std::size_t>(index) < N ? &points[static_cast<std::size_t>(index)] : nullptr;
}

template <std::size_t N>
inline void transformHandles(std::array<CStitchCoord, N>& points, const UEPI::CTransformation& t)
{
    for (CStitchCoord& p : points) {
        float x = p.getX();
        float y = p.getY();
        t.apply(x, y);
        p.setPosition(x, y);
    }
}

} // namespace UEPExp
