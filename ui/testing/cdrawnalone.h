#pragma once

// For tests: a widget drawn alone, with its children, over a screen of one
// ground colour; what it changed outside its visible rectangle and which
// colours it left inside. UI thread.

#include "peg/L32Screen.h"
#include "peg/PegPresentationManager.h"
#include "ui/uif/cuifwidget.h"

#include <cstdint>
#include <map>

namespace UICI::test {

struct SDrawnAlone {
    // Pixels changed outside the widget's visible rectangle.
    int outside = 0;
    // Colour -> pixels of it inside.
    std::map<std::uint32_t, int> inside;
    int count(std::uint32_t colour) const
    {
        const auto found = inside.find(colour);
        return found == inside.end() ? 0 : found->second;
    }
};

inline SDrawnAlone drawAlone(L32Screen& screen, PegPresentationManager& root, UIF::CUIFWidget& widget,
    std::uint32_t ground)
{
    const PegRect all = root.clipRect();
    screen.invalidate(all);
    screen.beginDraw(&root);
    screen.rectangle(all, PegColor(ground, ground, PegColor::fill), 0);
    screen.endDraw();
    screen.invalidate(all);
    widget.draw();
    SDrawnAlone drawn;
    const PegRect own = widget.clipRect();
    for (int y = all.top; y <= all.bottom; ++y)
        for (int x = all.left; x <= all.right; ++x) {
            const std::uint32_t colour = screen.getPixel(x, y) & 0xFFFFFFu;
            if (x >= own.left && x <= own.right && y >= own.top && y <= own.bottom)
                ++drawn.inside[colour];
            else if (colour != ground)
                ++drawn.outside;
        }
    return drawn;
}

} // namespace UICI::test
