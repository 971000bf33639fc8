#pragma once

#include <cstdint>

namespace UEPI {

// Kinds of a stop layer.
enum EStopLayerKind : std::int32_t {
    eLayerNormal = 0,
    eLayerCut1 = 1,
    eLayerCut2 = 2,
    eLayerCut3 = 3,
    eLayerCut4 = 4,
    eLayerPaint = 5,
    eLayerStone = 6,
    eLayerStoneSS10 = 7,
    eLayerStoneSS12 = 8,
    eLayerStoneSS16 = 9,
    eLayerLooping = 20,
    eLayerPunch = 21,
    eLayerCouch = 22,
    eLayerMarker = 23,
};

// Cut needles 1 to 4 as they are, every other kind 0.
constexpr std::int32_t toCutNumber(std::int32_t kind) { return kind >= 1 && kind <= 4 ? kind : 0; }
constexpr bool isStoneKind(std::int32_t kind) { return kind >= 6 && kind <= 9; }
constexpr bool isStitchKind(std::int32_t kind) { return kind == 0 || kind == 20; }
constexpr bool isStitchOrMarkerKind(std::int32_t kind) { return kind == 0 || kind == 20 || kind == 23; }

} // namespace UEPI
