#pragma once

// The models of the status screens both sewing windows show (thread tension,
// needle and stitch plate, alarm clock): each call makes a new one over the
// window's adapters, the singletons excepted. UI thread.

namespace UIF {
class CUIFValueModel;
class IUIFActionCB;
} // namespace UIF

namespace UICI {
class IUIWinAdapter;
}

namespace UIMRX::statusscreens {

// 1 while the tension's setup offset differs from its default.
UIF::CUIFValueModel* tensionOffsetSet(UICI::IUIWinAdapter& window);
// The observables the tension's readout lists.
UIF::CUIFValueModel* tensionObservables();
// The needles, stitch plates, needle types and sizes, each over its list
// parameter and the parameter of the one mounted.
UIF::CUIFValueModel* needleList();
UIF::CUIFValueModel* plateList();
UIF::CUIFValueModel* needleTypeList();
UIF::CUIFValueModel* needleSizeList();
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

} // namespace UIMRX::statusscreens
