#pragma once

#include "ui/uicsew/cuicsewwin.h"
#include "ui/uimrx/cuisubappframes.h"
#include "ui/uimrx/iscreenbinder.h"
#include "ui/uimrx/uimrxbinding.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class PegThing;

namespace UICI {
class IMIEMapAction;
}

namespace UIF {
class CUIFWidget;
}

namespace UICSew {
class CUICSewStitchSnapshotCombination;
}

namespace UIMRX {

// The stitch-regulator sub-application's window: owns the tree of all
// stitch-regulator screens (screen-blank deck, background, help deck,
// back-kick deck over the seven screens, kick-start overlay, help card)
// while the sub-application is initialised. UI thread.
class CUIWinVSR : public TWindowBinder<UICSew::CUICSewWin>, public IUISubAppWindow {
public:
    explicit CUIWinVSR(CUISubAppVSR& owner);
    // A tree still up goes with the window, so none outlives it.
    ~CUIWinVSR() override;

    // Builds the tree under parent; with a tree up only redraws the screen.
    void buildLayout(PegThing* parent) override;
    // Takes the tree down; the next build makes a new one. Nothing without one.
    void close() override;

    CUISubAppVSR& getSubAppVSR() const { return mOwner; }
    UIF::CUIFWidget* getRoot() const { return mRoot; }
    // The widgets of the last build by their table names; none when absent.
    UIF::CUIFWidget* findBuilt(const std::string& name) const;
    const std::map<std::string, UIF::CUIFWidget*>& getBuiltIndex() const { return mBuilt; }
    // The model that selects the screen: re-selecting the shown one opens 0.
    UIF::CUIFValueModel* getScreenModel() const { return mScreenModel; }
    // The models several screens share, in the order the builder made them.
    std::vector<UIF::CUIFValueModel*> getSharedModels() const;

    // The knob map the help page binds; the main application's unless set.
    void setEncoderMap(UICI::IMIEMapAction* map) { mEncoderMap = map; }

    // Makes the window the stitch-regulator frame's.
    static void registerWindow();

    UIF::CUIFPresentationModel* getBoundModel(std::int32_t binding) override;
    UIF::CUIFValueModel* getBoundValueModel(std::int32_t binding) override;
    UIF::IUIFActionCB* getBoundAction(std::int32_t binding) override;
    void keepBuilt(const char* name, UIF::CUIFWidget* widget) override;
    void onSharedModel(std::int32_t binding, UIF::CUIFValueModel* model) override;
    UICSew::CUICSewStitchSnapshot* getBoundStitchSource() override;

    // The screens' bindings (cuiwinvsrmain.cpp); none for the frame's.
    UIF::CUIFPresentationModel* bindMainModel(std::int32_t binding);
    UIF::CUIFValueModel* bindMainValue(std::int32_t binding);
    UIF::IUIFActionCB* bindMainAction(std::int32_t binding);
    // The centre panel's bindings (cuiwinvsrcentre.cpp).
    UIF::CUIFPresentationModel* bindCentreModel(std::int32_t binding);
    UIF::CUIFValueModel* bindCentreValue(std::int32_t binding);
    UIF::IUIFActionCB* bindCentreAction(std::int32_t binding);
    // The other screens' bindings (cuiwinvsrscreens.cpp).
    UIF::CUIFPresentationModel* bindScreensModel(std::int32_t binding);
    UIF::CUIFValueModel* bindScreensValue(std::int32_t binding);
    UIF::IUIFActionCB* bindScreensAction(std::int32_t binding);
    // The function-button card's (cuiwinvsrfunctions.cpp).
    UIF::CUIFPresentationModel* bindFunctionsModel(std::int32_t binding);
    UIF::CUIFValueModel* bindFunctionsValue(std::int32_t binding);
    UIF::IUIFActionCB* bindFunctionsAction(std::int32_t binding);

private:
    UICI::IMIEMapAction* encoderMap() const;
    // The control's combination preview; none without one.
    UICSew::CUICSewStitchSnapshotCombination* combination() const;

    CUISubAppVSR& mOwner;
    UICI::IMIEMapAction* mEncoderMap = nullptr;
    UIF::CUIFWidget* mRoot = nullptr;
    // The last tree closed, freed by the kit's queue unless the window goes
    // first. Compared only, never read.
    UIF::CUIFWidget* mClosed = nullptr;
    // Made for each build, held by the tree's deck.
    UIF::CUIFValueModel* mScreenModel = nullptr;
    // The models several screens share, by binding, held while a tree is up.
    std::vector<std::pair<std::int32_t, UIF::CUIFValueModel*>> mShared;
    std::map<std::string, UIF::CUIFWidget*> mBuilt;
    // The help page's knob pushes of the build, which the page's hide pops,
    // made right after them, pair with (not held).
    CActionPushScroll* mHelpKnobs = nullptr;
    // The kept history of each tutorial page, one per tree.
    std::shared_ptr<CActionKeptHistory::SPages> mTutorialPages[2];
};

} // namespace UIMRX
