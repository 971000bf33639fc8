/*
 * Gives the embroidery screens one object from which to fetch what they bind. The inline getters
 * forward to the CUICEbyAppParts reference taken at construction, so they hand out instances the
 * sub-application already has and cache nothing here. Actions that depend on a mode or a
 * transformation kind come from the create functions instead, because one shared instance could
 * not serve widgets with different arguments. The sub-application and its parts must exist before
 * the window is built.
 */
#pragma once

#include "ui/uiceby/cuicebyapp.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebycontrol.h"
#include "ui/uici/iuiwinadapter.h"
#include "ui/uif/iuifactionposcb.h"

#include <cstdint>

namespace UICUtil {
// Only pointers to these two types appear below, so declaring them is enough and users of this
// header do not depend on the models' definitions.
class CUIModelMaindriveRunning;
class CUIModelText;
} // namespace UICUtil

namespace UICEby {

// Declarations suffice for these as well. CUICEbyCombinedDesign and CUICEbyControl need their full
// headers, because action classes nested in them are named below and a nested class cannot be
// declared from outside its owner.
class CUICEbyColorWheel;
class CUICEbyModelDesignStackAdd;
class CUICEbyShaper;
class CUICEbySolvaroControl;

// What the embroidery window's screens bind: the embroidery
// sub-application's parts, the few models and actions made per widget, the
// process's colour wheel, and the delete gesture of the design views. The
// window class of the screens derives from it; it owns nothing. UI thread.
class CUICEbyWinMain : public UICI::IUIWinAdapter {
public:
    // A stroke that leaves the widget sideways deletes the selected design
    // (after asking).
    class CActionGestureDelete : public UIF::IUIFActionPosCB {
    public:
        // The gesture works through the document's own delete action, so it needs no pointer to
        // the document or to the window.
        explicit CActionGestureDelete(CUICEbyCombinedDesign::CActionDeleteSelectedDesign* action);
        ~CActionGestureDelete() override;
        // Receives bare coordinates, without the press state or movement of a position record, so
        // the sideways exit has to be judged from x and y against the widget.
        void onPosition(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y) override;

    private:
        // Set by the constructor and without a setter: a gesture stays tied to one delete action.
        CUICEbyCombinedDesign::CActionDeleteSelectedDesign* mAction;
    };

    // The sub-application and its parts; the parts outlive the window.
    CUICEbyWinMain(UICI::IUISubApp& app, CUICEbyAppParts& parts);
    // Lets a screen pass just its sub-application. App is deduced as the concrete type, because
    // getParts is looked up there; the same object must also convert to IUISubApp. It has to be
    // fully constructed, since getParts runs during this call.
    template <class App>
    explicit CUICEbyWinMain(App& app)
        : CUICEbyWinMain(app, app.getParts())
    {
    }
    ~CUICEbyWinMain() override;

    // From the sub-application's parameters.
    UICI::CUIParamAdapter* getParamAdapter(std::int32_t id) override;

    // The getters are const because they leave the window's references alone; the objects they
    // return can still be changed through the pointer. The caller does not own them and must not
    // delete them.
    CUIActionEbyAddDesign* getActionAddDesign() const { return mParts.getActionAddDesign(); }
    CUIActionEbyChangeStitchSettings* getActionChangeStitchSettings() const
    {
        return mParts.getActionChangeStitchSettings();
    }
    CUIActionEbyCheckDesignBottomLeft* getActionCheckDesignBottomLeft() const
    {
        return mParts.getActionCheckDesignBottomLeft();
    }
    CUIActionEbyCheckDesignBottomRight* getActionCheckDesignBottomRight() const
    {
        return mParts.getActionCheckDesignBottomRight();
    }
    CUIActionEbyCheckDesignCenter* getActionCheckDesignCenter() const { return mParts.getActionCheckDesignCenter(); }
    CUIActionEbyCheckDesignOutline* getActionCheckDesignOutline() const { return mParts.getActionCheckDesignOutline(); }
    CUIActionEbyCheckDesignTopLeft* getActionCheckDesignTopLeft() const { return mParts.getActionCheckDesignTopLeft(); }
    CUIActionEbyCheckDesignTopRight* getActionCheckDesignTopRight() const
    {
        return mParts.getActionCheckDesignTopRight();
    }
    CUIActionEbyDeleteDesign* getActionDeleteDesign() const { return mParts.getActionDeleteDesign(); }
    CUIActionEbyEditDesign* getActionEditDesign() const { return mParts.getActionEditDesign(); }
    CUIActionEbyEndlessFillHoop* getActionEndlessFillHoop() const { return mParts.getActionEndlessFillHoop(); }
    CUIActionEbyEscape* getActionEscape() const { return mParts.getActionEscape(); }
    CUIActionEbyGoToUserStitch* getActionGoToUserStitch() const { return mParts.getActionGoToUserStitch(); }
    CUIActionEbyInitStitchData* getActionInitStitchData() const { return mParts.getActionInitStitchData(); }
    CUIActionEbyMoveHoop* getActionMoveHoop() const { return mParts.getActionMoveHoop(); }
    CUIActionEbyNewDesign* getActionNewDesign() const { return mParts.getActionNewDesign(); }
    CUIActionEbyOK* getActionOK() const { return mParts.getActionOK(); }
    CUIActionEbyParkModule* getActionParkModule() const { return mParts.getActionParkModule(); }
    CUIActionEbyPositionDesign* getActionPositionDesign() const { return mParts.getActionPositionDesign(); }
    CUIActionEbySaveDesign* getActionSaveDesign() const { return mParts.getActionSaveDesign(); }
    CUIActionEbySelectDesignByNumber* getActionSelectDesignByNumber() const
    {
        return mParts.getActionSelectDesignByNumber();
    }
    CUIActionEbySkipStitches* getActionSkipStitches() const { return mParts.getActionSkipStitches(); }
    CUIActionEbyStartShaper* getActionStartShaper() const { return mParts.getActionStartShaper(); }
    CUIActionEbyStitchOut* getActionStitchOut() const { return mParts.getActionStitchOut(); }
    CUIActionEbyUndoSkipStitches* getActionUndoSkipStitches() const { return mParts.getActionUndoSkipStitches(); }
    CUIActionEbyWait* getActionWait() const { return mParts.getActionWait(); }
    // The name differs from the part's: the factory is the one the parts call the mode action
    // factory.
    UICUtil::CUIActionInvokeSYMModeFactory* getActionInvokeSYMModeFactory() const
    {
        return mParts.getModeActionFactory();
    }
    CUICEbyControl* getControl() const { return mParts.getControl(); }
    CUICEbyCombinedDesign* getDocument() const { return mParts.getDocument(); }
    CUICEbyDrawer* getDrawer() const { return mParts.getDrawer(); }
    // Here too the names differ: the parts call this getEndless, and the knob actions below
    // getKnobActions.
    CUICEbyEndlessEby* getEndlessEby() const { return mParts.getEndless(); }
    CUICEbyModelHoop* getHoopModel() const { return mParts.getHoopModel(); }
    CUICEbyModelIncrementKnobActions* getIncrementKnobActions() const { return mParts.getKnobActions(); }
    CUICEbyThreadBrand* getThreadBrand() const { return mParts.getThreadBrand(); }
    CUICEbySolvaroThing* getSolvaroThing() const { return mParts.getSolvaroThing(); }
    // The advice control of the sub-application's advice; none before set-up.
    CUICEbySolvaroControl* getSolvaroControl() const;
    UICUtil::CUIStorageDeviceCatalog* getStorageDeviceCatalog() const { return mParts.getCatalog(); }
    UICUtil::CUIModelSYMRunMode* getModelSYMRunMode() const { return mParts.getRunModeModel(); }
    UICUtil::CUIModelSYMSubMode* getModelSYMSubMode() const { return mParts.getSubModeModel(); }
    UICUtil::CUIModelSYMPreviousRunMode* getModelSYMPreviousRunMode() const { return mParts.getPreviousRunModeModel(); }
    UICUtil::CUIModelValue* getSetupActiveModel() const { return mParts.getSetupActiveModel(); }
    UICUtil::CUIModelText* getDesignNumberText() const;
    UICUtil::CUIModelMaindriveRunning* getModelMaindriveRunning() const;

    // New objects the caller owns.
    CUICEbyControl::CActionSetMode* createActionSetMode(std::int32_t mode) const;
    // Unlike the getAction functions, this fixes the mode in the object, so two buttons can each
    // carry their own pending mode.
    CUICEbyControl::CActionSetPendingMode* createActionSetPendingMode(std::int32_t mode) const;
    // The kind is bound to the new action in the same way, giving one action object per
    // transformation button.
    CUIActionEbyTransformDesign* createActionTransformDesign(std::int32_t kind) const;
    // Takes no argument, since the gesture acts on whichever design is selected when the stroke
    // happens.
    CActionGestureDelete* createActionGestureDelete() const;
    // The process's design stack, made on the first call.
    CUICEbyModelDesignStackAdd* createModelDesignStackAdd() const;

    // Made on the first call and kept for the process.
    CUICEbyColorWheel* getColorWheel() const;
    // Shared like the colour wheel, so the caller does not own the result, in contrast to the
    // create functions above.
    CUICEbyShaper* getShaper() const;
    // The process's shared objects go (tests).
    static void releaseSharedObjects();

private:
    // References, bound once in the constructor: a window cannot exist without its sub-application
    // or be moved to another one later.
    UICI::IUISubApp& mApp;
    // The source of the inline getters above; it has to stay valid for as long as a screen may
    // call them.
    CUICEbyAppParts& mParts;
};

} // namespace UICEby
