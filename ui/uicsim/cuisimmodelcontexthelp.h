#pragma once

#include "machine/pdci/cmsgpdcpointingstatechanged.h"
#include "messaging/msgi/cmsgtimer.h"
#include "ui/uif/cuifpresentationmodel.h"

#include <string>

namespace UIF {
class CUIFHTMLPanel;
}

namespace UICSim {

// Shows, in the HTML panel that draws with it, the help page of the widget
// under the pointer, and scrolls a page that stays there by itself: a rest
// of 8 s, a pixel every 100 ms to the end, a rest of 4 s, back to the top.
class CUISimModelContextHelp : public UIF::CUIFPresentationModel,
                               public PDCI::CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedReceiver,
                               public MSGI::CMsgTimer::CMsgTimerReceiver {
public:
    static constexpr std::uint32_t kSettleMs = 600;
    static constexpr std::uint32_t kRestAtTopMs = 8000;
    static constexpr std::uint32_t kRestAtEndMs = 4000;
    static constexpr std::uint32_t kScrollStepMs = 100;

    // The first HTML panel that draws with the model becomes its panel.
    void beforeDraw(UIF::CUIFWidget* widget) override;
    void onMessage(const PDCI::CMsgPDCPointingStateChanged& message) override;
    void onMessage(const MSGI::CMsgTimer& tick) override;

    UIF::CUIFHTMLPanel* getHelpPanel() const { return mHelpPanel; }
    const std::string& getShownHelpId() const { return mShownHelpId; }

    // Shared by every context-help model of the process.
    static void resetAutoScroll();

private:
    void restart(std::uint32_t periodMs);

    std::string mShownHelpId;
    UIF::CUIFHTMLPanel* mHelpPanel = nullptr;
    std::int32_t mPointerX = 0;
    std::int32_t mPointerY = 0;
};

} // namespace UICSim
