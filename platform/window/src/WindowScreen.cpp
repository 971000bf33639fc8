#include "platform/window/WindowScreen.h"

namespace platform::window {

WindowScreen::WindowScreen(IWindowBackend& backend, int clientWidth, int clientHeight)
    : L32Screen(PegRect(0, 0, clientWidth - 1, clientHeight)),
      backend_(backend),
      clientHeight_(clientHeight),
      presented_(static_cast<std::size_t>(rowWidth()) * static_cast<std::size_t>(std::max(clientHeight, 0))) {}

void WindowScreen::present(const PegRect& dirty) {
  const PegRect d = dirty & clientRect();
  if (d.isEmpty()) return;
  std::uint32_t* at = presented_.data() + static_cast<std::size_t>(d.top) * rowWidth() + d.left;
  copyShown(d, at, rowWidth());
  backend_.present(presented_.data(), rowWidth(), d);
}

}  // namespace platform::window
