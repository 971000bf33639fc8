/*
 * Copies the changed part of the screen, clipped to the client area, into a pixel buffer kept here
 * and hands that to the backend.
 */
#include "platform/window/WindowScreen.h"

namespace platform::window {

WindowScreen::WindowScreen(IWindowBackend& backend, int clientWidth, int clientHeight)
    : L32Screen(PegRect(0, 0, clientWidth - 1, clientHeight))
    , mBackend(backend)
    , mClientHeight(clientHeight)
    , mPresented(static_cast<std::size_t>(rowWidth()) * static_cast<std::size_t>(std::max(clientHeight, 0)))
{
}

void WindowScreen::present(const PegRect& dirty)
{
    const PegRect d = dirty & clientRect();
    if (d.isEmpty())
        return;
    // Offset of the rectangle's first pixel: top 2, left 5 and a row width of 100 give 205.
    std::uint32_t* at = mPresented.data() + static_cast<std::size_t>(d.top) * rowWidth() + d.left;
    copyShown(d, at, rowWidth());
    mBackend.present(mPresented.data(), rowWidth(), d);
}

} // namespace platform::window
