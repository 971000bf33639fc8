#pragma once

#include "io/iopi/igraphicscreen.h"
#include "peg/L32Screen.h"

namespace UUIWin32 {

// An off-screen 32-bit screen of a rectangle with one frame of its own, for
// rendering images outside the window.
class CTempScreen32Bit : public L32Screen, public IOPI::IOffscreenScreen {
public:
    explicit CTempScreen32Bit(const PegRect& rect)
        : L32Screen(rect, Frames::single)
    {
    }
};

} // namespace UUIWin32
