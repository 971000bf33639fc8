// The stitch-regulator screens' bindings: the models and actions their
// tables name beyond the frame's.
#include "ui/uimrx/cuiwinvsr.h"

#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

UIF::CUIFPresentationModel* CUIWinVSR::bindMainModel(std::int32_t /*binding*/) { return nullptr; }

UIF::CUIFValueModel* CUIWinVSR::bindMainValue(std::int32_t /*binding*/) { return nullptr; }

UIF::IUIFActionCB* CUIWinVSR::bindMainAction(std::int32_t /*binding*/) { return nullptr; }

} // namespace UIMRX
