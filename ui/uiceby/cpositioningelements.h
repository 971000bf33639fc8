#pragma once

// The handles, lines and cross lines the design-positioning drawer places
// on the screen: plain records in screen coordinates, owned by the drawer's
// lists. UI thread.

#include "peg/PegTypes.h"

#include <cstdint>

namespace UIF {
class CUIFWidget;
}

namespace UICEby {

class CDesignPositioningDrawer;

// A square handle: normal (0), pressed (1) or changed (2).
class PositioningBullet {
public:
    enum EState : std::int32_t { eNormal = 0, ePressed = 1, eChanged = 2 };

    PositioningBullet(CDesignPositioningDrawer* drawer, std::int16_t x, std::int16_t y, std::int16_t halfSize);

    void setCentre(std::int16_t x, std::int16_t y, std::int16_t halfSize);
    void getCentre(std::int16_t& x, std::int16_t& y) const;
    // Inside the rectangle (bounds included) presses it; a miss lets a
    // pressed bullet go. A changed bullet is never hit.
    bool hitTest(std::int16_t x, std::int16_t y);
    // Its bitmap by state, centred in the rectangle.
    void draw(UIF::CUIFWidget* widget) const;

    struct SRect {
        std::int16_t left = 0;
        std::int16_t top = 0;
        std::int16_t right = 0;
        std::int16_t bottom = 0;
    };
    SRect rect;
    std::int32_t state = eNormal;
    CDesignPositioningDrawer* drawer;
};

// A grey guide line 1 pixel wide.
class PositioningLine {
public:
    static constexpr std::uint32_t kColour = 0x808080;

    PositioningLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);

    void setEnds(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
    void draw(UIF::CUIFWidget* widget) const;

    struct SColour {
        std::uint32_t colour = kColour;
        std::uint32_t second = 0;
        std::uint32_t third = 0;
    };
    SColour colour;
    std::int16_t startX;
    std::int16_t startY;
    std::int16_t endX;
    std::int16_t endY;
};

// The cross-line marker above (up) or below a point: hidden (0), pressed
// (1) or changed (2).
class PositioningCrossLine {
public:
    PositioningCrossLine(std::int16_t x, std::int16_t y);

    void setPosition(std::int16_t x, std::int16_t y, bool up);
    // Nothing while hidden.
    void draw(UIF::CUIFWidget* widget) const;

    bool up = false;
    std::int16_t x;
    std::int16_t y;
    std::int32_t state = 0;
};

} // namespace UICEby
