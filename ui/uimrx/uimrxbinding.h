#pragma once

#include "ui/uici/iuiaction.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace UIF {
class CUIFPresentationModel;
}

namespace UICI {
class IMIEMapAction;
}

namespace UIMRX {

// The main application's knob map; none without a main application.
UICI::IMIEMapAction* mainEncoderMap();

// The skin's background picture, or a plain model while there is no
// bitmap stream factory or it has none.
UIF::CUIFPresentationModel* backgroundImageModel();

// Runs the actions one after the other (each held with one reference);
// none when both are none.
UICI::IUIAction* bothActions(UICI::IUIAction* first, UICI::IUIAction* second);

// Binds knobs 1 and 2 to the scroll model of the panel it is run for (a
// page being shown): a value binding of each knob with its degrees and
// step. Without a map it does nothing.
class CActionPushScroll : public UICI::IUIAction {
public:
    CActionPushScroll(UICI::IMIEMapAction* map, float degrees1, float step1, float degrees2, float step2);
    ~CActionPushScroll() override;
    void execute(UIF::CUIFWidget* widget) override;
    void doAction(UICI::CUIConfirmationTokenPtr) override {}
    // A new action that pops the binding of knob code (1 or 2) its last run
    // pushed, wherever it sits; before a run, the newest.
    UICI::IUIAction* createPop(std::int16_t code);

private:
    class CActionPop;

    UICI::IMIEMapAction* mMap;
    float mDegrees1, mStep1, mDegrees2, mStep2;
    // The pushes of the last run, one reference each.
    UICI::IUIAction* mPushes[2] = {};
};

// The help panel starts over at its first page when it hides; a tutorial
// page keeps the pages visited and the one shown: kept as the panel hides
// (the keeping action), visited again as it shows (the action back). The
// two actions of a pair share one history.
class CActionKeptHistory : public UIF::IUIFActionCB {
public:
    struct SPages {
        std::vector<std::string> history;
        std::size_t index = 0;
    };
    CActionKeptHistory(std::shared_ptr<SPages> pages, bool back);
    void execute(UIF::CUIFWidget* widget) override;

private:
    std::shared_ptr<SPages> mPages;
    bool mBack;
};

// Makes the widget it runs for favourite function 1 (the skip-stitches
// button while it is shown), or lets it go again; nothing without a
// registry.
class CActionFavourite : public UIF::IUIFActionCB {
public:
    explicit CActionFavourite(bool enter)
        : mEnter(enter)
    {
    }
    void execute(UIF::CUIFWidget* widget) override;

private:
    bool mEnter;
};

// Releases knobs 1 and 2 (the top binding of each); none without a map.
UICI::IUIAction* popBothEncoders(UICI::IMIEMapAction* map);
// A help page's hide: the pops of the pushes its show made (last, then
// cleared), or the newest binding of both knobs when it made none.
UICI::IUIAction* popHelpKnobs(CActionPushScroll*& last, UICI::IMIEMapAction* map);

} // namespace UIMRX
