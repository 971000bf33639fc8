#include "peg/PegSine.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

const std::array<int, 360>& table()
{
    static const std::array<int, 360> t = [] {
        std::array<int, 360> a {};
        for (int d = 0; d < 360; ++d)
            a[d] = static_cast<int>(std::lround(std::sin(d * std::numbers::pi / 180.0) * 1024.0));
        return a;
    }();
    return t;
}

int wrap(int degrees) { return ((degrees % 360) + 360) % 360; }

} // namespace

int pegSin(int degrees) { return table()[wrap(degrees)]; }
int pegCos(int degrees) { return table()[wrap(degrees + 90)]; }
