// The sewing window's bindings of the status screens: thread tension,
// presser foot, presser-foot pressure, feed dog, needle and stitch plate,
// bobbin and clock.
#include "ui/uimrx/cuiwinsewing.h"

#include "ui/uici/cuiparamadapter.h"
#include "ui/uici/imiemapaction.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuiwinadapter.h"
#include "ui/uicsrc/cuicsrcmodelttacalibration.h"
#include "ui/uicutil/cuiclock.h"
#include "ui/uicutil/cuimodelfoot.h"
#include "ui/uicutil/cuimodelispunchtoolactive.h"
#include "ui/uicutil/cuimodelobservables.h"
#include "ui/uicutil/cuimodelsymrunmode.h"
#include "ui/uicutil/cuimodeltext.h"
#include "ui/uicutil/cuimodelvectorparam.h"
#include "ui/uicutil/cuivfmactiondelegator.h"
#include "ui/uif/cuifactionselectvalue.h"
#include "ui/uif/cuifselectedvaluemodel.h"
#include "ui/uif/cuifvaluevisiblemodel.h"
#include "ui/uimrx/uimrxbinding.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

namespace {

    // Parameters the status screens edit.
    constexpr std::int32_t kThreadTensionOffset = 15;
    constexpr std::int32_t kPresserFootRecognized = 369;
    // The key function that confirms the fitted presser foot.
    constexpr std::uint16_t kFootKeyFunction = 17;
    constexpr const char* kDigits[] = { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9" };

    UICUtil::CUIModelText* footNumber() { return UICUtil::CUIModelFoot::getInstance()->getTextModel(); }

} // namespace

template <class T> T* CUIWinSewing::setUpWithTree(T* thing)
{
    thing->create();
    mTreeThings.push_back(thing);
    return thing;
}

UIF::CUIFValueModel* CUIWinSewing::bindStatusValue(std::int32_t binding)
{
    using namespace sewing;
    UICUtil::CUIClock* clock = UICUtil::CUIClock::getInstance();
    switch (binding) {
    case eTensionDebugShown:
        return new UIF::CUIFValueVisibleModel(createDebugVisibleModel());
    case eTensionRunMode:
        return getRunModeModel();
    case eTensionOffsetSet:
        return new UIF::CUIFSelectedValueModel(getParamAdapter(kThreadTensionOffset), false);
    case eTensionObservables:
        return new UICUtil::CUIModelObservables("TTA-Pos");
    case eTensionCalibration:
        return setUpWithTree(new UICSrc::CUICSrcModelTTACalibration());
    case eFootModel:
        return UICUtil::CUIModelFoot::getInstance();
    case eFootFilter:
        return UICUtil::CUIModelFoot::getInstance()->getSmileyFilter();
    case eFootSelectionType:
        return getSelectionTypeModel();
    case eNeedleList:
        return new UICUtil::CUIModelVectorParam(533, 534, "IconNeedleSelectionBig_", "", "needle_");
    case eNeedlePlateList:
        return new UICUtil::CUIModelVectorParam(211, 525, "IconNeedleSelectionStitch_plate_", "", "stitch_plate_");
    case eNeedleTypeList:
        return new UICUtil::CUIModelVectorParam(212, 378, "needle_type_");
    case eNeedleSizeList:
        return new UICUtil::CUIModelVectorParam(379, 380);
    case eNeedlePunchTool:
        return UICUtil::CUIModelIsPunchToolActive::getInstance();
    case eAlarmHour:
        return clock != nullptr ? clock->getAlarmHourModel() : nullptr;
    case eAlarmMinute:
        return clock != nullptr ? clock->getAlarmMinuteModel() : nullptr;
    case eAlarmAmPm:
        return clock != nullptr ? clock->getAlarmAMPMModel() : nullptr;
    default:
        return nullptr;
    }
}

UIF::CUIFPresentationModel* CUIWinSewing::bindStatusModel(std::int32_t binding)
{
    using namespace sewing;
    switch (binding) {
    case eTensionDebug:
        return createDebugVisibleModel();
    case eFootRecommended:
        return UICUtil::CUIModelFoot::getInstance()->getRecommendedFootModel();
    case eFootNumber:
        return footNumber();
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinSewing::bindStatusAction(std::int32_t binding)
{
    using namespace sewing;
    UICUtil::CUIClock* clock = UICUtil::CUIClock::getInstance();
    if (binding >= eFootDigit0 && binding <= eFootDigit9)
        return new UICUtil::CUIModelText::CActionAddText(footNumber(), kDigits[binding - eFootDigit0]);
    switch (binding) {
    case eFootSelectRecommended:
        return new UICUtil::CUIModelFoot::CActionSelectRecommendedFoot();
    case eFootKeyOn:
        if (UICUtil::CUIVFMActionDelegator* keys = getKeyActionDelegator())
            return keys->createPushAction(kFootKeyFunction,
                new UICI::CUIActionAction(
                    new UIF::CUIFActionSelectValue(getParamAdapter(kPresserFootRecognized), 0.0F)));
        return nullptr;
    case eFootKeyOff:
        if (UICUtil::CUIVFMActionDelegator* keys = getKeyActionDelegator())
            return keys->createPopAction(kFootKeyFunction);
        return nullptr;
    case eFootBackspace:
        return new UICUtil::CUIModelText::CActionBackSpace(footNumber());
    case eFootClear:
        return new UICUtil::CUIModelText::CActionClear(footNumber());
    case eAlarmStart:
        return clock != nullptr ? clock->getStartSetTimeAction() : nullptr;
    case eAlarmSet:
        return clock != nullptr ? clock->getSetTimeAction() : nullptr;
    case eAlarmText:
        return clock != nullptr ? clock->getAlarmTextAction() : nullptr;
    default:
        return nullptr;
    }
}

} // namespace UIMRX
