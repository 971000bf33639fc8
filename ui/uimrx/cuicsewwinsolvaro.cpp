/*
 * Builds the advice window from the generated layout and answers its binding numbers from the
 * advice model, the sewing control and the main application's knob map. Bindings that need the
 * advice model answer null without one. The table of built widgets follows the tree: buildLayout
 * empties it, keepBuilt fills it, and close empties it again.
 */
#include "ui/uimrx/cuicsewwinsolvaro.h"

#include "peg/PegMessage.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewsolvaro.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uimrx/uimrxbinding.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

namespace {

    // Turning a knob through 720 degrees scrolls the whole help page.
    constexpr float kHelpScrollDegrees = 720.0F;

} // namespace

void CUICSewWinSolvaro::CFactory::createWindow(UICSew::CUICSewSolvaro* advice)
{
    // Lives for the modal run only; show returns once the window closed.
    CUICSewWinSolvaro window(advice);
    window.show();
}

CUICSewWinSolvaro::CUICSewWinSolvaro(UICSew::CUICSewSolvaro* advice)
    : TWindowBinder(advice)
{
}

CUICSewWinSolvaro::~CUICSewWinSolvaro() = default;

UIF::CUIFWidget* CUICSewWinSolvaro::buildLayout()
{
    // Names left from an earlier tree would lead to destroyed widgets.
    mBuilt.clear();
    return buildAdvice(*this);
}

void CUICSewWinSolvaro::close()
{
    UIF::CUIFWidget* root = getRoot();
    // Close may also reach a window that was not opened; then no tree is shown and no hide is
    // sent.
    if (isShown() && root != nullptr && root->isShown())
        root->message(PegMessage(PegMessage::hide, root));
    // Emptied before the base lets the tree go, so findBuilt cannot hand out a widget that is on
    // its way out.
    mBuilt.clear();
    UICSew::IUICSewWinSolvaro::close();
}

UIF::CUIFPresentationModel* CUICSewWinSolvaro::getBoundModel(std::int32_t binding)
{
    switch (binding) {
    case advice::eBackground:
        return backgroundImageModel();
    case advice::eSelectionType:
        return getAdvice() != nullptr && getAdvice()->getSewControl() != nullptr
            ? getAdvice()->getSewControl()->getSelectionTypeModel()
            : nullptr;
    default:
        return nullptr;
    }
}

UIF::CUIFValueModel* CUICSewWinSolvaro::getBoundValueModel(std::int32_t binding)
{
    UICSew::CUICSewSolvaro* model = getAdvice();
    if (model == nullptr)
        return nullptr;
    switch (binding) {
    // The advice object is itself the value model of the chosen fabric.
    case advice::eFabric:
        return model;
    case advice::ePage:
        return model->getStageModel();
    case advice::eTechnique:
        return model->getTechniqueListModel();
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUICSewWinSolvaro::getBoundAction(std::int32_t binding)
{
    switch (binding) {
    case advice::eApply:
        return getAdvice() != nullptr ? getAdvice()->createApplyAction() : nullptr;
    case advice::eKnobs: {
        // Both knobs get the same mapping by degrees, with no step: 360 degrees move the page half
        // way.
        UICI::IMIEMapAction* map = mainEncoderMap();
        return map != nullptr ? new CActionPushScroll(map, kHelpScrollDegrees, 0.0F, kHelpScrollDegrees, 0.0F)
                              : nullptr;
    }
    case advice::eKnobsOff:
        return popBothEncoders(mainEncoderMap());
    default:
        return nullptr;
    }
}

UICI::CUIParamAdapter* CUICSewWinSolvaro::getBoundParamAdapter(std::int32_t id)
{
    // The cast also gives null for a parameter model that is not an adapter.
    return getAdvice() != nullptr ? dynamic_cast<UICI::CUIParamAdapter*>(getAdvice()->getParamModel(id)) : nullptr;
}

void CUICSewWinSolvaro::keepBuilt(const char* name, UIF::CUIFWidget* widget) { mBuilt[name] = widget; }

UIF::CUIFWidget* CUICSewWinSolvaro::findBuilt(const std::string& name) const
{
    const auto found = mBuilt.find(name);
    return found != mBuilt.end() ? found->second : nullptr;
}

} // namespace UIMRX
