// The sewing window's bindings of the status screens: thread tension,
// presser foot, presser-foot pressure, feed dog, needle and stitch plate,
// bobbin and clock.
#include "ui/uimrx/cuiwinsewing.h"

#include "ui/uici/cuiparamadapter.h"
#include "ui/uici/imiemapaction.h"
#include "ui/uici/iuiwinadapter.h"
#include "ui/uicsrc/cuicsrcmodelttacalibration.h"
#include "ui/uicutil/cuimodelfoot.h"
#include "ui/uicutil/cuimodelsymrunmode.h"
#include "ui/uicutil/cuivfmactiondelegator.h"
#include "ui/uif/cuifvaluevisiblemodel.h"
#include "ui/uimrx/uimrxbinding.h"
#include "ui/uimrx/uimrxscreens_gen.h"
#include "ui/uimrx/uimrxstatusscreens.h"

namespace UIMRX {

namespace {

    // Parameters the status screens edit.
    constexpr std::int32_t kPresserFootRecognized = 369;

} // namespace

// Takes any type with a create() method and returns the same pointer with its concrete type kept,
// so a caller can create, register and return a model in one expression. Nothing here checks for
// null, so the argument must be a real object.
template <class T> T* CUIWinSewing::setUpWithTree(T* thing)
{
    thing->create();
    // The list keeps track of what was set up along with the widget tree, so that it can be taken
    // down when the tree closes.
    mTreeThings.push_back(thing);
    return thing;
}

// An id without a case gives nullptr, so a new value binding needs its own case here.
UIF::CUIFValueModel* CUIWinSewing::bindStatusValue(std::int32_t binding)
{
    using namespace sewing;
    switch (binding) {
    case eTensionDebugShown:
        // With the welcome text "DEBUG" the deck shows card 1; "DEBUG2" and "debug" both give card
        // 0.
        return new UIF::CUIFValueVisibleModel(createDebugVisibleModel());
    case eTensionRunMode:
        // Run mode 2 selects card 0, the service page; modes 0 and 1 select card 1, the user page.
        return getRunModeModel();
    case eTensionOffsetSet:
        return statusscreens::tensionOffsetSet(*this);
    case eTensionObservables:
        return statusscreens::tensionObservables();
    case eTensionCalibration:
        // Every request builds another chart, so the service and debug panels never share curves
        // or tracks.
        return setUpWithTree(new UICSrc::CUICSrcModelTTACalibration());
    case eFootModel:
        return UICUtil::CUIModelFoot::getInstance();
    case eFootFilter:
        // The filter comes from the same instance as the foot list, so toggling it acts on the
        // model the list shows.
        return UICUtil::CUIModelFoot::getInstance()->getSmileyFilter();
    case eFootSelectionType:
        return getSelectionTypeModel();
    case eNeedleList:
        return statusscreens::needleList();
    case eNeedlePlateList:
        return statusscreens::plateList();
    case eNeedleTypeList:
        return statusscreens::needleTypeList();
    case eNeedleSizeList:
        return statusscreens::needleSizeList();
    case eNeedlePunchTool:
        return statusscreens::punchTool();
    case eAlarmHour:
        return statusscreens::alarmHour();
    case eAlarmMinute:
        return statusscreens::alarmMinute();
    case eAlarmAmPm:
        return statusscreens::alarmAmPm();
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
        return statusscreens::footNumber();
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinSewing::bindStatusAction(std::int32_t binding)
{
    using namespace sewing;
    // The ten digit ids must stay consecutive and ascending, because the difference is the digit
    // typed: eFootDigit0 + 7 gives 7.
    if (binding >= eFootDigit0 && binding <= eFootDigit9)
        return statusscreens::footDigit(binding - eFootDigit0);
    switch (binding) {
    case eFootSelectRecommended:
        return new UICUtil::CUIModelFoot::CActionSelectRecommendedFoot();
    case eFootKeyOn:
        // While the foot screen is up, key function 17 asks for parameter 369 to become 0.
        // footKeyOff must get the same delegator to restore the key's earlier meaning.
        return statusscreens::footKeyOn(getKeyActionDelegator(), getParamAdapter(kPresserFootRecognized));
    case eFootKeyOff:
        return statusscreens::footKeyOff(getKeyActionDelegator());
    case eFootBackspace:
        return statusscreens::footBackspace();
    case eFootClear:
        return statusscreens::footClear();
    case eAlarmStart:
        return statusscreens::alarmStart();
    case eAlarmSet:
        return statusscreens::alarmSet();
    case eAlarmText:
        return statusscreens::alarmText();
    default:
        return nullptr;
    }
}

} // namespace UIMRX
