#pragma once

#include "ui/uicsew/cuicsewwin.h"
#include "ui/uimrx/cuisubappframes.h"
#include "ui/uimrx/iscreenbinder.h"
#include "ui/uimrx/uimrxbinding.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class PegThing;

namespace UICSew {
class CUICSewStitchSnapshotCombination;
}

namespace UIF {
class CUIFWidget;
}

namespace UICSew {
class CUICSewStitchSnapshotCombination;
}

namespace UICI {
class IMIEMapAction;
class IUIThing;
} // namespace UICI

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
    // The whole index of the last build, for checks over every widget.
    const std::map<std::string, UIF::CUIFWidget*>& getBuiltIndex() const { return mBuilt; }
    // The model that selects the screen: re-selecting the shown one opens 0.
    UIF::CUIFValueModel* getScreenModel() const { return mScreenModel; }

    // The knob map the tutorial binds; the main application's unless set.
    void setEncoderMap(UICI::IMIEMapAction* map) { mEncoderMap = map; }

    // Makes the window the sewing frame's (not the stitch regulator's).
    static void registerWindow();

    // The models several screens share, in the order the builder made them.
    std::vector<UIF::CUIFValueModel*> getSharedModels() const;

    UIF::CUIFPresentationModel* getBoundModel(std::int32_t binding) override;
    UIF::CUIFValueModel* getBoundValueModel(std::int32_t binding) override;
    UIF::IUIFActionCB* getBoundAction(std::int32_t binding) override;
    void keepBuilt(const char* name, UIF::CUIFWidget* widget) override;
    UIF::IUIFActionPosCB* getBoundPositionAction(std::int32_t binding) override;
    void onSharedModel(std::int32_t binding, UIF::CUIFValueModel* model) override;
    UICSew::CUICSewStitchSnapshot* getBoundStitchSource() override;

    // Main sewing screen (cuiwinsewingmain.cpp): its bindings, none for others.
    UIF::CUIFPresentationModel* bindMainModel(std::int32_t binding);
    UIF::CUIFValueModel* bindMainValue(std::int32_t binding);
    UIF::IUIFActionCB* bindMainAction(std::int32_t binding);
    // The enlarged home menu's bindings; none for another binding.
    UIF::CUIFPresentationModel* bindHomeBigModel(std::int32_t binding);
    UIF::CUIFValueModel* bindHomeBigValue(std::int32_t binding);
    UIF::IUIFActionCB* bindHomeBigAction(std::int32_t binding);
    UIF::IUIFActionCB* bindUsbStickAction(std::int32_t binding);

    // The status screens' bindings (cuiwinsewingstatus.cpp); none for others.
    UIF::CUIFValueModel* bindStatusValue(std::int32_t binding);
    UIF::CUIFPresentationModel* bindStatusModel(std::int32_t binding);
    UIF::IUIFActionCB* bindStatusAction(std::int32_t binding);

    // The stitch-settings and stitch-size dialogs' bindings; none for others.
    UIF::CUIFValueModel* bindSettingsValue(std::int32_t binding);
    UIF::CUIFPresentationModel* bindSettingsModel(std::int32_t binding);
    UIF::IUIFActionCB* bindSettingsAction(std::int32_t binding);
    UIF::IUIFActionPosCB* bindMainPosition(std::int32_t binding);

    // The Pirelform screen's bindings (cuiwinsewingpirelform.cpp); none for
    // others and while the window has no stitch editor.
    UIF::CUIFValueModel* getBoundEditorAction(std::int32_t action) override;
    UIF::CUIFValueModel* bindPirelformValue(std::int32_t binding);
    UIF::CUIFPresentationModel* bindPirelformModel(std::int32_t binding);
    UIF::IUIFActionCB* bindPirelformAction(std::int32_t binding);
    UIF::IUIFActionPosCB* bindPirelformPosition(std::int32_t binding);

private:
    UICI::IMIEMapAction* encoderMap() const;

    CUISubAppSewing& mOwner;
    UICI::IMIEMapAction* mEncoderMap = nullptr;
    UIF::CUIFWidget* mRoot = nullptr;
    // The last tree closed, freed by the kit's queue unless the window goes
    // first. Compared only, never read.
    UIF::CUIFWidget* mClosed = nullptr;
    // Made for each build, held by the tree's deck.
    UIF::CUIFValueModel* mScreenModel = nullptr;
    // The models several screens share, by binding, in the order the builder
    // makes them (right after the root). Held while a tree is up.
    std::vector<std::pair<std::int32_t, UIF::CUIFValueModel*>> mShared;
    std::map<std::string, UIF::CUIFWidget*> mBuilt;

    // The full-screen edit screen (cuiwinsewingedit.cpp).
    UIF::CUIFValueModel* bindEditValue(std::int32_t binding);
    UIF::CUIFPresentationModel* bindEditModel(std::int32_t binding);
    UIF::IUIFActionCB* bindEditAction(std::int32_t binding);
    UIF::IUIFActionPosCB* bindEditPosition(std::int32_t binding);
    UICSew::CUICSewStitchSnapshotCombination* editCombination() const;
    // While the sewing control has no combination preview: one model each for
    // the preview, its all-selected, pattern-position and selected-pattern
    // models, held for the window's life.
    struct SEditStandIns {
        std::array<UIF::CUIFValueModel*, 4> models {};
        ~SEditStandIns();
    };
    SEditStandIns mEditStandIns;
    // The tutorial help page's kept history, one for each tree.
    std::shared_ptr<void> mTutorialPages;
    // The stitch-settings dialog's: the combination preview, when there is
    // one, and a new model selected while either parameter is.
    UICSew::CUICSewStitchSnapshotCombination* combinationPreview() const;
    UIF::CUIFPresentationModel* selectedOf(std::int32_t first, std::int32_t second);
    UIF::CUIFValueModel* buttonholeLess2();
    UIF::CUIFPresentationModel* scaledText(std::int32_t id, float factor, const char* format, float step);
    UIF::IUIFActionCB* utilityPattern(std::int32_t pattern);
    // The models the tree's bindings set up, terminated when it closes.
    std::vector<UICI::IUIThing*> mTreeThings;
    // Set up now, terminated with the tree.
    template <class T> T* setUpWithTree(T* thing);
    // The last help page's knob pushes of the build, which the page's hide
    // pops, made right after them, pair with (not held).
    CActionPushScroll* mHelpKnobs = nullptr;
};

} // namespace UIMRX
