#pragma once

// The models of the status screens both sewing windows show (thread tension,
// needle and stitch plate, alarm clock): each call makes a new one over the
// window's adapters, the singletons excepted. UI thread.

#include <cstdint>

namespace UIF {
class CUIFPresentationModel;
class CUIFValueModel;
class IUIFActionCB;
} // namespace UIF

namespace UICI {
class CUIParamAdapter;
class IUIWinAdapter;
} // namespace UICI

namespace UICUtil {
class CUIVFMActionDelegator;
}

namespace UIMRX::statusscreens {

// 1 while the tension's setup offset (the sewing one unless told) differs
// from its default.
UIF::CUIFValueModel* tensionOffsetSet(UICI::IUIWinAdapter& window, std::int32_t offsetId = 15);
// The observables the tension's readout lists.
UIF::CUIFValueModel* tensionObservables();
// The needles, stitch plates, needle types and sizes, each over its list
// parameter and the parameter of the one mounted.
UIF::CUIFValueModel* needleList();
UIF::CUIFValueModel* plateList();
UIF::CUIFValueModel* needleTypeList();
UIF::CUIFValueModel* needleSizeList();
// The needles and stitch plates with their marks: recommended (1) or an
// alternative (2), plus 3 for the one mounted.
UIF::CUIFValueModel* markedNeedleList();
UIF::CUIFValueModel* markedPlateList();
// 1 while the punch tool is mounted.
UIF::CUIFValueModel* punchTool();
// The alarm's hour, minute and half of the day; none without a clock.
UIF::CUIFValueModel* alarmHour();
UIF::CUIFValueModel* alarmMinute();
UIF::CUIFValueModel* alarmAmPm();
// The clock's actions: load the alarm, store it, edit its text; none
// without a clock.
UIF::IUIFActionCB* alarmStart();
UIF::IUIFActionCB* alarmSet();
UIF::IUIFActionCB* alarmText();

// The presser-foot screen's key function 17 while it shows: it clears the
// foot-recognised parameter through the adapter given; off gives the key
// back. None without a delegator.
UIF::IUIFActionCB* footKeyOn(UICUtil::CUIVFMActionDelegator* keys, UICI::CUIParamAdapter* recognised);
UIF::IUIFActionCB* footKeyOff(UICUtil::CUIVFMActionDelegator* keys);
// The foot number the search keypad types: a digit added, the last one
// taken off, cleared, and the text itself.
UIF::IUIFActionCB* footDigit(int digit);
UIF::IUIFActionCB* footBackspace();
UIF::IUIFActionCB* footClear();
UIF::CUIFPresentationModel* footNumber();

} // namespace UIMRX::statusscreens
