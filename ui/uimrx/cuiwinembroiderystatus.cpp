// The embroidery skeleton's bindings: the decks' models the sub-application
// and its control give.
#include "ui/uiceby/cuicebysolvaro.h"
#include "ui/uicutil/cuiactioninvokesymmodefactory.h"
#include "ui/uicutil/cuimodelvalue.h"
#include "ui/uimrx/cuiwinembroidery.h"
#include "ui/uimrx/uimrxbinding.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

UIF::CUIFPresentationModel* CUIWinEmbroidery::bindStatusModel(std::int32_t binding)
{
    if (binding == embroidery::eBackground)
        return backgroundImageModel();
    return nullptr;
}

UIF::CUIFValueModel* CUIWinEmbroidery::bindStatusValue(std::int32_t binding)
{
    UICEby::CUICEbyControl* control = getControl();
    switch (binding) {
    case embroidery::eSetupActive:
        return getSetupActiveModel();
    case embroidery::eSubMode:
        return getModelSYMSubMode();
    case embroidery::eAdviceView:
        return getSolvaroControl();
    case embroidery::eTutorialActive:
        return control != nullptr ? control->getTutorialModel() : nullptr;
    case embroidery::eViewNumber:
        return control;
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinEmbroidery::bindStatusAction(std::int32_t /*binding*/) { return nullptr; }

} // namespace UIMRX
