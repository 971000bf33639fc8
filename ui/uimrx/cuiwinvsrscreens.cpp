// The stitch-regulator window's bindings of its other screens: thread
// tension, presser-foot pressure, the tutorial pages, needle and stitch
// plate, and alarm clock.
#include "ui/uimrx/cuiwinvsr.h"

#include "ui/uici/iuiwinadapter.h"
#include "ui/uimrx/uimrxbinding.h"
#include "ui/uimrx/uimrxscreens_gen.h"
#include "ui/uimrx/uimrxstatusscreens.h"

namespace UIMRX {

namespace {

    // The welcome text that shows the stitch-regulator screens' debug
    // panels, compared whole and case-sensitively.
    constexpr const char* kDebugWord = "WRYKO";

} // namespace

// Like its two siblings below, this maps a binding id of the tree to a newly obtained object and
// answers nullptr for an id without a case, so a binding added to these screens needs its case in
// the function of its kind.
UIF::CUIFPresentationModel* CUIWinVSR::bindScreensModel(std::int32_t binding)
{
    switch (binding) {
    case vsr::eTensionDebug:
        return new UICI::IUIWinAdapter::CUIModelCheatVisible(kDebugWord);
    default:
        return nullptr;
    }
}

UIF::CUIFValueModel* CUIWinVSR::bindScreensValue(std::int32_t binding)
{
    switch (binding) {
    case vsr::eTensionOffsetSet:
        // This binding is handed the window itself, while the other values of the switch are made
        // without an argument.
        return statusscreens::tensionOffsetSet(*this);
    case vsr::eTensionObservables:
        return statusscreens::tensionObservables();
    case vsr::eNeedleList:
        return statusscreens::needleList();
    case vsr::eNeedlePlateList:
        return statusscreens::plateList();
    case vsr::eNeedleTypeList:
        return statusscreens::needleTypeList();
    case vsr::eNeedleSizeList:
        return statusscreens::needleSizeList();
    case vsr::eNeedlePunchTool:
        return statusscreens::punchTool();
    case vsr::eAlarmHour:
        return statusscreens::alarmHour();
    case vsr::eAlarmMinute:
        return statusscreens::alarmMinute();
    case vsr::eAlarmAmPm:
        return statusscreens::alarmAmPm();
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinVSR::bindScreensAction(std::int32_t binding)
{
    switch (binding) {
    case vsr::eTutorial1PagesKept:
    case vsr::eTutorial1PagesBack:
    case vsr::eTutorial2PagesKept:
    case vsr::eTutorial2PagesBack: {
        // One history for each page's pair, per tree.
        const bool second = binding == vsr::eTutorial2PagesKept || binding == vsr::eTutorial2PagesBack;
        // A reference, so that the history made below stays in the member: whichever action of a
        // pair is bound first creates it and the other finds it. With eTutorial2PagesBack, second
        // is true and slot 1 is used, the same slot as for eTutorial2PagesKept. A copied pointer
        // would leave the pair with two separate histories.
        std::shared_ptr<CActionKeptHistory::SPages>& pages = mTutorialPages[second ? 1 : 0];
        if (pages == nullptr)
            pages = std::make_shared<CActionKeptHistory::SPages>();
        // The flag is true for the two Back bindings and false for the two Kept ones; it is the
        // one difference between the actions of a pair.
        return new CActionKeptHistory(
            pages, binding == vsr::eTutorial1PagesBack || binding == vsr::eTutorial2PagesBack);
    }
    case vsr::eAlarmStart:
        return statusscreens::alarmStart();
    case vsr::eAlarmSet:
        return statusscreens::alarmSet();
    case vsr::eAlarmText:
        return statusscreens::alarmText();
    default:
        return nullptr;
    }
}

} // namespace UIMRX
