#pragma once

// The clock window and its time model as the UI finds them: set by the
// clock window when it is built, none before.

namespace CUIClock {
class IUIWinClock;
class CUIModelTime;
} // namespace CUIClock

namespace UICI {

void setClockWindow(CUIClock::IUIWinClock* window);
CUIClock::IUIWinClock* getClockWindow();
void setClockTimeModel(CUIClock::CUIModelTime* model);
CUIClock::CUIModelTime* getClockTimeModel();
// The main application's clock window; none without a main application.
CUIClock::IUIWinClock* getMainAppClockWindow();

} // namespace UICI
