/*
 * Keeps two clock pointers in atomics, so a reader on another thread gets a whole pointer without
 * a lock, and asks the main application anew for the third.
 */
#include "ui/uici/uiciclock.h"

#include "ui/uici/iuimainapp.h"

#include <atomic>

namespace UICI {

namespace {
    // Only the pointer is atomic; nothing here keeps its object alive.
    std::atomic<CUIClock::IUIWinClock*> gClockWindow { nullptr };
    std::atomic<CUIClock::CUIModelTime*> gClockTimeModel { nullptr };
} // namespace

void setClockWindow(CUIClock::IUIWinClock* window) { gClockWindow.store(window); }

CUIClock::IUIWinClock* getClockWindow() { return gClockWindow.load(); }

void setClockTimeModel(CUIClock::CUIModelTime* model) { gClockTimeModel.store(model); }

CUIClock::CUIModelTime* getClockTimeModel() { return gClockTimeModel.load(); }

CUIClock::IUIWinClock* getMainAppClockWindow()
{
    IUIMainApp* main = getMainApp();
    return main != nullptr ? main->getClockWindow() : nullptr;
}

} // namespace UICI
