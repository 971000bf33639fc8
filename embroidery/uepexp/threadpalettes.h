#pragma once

#include <cstdint>

namespace UEPExp {

struct CThreadColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const CThreadColour&) const = default;
};

// The colour of a format's first layer when the file gives none.
inline constexpr CThreadColour kFirstLayerColour { 255, 30, 150 };

// The colour of a new layer that the file gives none: a step from the
// previous layer's, modulo 255.
CThreadColour deriveColour(const CThreadColour& previous);

// The thread tables of the formats that store indices: false outside them.
inline constexpr std::int32_t kJefPaletteSize = 78;
inline constexpr std::int32_t kPecPaletteSize = 64;
bool jefPaletteColour(std::int32_t index, CThreadColour& colour);
bool pecPaletteColour(std::int32_t index, CThreadColour& colour);

} // namespace UEPExp
