#pragma once

#include "io/iopi/igraphicscreen.h"

namespace UUIWin32 {

// The IO point "ioGraphicScreen": it makes off-screen screens; its other
// operations answer nothing.
class CGraphicScreen : public IOPI::IGraphicScreen {
public:
    static constexpr const char* kName = "ioGraphicScreen";

    // Registers the point (the IO-point registry must exist).
    CGraphicScreen();
    // Leaves the registry.
    ~CGraphicScreen() override;

    // A new CTempScreen32Bit of the rectangle, owned by the caller.
    IOPI::IOffscreenScreen* createOffscreenScreen(const IOPI::SScreenRect& rect) override;
    void invalidate(const IOPI::SScreenRect&) override {}
    bool disable() override { return false; }
    bool enable() override { return false; }
    bool startup() override { return false; }
};

} // namespace UUIWin32
