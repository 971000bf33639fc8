// The setup window's bindings of the sewing settings: the presser-foot
// hover offset's text.

#include "ui/uici/cuiparamadapter.h"
#include "ui/uif/cuifnumerictextpresentationmodel.h"
#include "ui/uimrx/cuiwinsetup.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

namespace {

    constexpr std::int32_t kHoverOffset = 407;
    // One decimal and the unit, 2 reading "2.0 mm".
    constexpr const char* kHoverFormat = "%.1f mm";
    constexpr float kHoverStep = 0.1F;

} // namespace

UIF::CUIFPresentationModel* CUIWinSetup::bindSewingModel(std::int32_t binding)
{
    if (binding != setup::eHoverText)
        return nullptr;
    UICI::CUIParamAdapter* offset = getParamAdapter(kHoverOffset);
    return offset != nullptr ? new UIF::CUIFNumericTextPresentationModel(offset, kHoverFormat, kHoverStep) : nullptr;
}

} // namespace UIMRX
