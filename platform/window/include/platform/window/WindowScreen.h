#pragma once

#include <cstdint>
#include <vector>

#include "peg/L32Screen.h"
#include "platform/window/IWindowBackend.h"

namespace platform::window {

// The kit's 32-bit screen of a window: the client size plus one row, as the
// kit's screen and root are one row taller than the client area, and a
// present hook that hands what a pass changed to the backend, at the
// screen's level and never the extra row.
class WindowScreen : public L32Screen {
public:
    WindowScreen(IWindowBackend& backend, int clientWidth, int clientHeight);

    int clientHeight() const { return mClientHeight; }
    // The client area of the screen: the rows the window shows.
    PegRect clientRect() const { return PegRect(0, 0, width() - 1, mClientHeight - 1); }

protected:
    void present(const PegRect& dirty) override;

private:
    IWindowBackend& mBackend;
    int mClientHeight;
    platform::os::SystemVector<std::uint32_t> mPresented; // the client area as last presented (frame memory)
};

} // namespace platform::window
