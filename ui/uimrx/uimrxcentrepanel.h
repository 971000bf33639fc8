#pragma once

// The models and actions of the centre panel that both sewing windows show
// between their side column and their settings (stitch width and length,
// the needle position): each call makes a new one over the window's
// adapters. UI thread.

namespace UIF {
class CUIFPresentationModel;
class IUIFActionCB;
} // namespace UIF

namespace UICSew {
class CUICSewModelStitchLength;
class CUICSewWin;
} // namespace UICSew

namespace UIMRX::centrepanel {

// The overall width as "%.1f" to 0.1, in the states of the stitch width.
UIF::CUIFPresentationModel* widthText(UICSew::CUICSewWin& window);
// The overall length as "%.1f" to 0.1, in the selected and active states
// of the stitch-length model (the stitch length's without one).
UIF::CUIFPresentationModel* lengthText(UICSew::CUICSewWin& window, UICSew::CUICSewModelStitchLength* length);
// The overall length as "%.1f" to 0.1.
UIF::CUIFPresentationModel* overallLengthText(UICSew::CUICSewWin& window);
// The needle offset times 5, in its states.
UIF::CUIFPresentationModel* needleOffset(UICSew::CUICSewWin& window);
// Sets the needle offset back to its default.
UIF::IUIFActionCB* needleCentre(UICSew::CUICSewWin& window);

} // namespace UIMRX::centrepanel
