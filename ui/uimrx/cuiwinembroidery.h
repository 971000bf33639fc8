#pragma once

#include "ui/uiceby/cuicebywinmain.h"
#include "ui/uimrx/cuisubappframes.h"
#include "ui/uimrx/iscreenbinder.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class PegThing;

namespace UIF {
class CUIFWidget;
}

namespace UIMRX {

class CActionPushScroll;

// The embroidery sub-application's window: owns the tree of all embroidery
// screens (main deck, advice and embroidery cards, tutorial deck, side-panel
// deck over the view deck) from its build at a run-mode start to its close
// at the deinitialisation. UI thread.
class CUIWinEmbroidery : public TWindowBinder<UICEby::CUICEbyWinMain>, public IUISubAppWindow {
public:
    explicit CUIWinEmbroidery(CUISubAppEmbroidery& owner);
    // A tree still up goes with the window, and one still queued for the
    // kit's destruction too, so that none outlives the models it watches.
    ~CUIWinEmbroidery() override;

    // Builds the tree under parent; with a tree up only redraws the screen.
    void buildLayout(PegThing* parent) override;
    // Invalidates and destroys the tree; the next build makes a new one.
    // Nothing without one.
    void close() override;

    CUISubAppEmbroidery& getSubAppEmbroidery() const { return mOwner; }
    UIF::CUIFWidget* getRoot() const { return mRoot; }
    // The widgets of the last build by their table names; none when absent.
    UIF::CUIFWidget* findBuilt(const std::string& name) const;
    const std::map<std::string, UIF::CUIFWidget*>& getBuiltIndex() const { return mBuilt; }

    // Makes the window the embroidery frame's.
    static void registerWindow();

    UIF::CUIFPresentationModel* getBoundModel(std::int32_t binding) override;
    UIF::CUIFValueModel* getBoundValueModel(std::int32_t binding) override;
    UIF::IUIFActionCB* getBoundAction(std::int32_t binding) override;
    void keepBuilt(const char* name, UIF::CUIFWidget* widget) override;
    void onSharedModel(std::int32_t binding, UIF::CUIFValueModel* model) override;

    // The skeleton's, the view deck's and the status strips' bindings
    // (cuiwinembroiderystatus.cpp); none for the others'.
    UIF::CUIFPresentationModel* bindStatusModel(std::int32_t binding);
    UIF::CUIFValueModel* bindStatusValue(std::int32_t binding);
    UIF::IUIFActionCB* bindStatusAction(std::int32_t binding);
    // The status column's and the notice cards' (the end of that file).
    UIF::CUIFPresentationModel* bindColumnModel(std::int32_t binding);
    UIF::CUIFValueModel* bindColumnValue(std::int32_t binding);
    UIF::IUIFActionCB* bindColumnAction(std::int32_t binding);
    // The design browser screens' (cuiwinembroiderybrowser.cpp).
    UIF::CUIFPresentationModel* bindBrowserModel(std::int32_t binding);
    UIF::CUIFValueModel* bindBrowserValue(std::int32_t binding);
    UIF::IUIFActionCB* bindBrowserAction(std::int32_t binding);
    // The touches of the browser and skip-stitches screens (the drawer's).
    UIF::IUIFActionPosCB* bindBrowserPosition(std::int32_t binding);
    // The stitch-out screens', dialogs', stitch-type and endless embroidery
    // set-up's (cuiwinembroiderystitchout.cpp).
    UIF::CUIFPresentationModel* bindStitchOutModel(std::int32_t binding);
    UIF::CUIFValueModel* bindStitchOutValue(std::int32_t binding);
    UIF::IUIFActionCB* bindStitchOutAction(std::int32_t binding);
    // Visible while that subsystem was registered when asked; none without
    // a system manager.
    UIF::CUIFPresentationModel* getBoundRegisteredModel(const char* name) override;

    // The design edit view's bindings (cuiwinembroideryedit.cpp); none for
    // the others'.
    UIF::CUIFPresentationModel* bindEditModel(std::int32_t binding);
    UIF::CUIFValueModel* bindEditValue(std::int32_t binding);
    UIF::IUIFActionCB* bindEditAction(std::int32_t binding);
    UIF::IUIFActionPosCB* bindEditPosition(std::int32_t binding);
    UIF::IUIFActionGestureCB* bindEditGesture(std::int32_t binding);
    // The pointer and gesture callbacks of the screens' position and
    // gesture bindings.
    UIF::IUIFActionPosCB* getBoundPositionAction(std::int32_t binding) override;
    UIF::IUIFActionGestureCB* getBoundGestureAction(std::int32_t binding) override;

    // The colour, shaping and move-motif screens' bindings
    // (cuiwinembroiderycolour.cpp); none for the others'.
    UIF::CUIFPresentationModel* bindColourModel(std::int32_t binding);
    UIF::CUIFValueModel* bindColourValue(std::int32_t binding);
    UIF::IUIFActionCB* bindColourAction(std::int32_t binding);
    UIF::IUIFActionPosCB* bindColourPosition(std::int32_t binding);
    // The design file, position check, positioning and border embroidery
    // screens' (cuiwinembroideryposition.cpp); none for the others'.
    UIF::CUIFPresentationModel* bindPositionModel(std::int32_t binding);
    UIF::CUIFValueModel* bindPositionValue(std::int32_t binding);
    UIF::IUIFActionCB* bindPositionAction(std::int32_t binding);
    UIF::IUIFActionPosCB* bindPositionPointer(std::int32_t binding);
    UIF::IUIFActionGestureCB* bindPositionGesture(std::int32_t binding);

private:
    // The edit view's models of one build, made on their first request and
    // dropped with the tree.
    struct SEditModels {
        UIF::CUIFValueModel* savedZoom = nullptr;
        UIF::CUIFValueModel* viewSize = nullptr;
        UIF::CUIFValueModel* viewMode = nullptr;
    };
    void dropEditModels();
    // The positioning screen's models of one build, likewise.
    struct SPositionModels {
        UIF::CUIFValueModel* savedZoom = nullptr;
        UIF::CUIFValueModel* viewSize = nullptr;
    };
    void dropPositionModels();

    // The status bar's bindings (cuiwinembroiderystatus.cpp).
    UIF::CUIFPresentationModel* bindBarModel(std::int32_t binding);
    UIF::CUIFValueModel* bindBarValue(std::int32_t binding);
    UIF::IUIFActionCB* bindBarAction(std::int32_t binding);
    // The side panels' bindings (cuiwinembroiderypanels.cpp).
    UIF::CUIFPresentationModel* bindPanelModel(std::int32_t binding);
    UIF::CUIFValueModel* bindPanelValue(std::int32_t binding);
    UIF::IUIFActionCB* bindPanelAction(std::int32_t binding);
    // The side panels' models that end with the tree (the calibration charts).
    void dropPanelModels();

    // The advice screens' and the tutorial's bindings
    // (cuiwinembroideryadvice.cpp); each page's knob pushes of its last
    // show, until its hide.
    UIF::CUIFValueModel* bindAdviceValue(std::int32_t binding);
    UIF::IUIFActionCB* bindAdviceAction(std::int32_t binding);
    CActionPushScroll* mAdviceKnobs = nullptr;
    CActionPushScroll* mTutorialKnobs = nullptr;

    CUISubAppEmbroidery& mOwner;
    UIF::CUIFWidget* mRoot = nullptr;
    // The last tree closed, freed by the kit's queue unless the window goes
    // first. Compared only, never read.
    UIF::CUIFWidget* mClosed = nullptr;
    std::map<std::string, UIF::CUIFWidget*> mBuilt;
    // The models several screens share, by binding, in the order the builder
    // makes them (right after the root). Held while a tree is up.
    std::vector<std::pair<std::int32_t, UIF::CUIFValueModel*>> mShared;
    // The help page's knob pushes of its last show, until its hide.
    CActionPushScroll* mHelpKnobs = nullptr;
    std::vector<UICI::IUIThing*> mPanelThings;
    SEditModels mEdit;
    SPositionModels mPosition;
};

} // namespace UIMRX
