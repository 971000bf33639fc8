// The embroidery window's advice and tutorial bindings: the advice control's
// lists, crumbs and apply action, the chosen advice's parameter models and
// the models over their texts, the mode changes that leave the advice, and
// the knobs of the advice and tutorial pages.
#include "ui/uicutil/cuiactioninvokesymmodefactory.h"
#include "ui/uiceby/cuicebysolvaro.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uif/cuifstringcomparevisiblemodel.h"
#include "ui/uif/cuifstringvisiblemodel.h"
#include "ui/uimrx/cuiwinembroidery.h"
#include "ui/uimrx/uimrxbinding.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <cstdint>
#include <utility>

namespace UIMRX {

namespace {
    constexpr std::int32_t kEmbroidery = 1;
    constexpr std::int32_t kDefault = 0;
    // Two full turns of either knob cross an advice page, however long.
    constexpr float kAdvicePageDegrees = 720.0F;
    constexpr float kTutorialKnob1Step = 20.0F;
    constexpr float kTutorialKnob2Step = 40.0F;

    struct SAdviceParameter {
        std::int32_t binding;
        std::int32_t id;
    };
    constexpr SAdviceParameter kParameters[] = {
        { embroidery::eAdvice530, 530 },
        { embroidery::eAdvice531, 531 },
        { embroidery::eAdvice538, 538 },
        { embroidery::eAdvice539, 539 },
        { embroidery::eAdvice540, 540 },
        { embroidery::eAdvice541, 541 },
        { embroidery::eAdvice785, 785 },
        { embroidery::eAdvice786, 786 },
        { embroidery::eAdvice787, 787 },
        { embroidery::eAdvice788, 788 },
        { embroidery::eAdvice789, 789 },
        { embroidery::eAdvice790, 790 },
        { embroidery::eAdvice792, 792 },
        { embroidery::eAdvice793, 793 },
        { embroidery::eAdvice794, 794 },
        { embroidery::eAdvice795, 795 },
        { embroidery::eAdvice797, 797 },
        { embroidery::eAdvice798, 798 },
        { embroidery::eAdvice799, 799 },
        { embroidery::eAdvice800, 800 },
        { embroidery::eAdvice811, 811 },
        { embroidery::eAdvice812, 812 },
        // The texts the rows show while not empty.
        { embroidery::eAdviceHas530, 530 },
        { embroidery::eAdviceHas789, 789 },
        { embroidery::eAdviceHas798, 798 },
        { embroidery::eAdviceHas797, 797 },
    };

    // The tool decks, outside in: each shows its tool while the needle or
    // tool text reads its word.
    struct STool {
        std::int32_t binding;
        const char* word;
    };
    constexpr STool kTools[] = {
        { embroidery::eAdviceIsPen, "pen" },
        { embroidery::eAdviceIsStump, "stump" },
        { embroidery::eAdviceIsCut, "Cut" },
        { embroidery::eAdviceIsPunch, "Punch" },
    };
    constexpr std::int32_t kToolText = 538;
} // namespace

UIF::CUIFValueModel* CUIWinEmbroidery::bindAdviceValue(std::int32_t binding)
{
    UICEby::CUICEbySolvaroControl* control = getSolvaroControl();
    if (control == nullptr)
        return nullptr;
    switch (binding) {
    case embroidery::eAdviceTechniques:
        return control->getTechnicList();
    case embroidery::eAdviceFabrics:
        return control->getFabricList();
    case embroidery::eTechniqueCrumbs:
        return control->getTechnicList()->getBreadCrumbProxy();
    case embroidery::eFabricCrumbs:
        return control->getFabricList()->getBreadCrumbProxy();
    default:
        break;
    }
    UICEby::CUICEbyProxyGenericValue* advice = control->getSelection();
    for (const SAdviceParameter& parameter : kParameters) {
        if (parameter.binding != binding)
            continue;
        UICI::CUIParamAdapter* adapter = advice->getParamAdapter(parameter.id);
        const bool text = binding == embroidery::eAdviceHas530 || binding == embroidery::eAdviceHas789
            || binding == embroidery::eAdviceHas798 || binding == embroidery::eAdviceHas797;
        return text ? new UIF::CUIFStringVisibleModel(adapter) : static_cast<UIF::CUIFValueModel*>(adapter);
    }
    for (const STool& tool : kTools)
        if (tool.binding == binding)
            return new UIF::CUIFStringCompareVisibleModel(advice->getParamAdapter(kToolText), tool.word);
    return nullptr;
}

UIF::IUIFActionCB* CUIWinEmbroidery::bindAdviceAction(std::int32_t binding)
{
    UICUtil::CUIActionInvokeSYMModeFactory* modes = getActionInvokeSYMModeFactory();
    switch (binding) {
    case embroidery::eAdviceApply: {
        UICEby::CUICEbySolvaroControl* control = getSolvaroControl();
        return control != nullptr ? control->getApplyAction() : nullptr;
    }
    case embroidery::ePreviousRunMode:
        return modes != nullptr ? modes->createPreviousRunModeAction() : nullptr;
    case embroidery::eToEmbroidery:
        return modes != nullptr ? modes->createModeAction(kEmbroidery, kDefault) : nullptr;
    // Each page's show and hide are bound one after the other: the hide
    // pops exactly what its own show pushed.
    case embroidery::eAdviceKnobs:
        mAdviceKnobs = new CActionPushScroll(mainEncoderMap(), kAdvicePageDegrees, 0.0F, kAdvicePageDegrees, 0.0F);
        return mAdviceKnobs;
    case embroidery::eAdviceKnobsOff:
        return popHelpKnobs(mAdviceKnobs, mainEncoderMap());
    case embroidery::eTutorialKnobs:
        mTutorialKnobs = new CActionPushScroll(mainEncoderMap(), 0.0F, kTutorialKnob1Step, 0.0F, kTutorialKnob2Step);
        return mTutorialKnobs;
    case embroidery::eTutorialKnobsOff:
        return popHelpKnobs(mTutorialKnobs, mainEncoderMap());
    default:
        return nullptr;
    }
}

} // namespace UIMRX
