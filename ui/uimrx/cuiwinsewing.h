#pragma once

#include "ui/uicsew/cuicsewwin.h"
#include "ui/uimrx/cuisubappframes.h"
#include "ui/uimrx/iscreenbinder.h"

#include <array>
#include <map>
#include <string>

class PegThing;

namespace UIF {
class CUIFWidget;
}

namespace UIMRX {

// The sewing sub-application's window: owns the tree of all sewing screens
// (outer deck, background, tutorial deck over the sixteen screens, tutorial
// overlay) while the sub-application is initialised. UI thread.
class CUIWinSewing : public TWindowBinder<UICSew::CUICSewWin>, public IUISubAppWindow {
public:
    explicit CUIWinSewing(CUISubAppSewing& owner);
    // A tree still up goes with the window, so none outlives it.
    ~CUIWinSewing() override;

    // Builds the tree under parent; with a tree up only redraws the screen.
    void buildLayout(PegThing* parent) override;
    // Takes the tree down; the next build makes a new one. Nothing without one.
    void close() override;

    UIF::CUIFWidget* getRoot() const { return mRoot; }
    // The widgets of the last build by their table names; none when absent.
    UIF::CUIFWidget* findBuilt(const std::string& name) const;
    // The model that selects the screen: re-selecting the shown one opens 0.
    UIF::CUIFValueModel* getScreenModel() const { return mScreenModel; }

    // Makes the window the sewing frame's (not the stitch regulator's).
    static void registerWindow();

    UIF::CUIFPresentationModel* getBoundModel(std::int32_t binding) override;
    UIF::CUIFValueModel* getBoundValueModel(std::int32_t binding) override;
    UIF::IUIFActionCB* getBoundAction(std::int32_t binding) override;
    void onBuilt(const char* name, UIF::CUIFWidget* widget) override;

    // Main sewing screen (cuiwinsewingmain.cpp): its bindings, none for others.
    UIF::CUIFPresentationModel* bindMainModel(std::int32_t binding);
    UIF::CUIFValueModel* bindMainValue(std::int32_t binding);
    UIF::IUIFActionCB* bindMainAction(std::int32_t binding);
    UIF::IUIFActionPosCB* getBoundPositionAction(std::int32_t binding) override;

private:
    CUISubAppSewing& mOwner;
    UIF::CUIFWidget* mRoot = nullptr;
    // Made for each build, held by the tree's deck.
    UIF::CUIFValueModel* mScreenModel = nullptr;
    // The models several screens share, in the order they are made: the
    // stitch-settings-open flag, the disabled twin, the personal page, the
    // stitch-settings page and the balance-open flag. Held while a tree is up.
    std::array<UIF::CUIFValueModel*, 5> mShared{};
    std::map<std::string, UIF::CUIFWidget*> mBuilt;

    // Main sewing screen: the knob push each hide pop of the build pairs
    // with (the last one made for knob 1 and 2; not held).
    std::array<UICI::IUIAction*, 2> mMainKnobPushes{};
};

} // namespace UIMRX
