// The embroidery window's side-panel bindings: the hoop screen's models and
// actions, the needle, thread-tension, presser-foot and alarm-clock screens
// over the status screens' shared model makers, and the help pages' knobs.
#include "ui/uimrx/cuiwinembroidery.h"

#include "ui/uiceby/cuiactionebyparkmodule.h"
#include "ui/uiceby/cuicebycombineddesignmodels.h"
#include "ui/uiceby/cuicebydrawer.h"
#include "ui/uiceby/cuicebyendlesseby.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uiceby/cuicebyshaper.h"
#include "ui/uiceby/cview.h"
#include "ui/uici/iuiwinadapter.h"
#include "ui/uicsrc/cuicsrcmodelttacalibration.h"
#include "ui/uicutil/cuimodelfoot.h"
#include "ui/uicutil/cuimodelsymrunmode.h"
#include "ui/uif/cuifvaluevisiblemodel.h"
#include "ui/uimrx/uimrxbinding.h"
#include "ui/uimrx/uimrxscreens_gen.h"
#include "ui/uimrx/uimrxstatusscreens.h"

#include <utility>

namespace UIMRX {

namespace {
    // The drawer's named view of the hoop screen's view panels.
    constexpr const char* kHoopView = "HoopSelectorView";
    // Knob 1 and knob 2 get different scroll steps; both steps are handed to one push action in
    // bindPanelAction, with 0 for the other number of each pair.
    constexpr float kHelpKnob1Step = 20.0F;
    constexpr float kHelpKnob2Step = 40.0F;
    // The welcome text that shows the thread tension's debug readouts; the
    // whole text, case-sensitive.
    constexpr const char* kTensionDebugWord = "VRANT";
    constexpr std::int32_t kEmbroideryTensionOffset = 16;
    // A parameter ID, as the 16 above is: it goes to getParamAdapter, and the foot screen's key
    // action works on that adapter.
    constexpr std::int32_t kPresserFootRecognized = 369;

    // Each call makes a new object. The debug readout and the deck value that shows it therefore
    // hold separate instances, which agree because both compare with the same word.
    UICI::IUIWinAdapter::CUIModelCheatVisible* tensionDebugVisible()
    {
        return new UICI::IUIWinAdapter::CUIModelCheatVisible(kTensionDebugWord);
    }
} // namespace

// The three bind functions share one contract: a binding they don't know gives null. Null can also
// mean a known binding whose object the window does not have, such as the fill model without an
// endless embroidery.
UIF::CUIFPresentationModel* CUIWinEmbroidery::bindPanelModel(std::int32_t binding)
{
    switch (binding) {
    case embroidery::eHoopShaper:
        return getShaper();
    case embroidery::eHoopFill: {
        UICEby::CUICEbyEndlessEby* endless = getEndlessEby();
        return endless != nullptr ? endless->getModelFillHoop() : nullptr;
    }
    case embroidery::eTensionDebug:
        return tensionDebugVisible();
    case embroidery::eFootRecommended:
        return UICUtil::CUIModelFoot::getInstance()->getRecommendedFootModel();
    case embroidery::eFootNumber:
        return statusscreens::footNumber();
    default:
        return nullptr;
    }
}

// Some cases hand out a model that already exists, others make one for the caller. Check which
// before adding a case, since a model that needs terminate() must also go into mPanelThings.
UIF::CUIFValueModel* CUIWinEmbroidery::bindPanelValue(std::int32_t binding)
{
    switch (binding) {
    case embroidery::eHoopList:
        return getHoopModel();
    case embroidery::eHoopGrid: {
        UICEby::CUICEbyDrawer* drawer = getDrawer();
        return drawer != nullptr ? drawer->getModelGrid() : nullptr;
    }
    case embroidery::eHoopPosMode: {
        // The document's own model: it hears the mode change from centring too.
        UICEby::CUICEbyCombinedDesign* document = getDocument();
        UICEby::CUICEbyCombinedDesign::CViewModels* models =
            document != nullptr ? document->getViewModels() : nullptr;
        return models != nullptr ? models->hoopPosMode : nullptr;
    }
    case embroidery::eNeedleChoice:
        return statusscreens::markedNeedleList();
    case embroidery::eNeedlePlates:
        return statusscreens::markedPlateList();
    case embroidery::eNeedleTypes:
        return statusscreens::needleTypeList();
    case embroidery::eNeedleSizes:
        return statusscreens::needleSizeList();
    case embroidery::eTensionDebugShown:
        return new UIF::CUIFValueVisibleModel(tensionDebugVisible());
    case embroidery::eTensionRunMode:
        return getModelSYMRunMode();
    case embroidery::eTensionOffsetSet:
        return statusscreens::tensionOffsetSet(*this, kEmbroideryTensionOffset);
    case embroidery::eTensionObservables:
        return statusscreens::tensionObservables();
    // The chart needs create() after construction, and it is remembered so that dropPanelModels
    // can terminate it. Each bind adds one more entry.
    case embroidery::eTensionCalibration: {
        auto* chart = new UICSrc::CUICSrcModelTTACalibration();
        chart->create();
        mPanelThings.push_back(chart);
        return chart;
    }
    case embroidery::eFootModel:
        return UICUtil::CUIModelFoot::getInstance();
    case embroidery::eFootFilter:
        return UICUtil::CUIModelFoot::getInstance()->getSmileyFilter();
    case embroidery::eAlarmHour:
        return statusscreens::alarmHour();
    case embroidery::eAlarmMinute:
        return statusscreens::alarmMinute();
    case embroidery::eAlarmAmPm:
        return statusscreens::alarmAmPm();
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinEmbroidery::bindPanelAction(std::int32_t binding)
{
    // This relies on the ten digit bindings being consecutive and ascending: eFootDigit0 + 3 gives
    // footDigit(3). A value inserted between them in the enumeration would shift the digits.
    if (binding >= embroidery::eFootDigit0 && binding <= embroidery::eFootDigit9)
        return statusscreens::footDigit(binding - embroidery::eFootDigit0);
    switch (binding) {
    case embroidery::eHoopPark:
        return getActionParkModule();
    // Both bindings share the drawer check, then the second test picks the action. Init and exit
    // must name the same view, hence the one constant.
    case embroidery::eHoopViewInit:
    case embroidery::eHoopViewExit: {
        UICEby::CUICEbyDrawer* drawer = getDrawer();
        if (drawer == nullptr)
            return nullptr;
        return binding == embroidery::eHoopViewInit ? drawer->getActionInitView(kHoopView)
                                                    : drawer->getActionExitView(kHoopView);
    }
    // The push is kept in mHelpKnobs because the matching pop needs that very action. A later bind
    // replaces the pointer, so a page must bind its push before its pop, and before another page
    // binds a new push.
    case embroidery::eHelpKnobs:
        // The page's hide pops take exactly these mappings.
        mHelpKnobs = new CActionPushScroll(mainEncoderMap(), 0.0F, kHelpKnob1Step, 0.0F, kHelpKnob2Step);
        return mHelpKnobs;
    case embroidery::eHelpKnobsOff:
        return popHelpKnobs(mHelpKnobs, mainEncoderMap());
    case embroidery::eFootSelectRecommended:
        return new UICUtil::CUIModelFoot::CActionSelectRecommendedFoot();
    case embroidery::eFootKeyOn:
        // On and off must get the same key delegator, because the off action takes back what the
        // on action put there.
        return statusscreens::footKeyOn(mOwner.getParts().getKeyDelegator(), getParamAdapter(kPresserFootRecognized));
    case embroidery::eFootKeyOff:
        return statusscreens::footKeyOff(mOwner.getParts().getKeyDelegator());
    case embroidery::eFootBackspace:
        return statusscreens::footBackspace();
    case embroidery::eFootClear:
        return statusscreens::footClear();
    case embroidery::eAlarmStart:
        return statusscreens::alarmStart();
    case embroidery::eAlarmSet:
        return statusscreens::alarmSet();
    case embroidery::eAlarmText:
        return statusscreens::alarmText();
    default:
        return nullptr;
    }
}

void CUIWinEmbroidery::dropPanelModels()
{
    // The exchange empties the member before the first terminate(), so the loop walks a list of
    // its own and a second call finds nothing left to terminate twice.
    for (UICI::IUIThing* thing : std::exchange(mPanelThings, {}))
        thing->terminate();
}

} // namespace UIMRX
