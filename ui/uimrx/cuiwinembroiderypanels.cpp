// The embroidery window's side-panel bindings: the hoop screen's actions
// and the help pages' knobs.
#include "ui/uimrx/cuiwinembroidery.h"

#include "ui/uiceby/cuiactionebyparkmodule.h"
#include "ui/uimrx/uimrxbinding.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <utility>

namespace UIMRX {

namespace {
    constexpr float kHelpKnob1Step = 20.0F;
    constexpr float kHelpKnob2Step = 40.0F;
} // namespace

UIF::IUIFActionCB* CUIWinEmbroidery::bindPanelAction(std::int32_t binding)
{
    switch (binding) {
    case embroidery::eHoopPark:
        return getActionParkModule();
    case embroidery::eHelpKnobs:
        // The page's hide pops take exactly these mappings.
        mHelpKnobs = new CActionPushScroll(mainEncoderMap(), 0.0F, kHelpKnob1Step, 0.0F, kHelpKnob2Step);
        return mHelpKnobs;
    case embroidery::eHelpKnobsOff:
        if (CActionPushScroll* pushes = std::exchange(mHelpKnobs, nullptr))
            return bothActions(pushes->createPop(1), pushes->createPop(2));
        return popBothEncoders(mainEncoderMap());
    default:
        return nullptr;
    }
}

} // namespace UIMRX
