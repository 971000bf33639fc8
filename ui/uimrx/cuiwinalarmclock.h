#pragma once

#include "ui/uicutil/cuiclock.h"
#include "ui/uimrx/iscreenbinder.h"

namespace UICI {
class IMIEMapAction;
}

namespace UIMRX {

// The clock's popup: the alarm page with the time and the alarm text, and
// the set-clock page, shown while the clock has no valid time. It stays
// open under the upper-shaft security.
class CUIWinAlarmClock : public TWindowBinder<CUIClock::IUIWinClock> {
public:
    // The clock must exist; the map may be none (no knobs on the page).
    CUIWinAlarmClock(UICUtil::CUIClock* clock, UICI::IMIEMapAction* map);

    UIF::CUIFWidget* buildLayout() override;

    UIF::CUIFPresentationModel* getBoundModel(std::int32_t binding) override;
    UIF::CUIFValueModel* getBoundValueModel(std::int32_t binding) override;
    UIF::IUIFActionCB* getBoundAction(std::int32_t binding) override;

private:
    UICUtil::CUIClock* mClock;
    UICI::IMIEMapAction* mMap;
};

} // namespace UIMRX
