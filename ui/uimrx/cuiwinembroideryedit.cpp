// The design edit view's bindings: the document's and the drawer's models
// and actions, the key function the card maps while it shows, and the three
// models of the card made once per build so that every row naming one gets
// the same.
#include "ui/uiceby/cuiactionebyescape.h"
#include "ui/uiceby/cuiactionebystitchout.h"
#include "ui/uiceby/cuiactionebytransformdesign.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebycombineddesignmodels.h"
#include "ui/uiceby/cuicebydrawer.h"
#include "ui/uiceby/cuicebymodeldesignstackadd.h"
#include "ui/uicutil/cuivfmactiondelegator.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuiffader.h"
#include "ui/uif/iuifreferencecounted.h"
#include "ui/uimrx/cuiwinembroidery.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

namespace {

// The key function that resets the selected design's transformations.
constexpr std::uint16_t kResetKeyFunction = 17;
// The drawer's view the edit view's design views show.
constexpr const char* kEditView = "EditView";
// Transformation kinds of the knobs: horizontal and vertical move.
constexpr std::int32_t kMoveX = 1;
constexpr std::int32_t kMoveY = 3;

} // namespace

UIF::CUIFPresentationModel* CUIWinEmbroidery::bindEditModel(std::int32_t binding)
{
    UICEby::CUICEbyCombinedDesign* document = getDocument();
    switch (binding) {
    case embroidery::eEditCanNext:
        return document != nullptr ? new UICEby::CUICEbyModelDesignStackAdd::CModelCanSelectDesign(document, 0)
                                   : nullptr;
    case embroidery::eEditCanPrevious:
        return document != nullptr ? new UICEby::CUICEbyModelDesignStackAdd::CModelCanSelectDesign(document, 1)
                                   : nullptr;
    case embroidery::eEditChanged: {
        UICEby::CUICEbyCombinedDesign::CViewModels* models =
            document != nullptr ? document->getViewModels() : nullptr;
        return models != nullptr ? models->selectedDesignChanged : nullptr;
    }
    default:
        return nullptr;
    }
}

UIF::CUIFValueModel* CUIWinEmbroidery::bindEditValue(std::int32_t binding)
{
    switch (binding) {
    case embroidery::eEditStopLayer: {
        UICEby::CUICEbyCombinedDesign* document = getDocument();
        UICEby::CUICEbyCombinedDesign::CViewModels* models =
            document != nullptr ? document->getViewModels() : nullptr;
        return models != nullptr ? models->stopLayerMode : nullptr;
    }
    case embroidery::eEditZoom: {
        UICEby::CUICEbyDrawer* drawer = getDrawer();
        return drawer != nullptr ? drawer->getModelZoomIn(kEditView) : nullptr;
    }
    case embroidery::eEditSavedZoom:
        if (mEdit.savedZoom == nullptr)
            UIF::assignReference(mEdit.savedZoom, static_cast<UIF::CUIFValueModel*>(new UIF::CUIFDefaultValueModel()));
        return mEdit.savedZoom;
    case embroidery::eEditViewSize:
        if (mEdit.viewSize == nullptr)
            UIF::assignReference(mEdit.viewSize,
                static_cast<UIF::CUIFValueModel*>(new UIF::CUIFFader::CModel(bindEditValue(embroidery::eEditSavedZoom))));
        return mEdit.viewSize;
    case embroidery::eEditViewMode:
        if (mEdit.viewMode == nullptr)
            UIF::assignReference(mEdit.viewMode, static_cast<UIF::CUIFValueModel*>(new UIF::CUIFFader::CModel()));
        return mEdit.viewMode;
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinEmbroidery::bindEditAction(std::int32_t binding)
{
    UICEby::CUICEbyCombinedDesign* document = getDocument();
    UICUtil::CUIVFMActionDelegator* keys = mOwner.getParts().getKeyDelegator();
    switch (binding) {
    case embroidery::eEditMoveX:
        return document != nullptr ? createActionTransformDesign(kMoveX) : nullptr;
    case embroidery::eEditMoveY:
        return document != nullptr ? createActionTransformDesign(kMoveY) : nullptr;
    case embroidery::eEditResetKeyOn:
        if (keys == nullptr || document == nullptr)
            return nullptr;
        return keys->createPushAction(
            kResetKeyFunction, new UICEby::CUICEbyCombinedDesign::CActionResetTransformations(document));
    case embroidery::eEditResetKeyOff:
        return keys != nullptr ? keys->createPopAction(kResetKeyFunction) : nullptr;
    case embroidery::eEditNext:
        return new UICEby::CUICEbyModelDesignStackAdd::CActionSelectDesign(createModelDesignStackAdd(), 0);
    case embroidery::eEditPrevious:
        return new UICEby::CUICEbyModelDesignStackAdd::CActionSelectDesign(createModelDesignStackAdd(), 1);
    case embroidery::eEditEscape:
        return getActionEscape();
    case embroidery::eEditStitchOut:
        return getActionStitchOut();
    default:
        return nullptr;
    }
}

void CUIWinEmbroidery::dropEditModels()
{
    UIF::dropReference(mEdit.viewSize);
    UIF::dropReference(mEdit.viewMode);
    UIF::dropReference(mEdit.savedZoom);
}

} // namespace UIMRX
