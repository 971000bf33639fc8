// The setup window's bindings of the embroidery settings: the trim
// distance's text, the calibration and hoop models, the tie switches'
// comparisons and the previous-system-mode action of the hoop page.

#include "ui/uiceby/cuicebymodeldetectedebyhoop.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uici/cuigenericparamadapter.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uicstp/cuicstpmodelcalibratereferencepoint.h"
#include "ui/uif/cuifvaluemodelcomparison.h"
#include "ui/uimrx/cuiwinsetup.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

namespace {

    constexpr std::int32_t kTrimDistance = 778;
    constexpr std::int32_t kTieOn = 780;
    constexpr std::int32_t kTieOff = 781;
    // A tie parameter counts as on above 0.1: comparison 3 (greater) of
    // quantity 3 (the value).
    constexpr std::int32_t kGreater = 3;
    constexpr float kTieOnAbove = 0.1F;
    constexpr std::int32_t kQuantityValue = 3;

    UIF::CUIFValueModel* tieSwitch(UICI::CUIParamAdapter* adapter)
    {
        return adapter != nullptr ? new UIF::CUIFValueModelComparison(adapter, kGreater, kTieOnAbove, kQuantityValue)
                                  : nullptr;
    }

} // namespace

UIF::CUIFPresentationModel* CUIWinSetup::bindEmbroideryModel(std::int32_t binding)
{
    if (binding == setup::eTrimText)
        return getGenericParamAdapter(kTrimDistance, "%d");
    return nullptr;
}

UIF::CUIFValueModel* CUIWinSetup::bindEmbroideryValue(std::int32_t binding)
{
    UICEby::CUICEbyModelHoop* hoop = getHoopModel();
    switch (binding) {
    case setup::eCalibration:
        return getReferencePointCalibration();
    case setup::eHoopType:
        // The attached hoop's type: 14 for the magnetic family.
        return hoop != nullptr ? hoop->getDetectedHoopModel() : nullptr;
    case setup::eHoopMagnetic:
        return hoop != nullptr ? hoop->getDetectedHoopTypeModel() : nullptr;
    case setup::eTieOff:
        return tieSwitch(getParamAdapter(kTieOff));
    case setup::eTieOn:
        return tieSwitch(getParamAdapter(kTieOn));
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinSetup::bindEmbroideryAction(std::int32_t binding)
{
    switch (binding) {
    case setup::ePreviousSystemMode:
        return getPreviousModeAction();
    default:
        return nullptr;
    }
}

} // namespace UIMRX
