/*
 * Pointer messages store the position and rearm one cyclic timer; its ticks look up the help id
 * under the stored point. A new id loads its page, while an unchanged one moves the scrolling on
 * by one state. That state is a process-wide flag plus the timer's current period. The pointer
 * handler arms nothing until a draw has bound an HTML panel.
 */
#include "ui/uicsim/cuisimmodelcontexthelp.h"

#include "peg/PegPresentationManager.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifhtmlpanel.h"

#include <atomic>

namespace UICSim {

namespace {
    std::atomic<bool> gAutoScroll { false };

    // The nearest widget with a help id at or above the thing under the point.
    const char* helpIdAt(std::int32_t x, std::int32_t y)
    {
        PegThing* root = PegThing::presentationManager();
        if (root == nullptr)
            return nullptr;
        for (PegThing* thing = root->findThingAt(PegPoint { x, y }); thing != nullptr; thing = thing->parent()) {
            auto* widget = dynamic_cast<UIF::CUIFWidget*>(thing);
            const char* id = widget != nullptr ? widget->getHelpId() : nullptr;
            if (id != nullptr && *id != '\0')
                return id;
        }
        return nullptr;
    }
} // namespace


void CUISimModelContextHelp::resetAutoScroll() { gAutoScroll.store(false); }

void CUISimModelContextHelp::beforeDraw(UIF::CUIFWidget* widget)
{
    if (mHelpPanel == nullptr)
        mHelpPanel = dynamic_cast<UIF::CUIFHTMLPanel*>(widget);
}

void CUISimModelContextHelp::onMessage(const PDCI::CMsgPDCPointingStateChanged& message)
{
    mPointerX = message.mPositionX;
    mPointerY = message.mPositionY;
    if (mHelpPanel != nullptr)
        restart(kSettleMs);
}

void CUISimModelContextHelp::restart(std::uint32_t periodMs)
{
    stopTimer();
    startTimerCyclic(periodMs);
}

void CUISimModelContextHelp::onMessage(const MSGI::CMsgTimer& /*tick*/)
{
    if (mHelpPanel == nullptr)
        return;
    const char* id = helpIdAt(mPointerX, mPointerY);
    if (id == nullptr)
        return;
    if (mShownHelpId != id) {
        mShownHelpId = id;
        mHelpPanel->loadPage(id, false);
        // With the flag down, the next tick that finds the same id begins the rest at the top
        // instead of scrolling at once.
        gAutoScroll.store(false);
        return;
    }
    UIF::CUIFDefaultValueModel* scroll = mHelpPanel->getContentScrollModel();
    if (scroll == nullptr)
        return;
    if (!gAutoScroll.load()) {
        restart(kRestAtTopMs);
        gAutoScroll.store(true);
        return;
    }
    float value = scroll->getValue() + 1.0F;
    // With a range of 0 to 3 the value runs 1, 2, 3; the 4 that follows wraps to 0 and lowers the
    // flag. The rest at the top is armed one 100 ms tick later.
    if (value > scroll->getMax()) {
        gAutoScroll.store(false);
        value = scroll->getMin();
    }
    restart(value == scroll->getMax() ? kRestAtEndMs : kScrollStepMs);
    scroll->setValue(value);
}

} // namespace UICSim
