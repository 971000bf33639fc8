#pragma once

// For the design-model tests: a design's points layer by layer, as plain
// values that compare and print.

#include "embroidery/uepexp/cdesign.h"

#include <cstdint>
#include <vector>

namespace UEPExp::test {

struct Point {
    float x, y;
    std::uint8_t type;
    bool operator==(const Point&) const = default;
};
using Layers = std::vector<std::vector<Point>>;

inline Layers layersOf(const CDesign& design)
{
    Layers layers;
    for (CStopLayer* l = design.getFirstStopLayer(); l != nullptr; l = l->getNextLayer()) {
        layers.emplace_back();
        for (CStitchCoord* c = l->getFirstCoord(); c != nullptr; c = c->getNextCoord())
            layers.back().push_back({ c->getX(), c->getY(), c->getType() });
    }
    return layers;
}

} // namespace UEPExp::test
