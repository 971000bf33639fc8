#pragma once

// The models of the status column that both sewing windows show at the left
// edge of their screens (the sewing side bar, the stitch-regulator
// navigation bar): each call makes a new one over the window's adapters,
// the singletons excepted. UI thread.

#include "ui/uici/iuiaction.h"

#include <cstdint>

namespace UIF {
class CUIFPresentationModel;
class CUIFValueModel;
} // namespace UIF

namespace UICI {
class IUIWinAdapter;
}

namespace UICSew {
class CUICSewWin;
}

namespace UIMRX::statusbar {

// The tension's value, selected while the tension or its offset is: the
// sewing tension's, or that of the parameters given.
UIF::CUIFValueModel* tension(UICI::IUIWinAdapter& window);
UIF::CUIFValueModel* tension(UICI::IUIWinAdapter& window, std::int32_t tensionId, std::int32_t offsetId);
// The tension's modified percentage (-100 to 100); animated: in steps.
UIF::CUIFValueModel* tensionLevel(UICI::IUIWinAdapter& window, bool animated);
UIF::CUIFValueModel* tensionLevel(UICI::IUIWinAdapter& window, bool animated, std::int32_t tensionId);
// The needle picture named after the needle parameter.
UIF::CUIFPresentationModel* needle();
// Enabled while patterns can be selected; none without a sewing control.
UIF::CUIFPresentationModel* selectable(UICSew::CUICSewWin& window);
// The attached presser foot.
UIF::CUIFPresentationModel* foot();
// 1 while the lower-bobbin fill level warns, and the fill level itself.
UIF::CUIFValueModel* bobbinLow();
UIF::CUIFValueModel* fillLevel();
// 1 while the clock's time model is selected, or, with activeCounts,
// active; always 0 without a clock.
UIF::CUIFValueModel* alarm(bool activeCounts);
UIF::CUIFPresentationModel* time();
// Runs the clock window's action; nothing while none is registered.
UICI::IUIAction* clockWindow();
// 1 while the maximum stitch width is above 1 mm, above 7 mm.
UIF::CUIFValueModel* plateWide(UICI::IUIWinAdapter& window);
UIF::CUIFValueModel* plateWidest(UICI::IUIWinAdapter& window);
// The stitch plate's position in the available names (a new model each).
UIF::CUIFValueModel* plateName();
// Active while the pattern is wider than the stitch plate.
UIF::CUIFPresentationModel* plateAlert();

} // namespace UIMRX::statusbar
