#pragma once

#include <cstdint>

#include "peg/PegTypes.h"

namespace UIF {

// Where a picture or a text goes inside a rectangle. Modes: 0 near edge
// plus offset, 1 centred plus offset, 2 far edge minus offset. With the cut
// flag, a placement also cuts the rectangle the next content is placed in.
class CUIFAlignment {
public:
    // Cut flag, centred both ways.
    CUIFAlignment() = default;
    CUIFAlignment(std::int32_t horizontalMode, std::int16_t horizontalOffset, std::int32_t verticalMode,
        std::int16_t verticalOffset, bool cut);

    // The rectangle of a content of that size placed inside rect. remaining,
    // when given, receives what is left of rect for the next content.
    PegRect place(const PegRect& rect, int width, int height, PegRect* remaining = nullptr) const;

    bool getCut() const { return mCut; }
    void setCut(bool cut) { mCut = cut; }
    std::int32_t getHorizontalMode() const { return mHorizontalMode; }
    std::int16_t getHorizontalOffset() const { return mHorizontalOffset; }
    std::int32_t getVerticalMode() const { return mVerticalMode; }
    std::int16_t getVerticalOffset() const { return mVerticalOffset; }

    friend bool operator==(const CUIFAlignment&, const CUIFAlignment&) = default;

private:
    bool mCut = true;
    std::int32_t mHorizontalMode = 1;
    std::int16_t mHorizontalOffset = 0;
    std::int32_t mVerticalMode = 1;
    std::int16_t mVerticalOffset = 0;
};

} // namespace UIF
