#pragma once

#include <array>
#include <cstdint>

namespace UIF {
class CUIFLoadableBitmapProvider;
}

namespace UIMRX {

// The symbols the sewing previews draw for patterns of a type: each routine
// answers the shared provider of its image, its transparent colour set to
// white (so every user of the name draws it keyed white from then on).
UIF::CUIFLoadableBitmapProvider* getPatternTypeIcon12_015_01();
UIF::CUIFLoadableBitmapProvider* getPatternTypeIcon06_014_02();
UIF::CUIFLoadableBitmapProvider* getPatternTypeIcon06_014_03();
UIF::CUIFLoadableBitmapProvider* getPatternTypeIcon06_042_01();

// A pattern type and the routine of its symbol.
struct SPatternTypeIcon {
    std::int32_t patternType;
    UIF::CUIFLoadableBitmapProvider* (*provider)();
};

// The pairs in the order the sewing screens register them.
inline constexpr std::array<SPatternTypeIcon, 4> kPatternTypeIcons { {
    { 31, &getPatternTypeIcon12_015_01 },
    { 35, &getPatternTypeIcon06_014_02 },
    { 32, &getPatternTypeIcon06_014_03 },
    { 44, &getPatternTypeIcon06_042_01 },
} };

} // namespace UIMRX
