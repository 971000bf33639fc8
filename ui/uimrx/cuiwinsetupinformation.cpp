// The setup window's bindings of the machine information: the size texts
// in whole KB and the embroidery drive logo's switch.

#include "ui/uici/cuiparamadapter.h"
#include "ui/uif/cuifnumerictextpresentationmodel.h"
#include "ui/uif/cuifvaluemodelcomparison.h"
#include "ui/uimrx/cuiwinsetup.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

namespace {

    constexpr std::int32_t kRamSize = 457;
    constexpr std::int32_t kFlashFree = 513;
    constexpr std::int32_t kFlashSize = 456;
    constexpr std::int32_t kDriveEnabled = 946;
    // The figures are kept in KB already: rounded half away from zero.
    constexpr const char* kSizeFormat = "%.0f KB";
    constexpr float kSizeStep = 1.0F;
    // The logo shows while the feature is above 0: comparison 3 (greater)
    // of quantity 3 (the value).
    constexpr std::int32_t kGreater = 3;
    constexpr std::int32_t kQuantityValue = 3;

} // namespace

UIF::CUIFPresentationModel* CUIWinSetup::bindInformationModel(std::int32_t binding)
{
    std::int32_t id = 0;
    switch (binding) {
    case setup::eRamText:
        id = kRamSize;
        break;
    case setup::eFlashFreeText:
        id = kFlashFree;
        break;
    case setup::eFlashTotalText:
        id = kFlashSize;
        break;
    default:
        return nullptr;
    }
    UICI::CUIParamAdapter* adapter = getParamAdapter(id);
    return adapter != nullptr ? new UIF::CUIFNumericTextPresentationModel(adapter, kSizeFormat, kSizeStep) : nullptr;
}

UIF::CUIFValueModel* CUIWinSetup::bindInformationValue(std::int32_t binding)
{
    if (binding != setup::eDriveEnabled)
        return nullptr;
    UICI::CUIParamAdapter* adapter = getParamAdapter(kDriveEnabled);
    return adapter != nullptr ? new UIF::CUIFValueModelComparison(adapter, kGreater, 0.0F, kQuantityValue) : nullptr;
}

} // namespace UIMRX
