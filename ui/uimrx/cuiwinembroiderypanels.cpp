// The embroidery window's side-panel bindings: the hoop screen's models and
// actions and the help pages' knobs.
#include "ui/uimrx/cuiwinembroidery.h"

#include "ui/uiceby/cuiactionebyparkmodule.h"
#include "ui/uiceby/cuicebycombineddesignmodels.h"
#include "ui/uiceby/cuicebydrawer.h"
#include "ui/uiceby/cuicebyendlesseby.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uiceby/cuicebyshaper.h"
#include "ui/uiceby/cview.h"
#include "ui/uimrx/uimrxbinding.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <utility>

namespace UIMRX {

namespace {
    // The drawer's named view of the hoop screen's view panels.
    constexpr const char* kHoopView = "HoopSelectorView";
    constexpr float kHelpKnob1Step = 20.0F;
    constexpr float kHelpKnob2Step = 40.0F;
} // namespace

UIF::CUIFPresentationModel* CUIWinEmbroidery::bindPanelModel(std::int32_t binding)
{
    switch (binding) {
    case embroidery::eHoopShaper:
        return getShaper();
    case embroidery::eHoopFill: {
        UICEby::CUICEbyEndlessEby* endless = getEndlessEby();
        return endless != nullptr ? endless->getModelFillHoop() : nullptr;
    }
    default:
        return nullptr;
    }
}

UIF::CUIFValueModel* CUIWinEmbroidery::bindPanelValue(std::int32_t binding)
{
    switch (binding) {
    case embroidery::eHoopList:
        return getHoopModel();
    case embroidery::eHoopGrid: {
        UICEby::CUICEbyDrawer* drawer = getDrawer();
        return drawer != nullptr ? drawer->getModelGrid() : nullptr;
    }
    case embroidery::eHoopPosMode:
        return getDocument() != nullptr ? new UICEby::CUICEbyCombinedDesign::CModelHoopPosMode(getDocument()) : nullptr;
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinEmbroidery::bindPanelAction(std::int32_t binding)
{
    switch (binding) {
    case embroidery::eHoopPark:
        return getActionParkModule();
    case embroidery::eHoopViewInit:
    case embroidery::eHoopViewExit: {
        UICEby::CUICEbyDrawer* drawer = getDrawer();
        if (drawer == nullptr)
            return nullptr;
        return binding == embroidery::eHoopViewInit ? drawer->getActionInitView(kHoopView)
                                                    : drawer->getActionExitView(kHoopView);
    }
    case embroidery::eHelpKnobs:
        // The page's hide pops take exactly these mappings.
        mHelpKnobs = new CActionPushScroll(mainEncoderMap(), 0.0F, kHelpKnob1Step, 0.0F, kHelpKnob2Step);
        return mHelpKnobs;
    case embroidery::eHelpKnobsOff:
        return popHelpKnobs(mHelpKnobs, mainEncoderMap());
    default:
        return nullptr;
    }
}

} // namespace UIMRX
